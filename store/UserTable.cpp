#include "UserTable.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Transaction.h"

namespace korv {

namespace {

// userid is not unique in banks made elsewhere; rowid keeps such rows in a stable order.
constexpr const char* kUserOrder = " ORDER BY userid, rowid";

UserRecord userFrom(const Statement& row)
{
    return {static_cast<std::int32_t>(row.integer(0)), row.text(1), row.text(2), row.text(3)};
}

std::optional<UserRecord> firstUser(Statement& query)
{
    if (!query.step())
        return std::nullopt;
    return userFrom(query);
}

std::optional<std::int64_t> firstRowNamed(Database& database, const QString& userName)
{
    Statement query = database.prepare(
        std::string("SELECT rowid FROM UserEdit WHERE UserName = ?") + kUserOrder + " LIMIT 1");
    query.bind(1, userName);
    if (!query.step())
        return std::nullopt;
    return query.integer(0);
}

} // namespace

QList<UserRecord> listUsers(Database& database)
{
    Statement query = database.prepare(
        std::string("SELECT userid, UserName, userpassword, Faculty FROM UserEdit") + kUserOrder);
    QList<UserRecord> users;
    while (query.step())
        users.append(userFrom(query));
    return users;
}

int countUsers(Database& database)
{
    Statement count = database.prepare("SELECT count(*) FROM UserEdit");
    count.step();
    return static_cast<int>(count.integer(0));
}

void appendUser(Database& database, const UserRecord& user)
{
    Statement insert = database.prepare(
        "INSERT INTO UserEdit (userid, UserName, userpassword, Faculty) VALUES (?, ?, ?, ?)");
    insert.bind(1, user.userid)
        .bind(2, user.UserName)
        .bind(3, user.userpassword)
        .bind(4, user.Faculty);
    insert.run();
}

std::optional<UserRecord> userAt(Database& database, int position)
{
    if (position < 1)
        return std::nullopt;
    Statement query = database.prepare(
        std::string("SELECT userid, UserName, userpassword, Faculty FROM UserEdit") + kUserOrder +
        " LIMIT 1 OFFSET ?");
    query.bind(1, position - 1);
    return firstUser(query);
}

std::optional<UserRecord> findUser(Database& database, const QString& userName)
{
    // The column's collation is BINARY, so the comparison keeps case.
    Statement query =
        database.prepare(std::string("SELECT userid, UserName, userpassword, Faculty FROM UserEdit "
                                     "WHERE UserName = ?") +
                         kUserOrder + " LIMIT 1");
    query.bind(1, userName);
    return firstUser(query);
}

QString storedPasswordFor(const QString& password)
{
    return password.isEmpty() ? QString() : hashPassword(password);
}

void addUser(Database& database, const QString& userName, const QString& password,
             const QString& faculty)
{
    const QString stored = storedPasswordFor(password);
    Transaction transaction(database);
    appendUser(database, {countUsers(database) + 1, userName, stored, faculty});
    transaction.commit();
}

bool setUserPassword(Database& database, const QString& userName, const QString& password)
{
    const std::optional<std::int64_t> row = firstRowNamed(database, userName);
    if (!row)
        return false;
    Statement update = database.prepare("UPDATE UserEdit SET userpassword = ? WHERE rowid = ?");
    update.bind(1, storedPasswordFor(password)).bind(2, *row);
    update.run();
    return true;
}

bool setUserFaculty(Database& database, const QString& userName, const QString& faculty)
{
    const std::optional<std::int64_t> row = firstRowNamed(database, userName);
    if (!row)
        return false;
    Statement update = database.prepare("UPDATE UserEdit SET Faculty = ? WHERE rowid = ?");
    update.bind(1, faculty).bind(2, *row);
    update.run();
    return true;
}

bool deleteUserAt(Database& database, int position)
{
    if (position < 1)
        return false;
    Transaction transaction(database);
    Statement rows = database.prepare(std::string("SELECT rowid FROM UserEdit") + kUserOrder +
                                      " LIMIT -1 OFFSET ?");
    rows.bind(1, position - 1);
    if (!rows.step())
        return false;
    const std::int64_t deleted = rows.integer(0);
    QList<std::int64_t> following;
    while (rows.step())
        following.append(rows.integer(0));

    Statement remove = database.prepare("DELETE FROM UserEdit WHERE rowid = ?");
    remove.bind(1, deleted);
    remove.run();
    Statement renumber =
        database.prepare("UPDATE UserEdit SET userid = userid - 1 WHERE rowid = ?");
    for (const std::int64_t rowid : following) {
        renumber.bind(1, rowid);
        renumber.run();
    }
    transaction.commit();
    return true;
}

} // namespace korv
