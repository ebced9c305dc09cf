#pragma once

#include "core/BoxMessage.h"

#include <QString>

#include <array>
#include <optional>

namespace korv::store {
class Database;
} // namespace korv::store

namespace korv::desk {

struct SignedInMaintainer;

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

// What the user pages tell of a change asked for, in a box.
using UserMessage = core::BoxMessage;

// Why `maintainer`, signed in now, may not add a maintainer called `name`: the rights,
// the name rule, a name already taken (`nameTaken`, so the name can be typed again).
// Nothing when they may. Throws StoreError when the bank cannot be read.
struct AdditionRefusal
{
    UserMessage message;
    bool nameTaken = false;
};
std::optional<AdditionRefusal>
additionRefusal(store::Database& bank, const SignedInMaintainer& maintainer, const QString& name);
// Adds the maintainer, once checked and confirmed, and says so. Throws StoreError.
UserMessage addMaintainer(store::Database& bank, const QString& name, const QString& password,
                          const QString& role);

// A change of a listed maintainer: the bank changed or not, and what to tell.
struct UserChange
{
    bool changed = false;
    std::optional<UserMessage> message; // nothing: the change is not for this maintainer
};
// Deletes the maintainer at 1-based `position` of the list, `chosenName` as the list
// shows it, if `maintainer`, signed in now, may: never themself, never Guest. Throws
// StoreError.
UserChange deleteMaintainer(store::Database& bank, const SignedInMaintainer& maintainer,
                            int position, const QString& chosenName);
// Gives the maintainer at `position` the role `role` under the same rules, and never a
// role that needs a password to one without. Throws StoreError.
UserChange changeMaintainerRole(store::Database& bank, const SignedInMaintainer& maintainer,
                                int position, const QString& chosenName, const QString& role);

} // namespace korv::desk
