/*
 * Reads and changes table UserEdit through prepared statements, always ordered by userid and then
 * rowid, so positions and "the first user of a name" stay stable even when userid repeats.
 * Positions are 1-based and become a 0-based OFFSET. Changes by name act on the single rowid that
 * the firstRowNamed subquery picks. addUser and deleteUserAt each read and write in separate
 * steps, so they run in a Transaction: all of the change or none of it, nesting inside an outer
 * one.
 */
#include "UserTable.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Transaction.h"

namespace korv::store {

namespace {

// userid is not unique in banks made elsewhere; rowid keeps such rows in a stable order.
constexpr const char* kUserOrder = " ORDER BY userid, rowid";

UserRecord userFrom(const Statement& row)
{
    // The column order of every SELECT here must match: userid, UserName, userpassword, Faculty.
    // The userid is narrowed to 32 bits.
    return {static_cast<std::int32_t>(row.integer(0)), row.text(1), row.text(2), row.text(3)};
}

std::optional<UserRecord> firstUser(Statement& query)
{
    // Only the first row is read, since every caller's query carries LIMIT 1; no row gives
    // nullopt.
    if (!query.step())
        return std::nullopt;
    return userFrom(query);
}

// The first user of that name: the row a change by name acts on.
std::string firstRowNamed()
{
    // The ? in this subquery comes after the SET value in each UPDATE, so callers bind the name as
    // parameter 2.
    return std::string("(SELECT rowid FROM UserEdit WHERE UserName = ?") + kUserOrder + " LIMIT 1)";
}

} // namespace

QStringList listUserNames(Database& database)
{
    Statement query = database.prepare(std::string("SELECT UserName FROM UserEdit") + kUserOrder);
    QStringList names;
    while (query.step())
        names.append(query.text(0));
    return names;
}

int countUsers(Database& database)
{
    Statement count = database.prepare("SELECT count(*) FROM UserEdit");
    // count(*) always yields exactly one row, so the result of step is not needed.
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
    // SQLite treats a negative OFFSET as 0, so without this check position 0 would return the
    // first user.
    if (position < 1)
        return std::nullopt;
    Statement query = database.prepare(
        std::string("SELECT userid, UserName, userpassword, Faculty FROM UserEdit") + kUserOrder +
        " LIMIT 1 OFFSET ?");
    // Position 3 becomes OFFSET 2, the third row in order.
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
    // An empty password is stored as "" rather than hashed, which is how a user without a password
    // is recognized.
    return password.isEmpty() ? QString() : hashPassword(password);
}

void addUser(Database& database, const QString& userName, const QString& password,
             const QString& faculty)
{
    // Argon2id hashing is deliberately slow, so it is done before the transaction starts, keeping
    // the write lock short.
    const QString stored = storedPasswordFor(password);
    Transaction transaction(database);
    // Counting and inserting in one transaction keeps another writer from adding a user between
    // the two steps; with 4 users, the new userid is 5.
    appendUser(database, {countUsers(database) + 1, userName, stored, faculty});
    transaction.commit();
}

bool setUserPassword(Database& database, const QString& userName, const QString& password)
{
    Statement update =
        database.prepare("UPDATE UserEdit SET userpassword = ? WHERE rowid = " + firstRowNamed());
    update.bind(1, storedPasswordFor(password)).bind(2, userName);
    update.run();
    // When no user has the name, the subquery yields NULL and rowid = NULL matches nothing, so
    // changes() is 0.
    return database.changes() == 1;
}

bool setUserFaculty(Database& database, const QString& userName, const QString& faculty)
{
    Statement update =
        database.prepare("UPDATE UserEdit SET Faculty = ? WHERE rowid = " + firstRowNamed());
    update.bind(1, faculty).bind(2, userName);
    update.run();
    return database.changes() == 1;
}

bool deleteUserAt(Database& database, int position)
{
    if (position < 1)
        return false;
    Transaction transaction(database);
    Statement remove = database.prepare(std::string("DELETE FROM UserEdit WHERE rowid = "
                                                    "(SELECT rowid FROM UserEdit") +
                                        kUserOrder + " LIMIT 1 OFFSET ?)");
    remove.bind(1, position - 1);
    remove.run();
    // Nothing was deleted; returning here lets the Transaction destructor roll back.
    if (database.changes() != 1)
        return false;
    // The users after it now start at the same position.
    Statement renumber =
        database.prepare(std::string("UPDATE UserEdit SET userid = userid - 1 WHERE rowid IN "
                                     "(SELECT rowid FROM UserEdit") +
                         kUserOrder + " LIMIT -1 OFFSET ?)");
    renumber.bind(1, position - 1);
    renumber.run();
    transaction.commit();
    return true;
}

} // namespace korv::store
