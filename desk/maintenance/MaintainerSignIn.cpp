#include "MaintainerSignIn.h"

#include "store/PasswordHash.h"
#include "store/StoreError.h"
#include "store/UserTable.h"

namespace korv {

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
                                 const QString& fresh, const QString& again)
{
    const std::optional<UserRecord> own = findUser(database, name);
    if (!own || !passwordOpens(database, *own, old))
        return PasswordChange::WrongOldPassword;
    if (again != fresh)
        return PasswordChange::NewPasswordsDiffer;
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

} // namespace korv
