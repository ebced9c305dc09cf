#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korv::store {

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

// The names in userid order, which is the order every list of users shows.
QStringList listUserNames(Database& database);
int countUsers(Database& database);
void appendUser(Database& database, const UserRecord& user);

// The user at 1-based `position` of that order; nullopt when there is none.
std::optional<UserRecord> userAt(Database& database, int position);
// The first user, in that order, whose name is exactly `userName` (case counts).
std::optional<UserRecord> findUser(Database& database, const QString& userName);

// What userpassword holds for a password: its hash, or "" for no password.
QString storedPasswordFor(const QString& password);

// Appends a user after the last one, with userid = number of users + 1; the
// password is stored as storedPasswordFor() gives it.
void addUser(Database& database, const QString& userName, const QString& password,
             const QString& faculty);
// These change the first user of that name; false when no user has it.
bool setUserPassword(Database& database, const QString& userName, const QString& password);
bool setUserFaculty(Database& database, const QString& userName, const QString& faculty);
// Deletes the user at 1-based `position` and moves the userid of every user after
// it down by one, so the numbers stay without gaps; all of it or nothing. False
// when there is no user at that position.
bool deleteUserAt(Database& database, int position);

} // namespace korv::store
