#pragma once

#include <QString>

#include <array>
#include <optional>

namespace korv {

// The first maintainer of every bank: never deleted, its role never changed.
QString guestName();
// What the user pages show in place of a description while Guest is chosen.
QString guestCannotBeDeletedText();
QString guestRoleCannotChangeText();
// The text the new-name box starts with; at 11 characters it is no acceptable name.
QString newUserNamePrompt();

// A maintainer's name has 1 to 10 characters.
bool isAcceptableUserName(const QString& name);

// The role the option buttons of kMaintainerRoles (in that order) choose. The
// two pages test their buttons in opposite orders, and each falls back to the
// role it tests last when no button is set.
QString roleToAdd(const std::array<bool, 3>& checked);
QString roleToChange(const std::array<bool, 3>& checked);

// The description of the maintainer chosen on the delete page and on the role page;
// Guest gets the text that says why the page's buttons are off.
QString deleteDescription(const QString& name, const QString& role);
QString roleDescription(const QString& name, const QString& role);

QString addConfirmationText(const QString& name, const QString& role);
// Never names the password itself, only whether there is one.
QString userAddedText(const QString& name, const QString& role, bool emptyPassword);

// What a new password typed twice comes to, for a maintainer holding `role`. An entry
// is nothing when its box was cancelled.
enum class NewPassword
{
    Accepted,       // the same text twice, not empty
    Cancelled,      // nothing is created or changed
    Differ,         // asked again
    EmptyToConfirm, // empty twice: no password, once the user says so in plain words
    EmptyForbidden  // empty twice for a role that administers users: asked again
};
NewPassword judgeNewPassword(const std::optional<QString>& first,
                             const std::optional<QString>& second, const QString& role);

// Whether a maintainer of `role` must have a password: whoever may administer users.
bool roleNeedsPassword(const QString& role);
// Why maintainer `name`, who has no password, cannot be given such a role.
QString promotionWithoutPasswordText(const QString& name);

QString passwordsDifferText();
// Why an administrator cannot go without a password.
QString administratorNeedsPasswordText();
// Asked before maintainer `name` is left without a password.
QString emptyPasswordQuestion(const QString& name);
QString emptyPasswordTitle();

} // namespace korv
