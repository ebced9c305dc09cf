#pragma once

#include <QString>

#include <optional>

namespace korv {

class Database;
struct UserRecord;

// Who signed in: the name the sign-in list shows and the role taken at that moment.
struct SignedInMaintainer
{
    QString name;
    QString role;

    bool operator==(const SignedInMaintainer&) const = default;
};

// Whether `typed` is `user`'s password, case and all. An empty stored password
// admits only an empty box. A password a bank made elsewhere still holds in the
// clear is replaced by its hash as soon as it has matched.
bool passwordOpens(Database& database, const UserRecord& user, const QString& typed);

// Signs in the maintainer of list entry `chosenIndex` (0-based), or the first one
// when no entry was chosen (-1): a name typed into the list is never looked up.
// Nothing when the password does not match or there is no such maintainer.
std::optional<SignedInMaintainer> signInMaintainer(Database& database, int chosenIndex,
                                                   const QString& password);

} // namespace korv
