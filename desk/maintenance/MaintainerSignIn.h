#pragma once

#include <QString>

#include <optional>

namespace korv::store {
class Database;
struct UserRecord;
} // namespace korv::store

namespace korv::desk {

// Who signed in: the name the sign-in list shows and the role taken at that moment.
// The maintenance session holds one from sign-in to 重新登录 or leaving; its name is
// empty while nobody is signed in.
struct SignedInMaintainer
{
    QString name;
    QString role;

    bool operator==(const SignedInMaintainer&) const = default;
};

// Whether `typed` is `user`'s password, case and all. An empty stored password
// admits only an empty box. A password a bank made elsewhere still holds in the
// clear is replaced by its hash as soon as it has matched.
bool passwordOpens(store::Database& database, const store::UserRecord& user, const QString& typed);

// What became of a maintainer's change of their own password.
enum class PasswordChange
{
    Changed,
    WrongOldPassword,   // nothing stored
    NewPasswordsDiffer, // nothing stored
    EmptyForbidden,     // nothing stored: the maintainer's role administers users
    EmptyToConfirm      // nothing stored until the maintainer confirms having none
};

// Changes the password of maintainer `name`, found by the name rather than by a
// position a deletion may have shifted, to `fresh` when `old` opens their record
// (as at sign-in) and `again` repeats `fresh`. An empty new password means none,
// which the stored role must allow and `emptyConfirmed` must say was meant.
// Throws StoreError.
PasswordChange changeOwnPassword(store::Database& database, const QString& name, const QString& old,
                                 const QString& fresh, const QString& again,
                                 bool emptyConfirmed = false);

// Signs in the maintainer of list entry `chosenIndex` (0-based), or the first one
// when no entry was chosen (-1): a name typed into the list is never looked up.
// Nothing when the password does not match or there is no such maintainer.
std::optional<SignedInMaintainer> signInMaintainer(store::Database& database, int chosenIndex,
                                                   const QString& password);

} // namespace korv::desk
