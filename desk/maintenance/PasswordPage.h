#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

namespace korv {

class QuestionBank;

// A maintainer changes their own password: the old one once, the new one twice.
class PasswordPage : public QWidget
{
    Q_OBJECT

public:
    PasswordPage(QuestionBank& bank, QWidget* parent = nullptr);

    // The page acts on this maintainer's record, found by its name.
    void prepare(const QString& maintainerName);

Q_SIGNALS:
    // 返回, or the password has been changed.
    void done();

private:
    void changePassword();
    void showBankFailure(const QString& path, const QString& cause);

    QuestionBank& m_bank;
    QString m_maintainerName;
    // Old password, new password, new password again.
    std::array<QLineEdit*, 3> m_boxes{};
};

} // namespace korv
