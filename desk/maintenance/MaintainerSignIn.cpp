#include "MaintainerSignIn.h"

#include "desk/maintenance/UserAdministration.h"
#include "store/PasswordHash.h"
#include "store/StoreError.h"
#include "store/UserTable.h"

using namespace korv::store;

namespace korv::desk {

bool passwordOpens(Database& database, const UserRecord& user, const QString& typed)
{
    const QString& stored = user.userpassword;
    if (stored.isEmpty())
        return typed.isEmpty();
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    if (stored != typed)
        return false;
    try {
        setUserPassword(database, user.UserName, typed);
    } catch (const StoreError&) {
        // A bank that cannot be written (read-only copy, locked) still lets its
        // maintainers in; the password is hashed at a later sign-in.
    }
    return true;
}

PasswordChange changeOwnPassword(Database& database, const QString& name, const QString& old,
                                 const QString& fresh, const QString& again, bool emptyConfirmed)
{
    const std::optional<UserRecord> own = findUser(database, name);
    if (!own || !passwordOpens(database, *own, old))
        return PasswordChange::WrongOldPassword;
    // The stored role, not the one taken at sign-in: a promotion since then counts.
    switch (judgeNewPassword(fresh, again, own->Faculty)) {
    case NewPassword::Differ:
    case NewPassword::Cancelled: // no box of the page can be cancelled
        return PasswordChange::NewPasswordsDiffer;
    case NewPassword::EmptyForbidden:
        return PasswordChange::EmptyForbidden;
    case NewPassword::EmptyToConfirm:
        if (!emptyConfirmed)
            return PasswordChange::EmptyToConfirm;
        break;
    case NewPassword::Accepted:
        break;
    }
    setUserPassword(database, name, fresh);
    return PasswordChange::Changed;
}

std::optional<SignedInMaintainer> signInMaintainer(Database& database, int chosenIndex,
                                                   const QString& password)
{
    const int position = chosenIndex < 0 ? 1 : chosenIndex + 1;
    const std::optional<UserRecord> user = userAt(database, position);
    if (!user || !passwordOpens(database, *user, password))
        return std::nullopt;
    return SignedInMaintainer{user->UserName, user->Faculty};
}

} // namespace korv::desk
