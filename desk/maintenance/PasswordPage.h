#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

namespace korv {

class QuestionBank;
struct SignedInMaintainer;

// A maintainer changes their own password: the old one once, the new one twice.
// The page acts on the record of the maintainer `maintainer` names as signed in at
// the moment of 确认, found by that name.
class PasswordPage : public QWidget
{
    Q_OBJECT

public:
    PasswordPage(QuestionBank& bank, const SignedInMaintainer& maintainer,
                 QWidget* parent = nullptr);

Q_SIGNALS:
    // 返回, or the password has been changed.
    void done();

private:
    void changePassword();

    QuestionBank& m_bank;
    const SignedInMaintainer& m_maintainer;
    // Old password, new password, new password again.
    std::array<QLineEdit*, 3> m_boxes{};
};

} // namespace korv
