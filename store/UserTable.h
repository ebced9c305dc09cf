#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace korv {

class Database;

// One row of table UserEdit. userpassword holds an Argon2id hash string, or ""
// for a user without a password.
struct UserRecord
{
    std::int32_t userid = 0;
    QString UserName;
    QString userpassword;
    QString Faculty;

    bool operator==(const UserRecord&) const = default;
};

// In userid order, which is the order every list of users shows.
QList<UserRecord> listUsers(Database& database);
int countUsers(Database& database);
void appendUser(Database& database, const UserRecord& user);

} // namespace korv
