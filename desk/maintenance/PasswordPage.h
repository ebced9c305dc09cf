#pragma once

#include "desk/maintenance/MaintainerSignIn.h"

#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;

namespace korv::desk {

class QuestionBank;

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
    // What changeOwnPassword made of the boxes; nothing when the bank failed, which
    // has been told.
    std::optional<PasswordChange> storePassword(bool emptyConfirmed);

    QuestionBank& m_bank;
    const SignedInMaintainer& m_maintainer;
    // Old password, new password, new password again.
    std::array<QLineEdit*, 3> m_boxes{};
};

} // namespace korv::desk
