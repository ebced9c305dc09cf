#include "UserTable.h"

#include "Database.h"

namespace korv {

QList<UserRecord> listUsers(Database& database)
{
    Statement query = database.prepare(
        "SELECT userid, UserName, userpassword, Faculty FROM UserEdit ORDER BY userid, rowid");
    QList<UserRecord> users;
    while (query.step())
        users.append({static_cast<std::int32_t>(query.integer(0)), query.text(1), query.text(2),
                      query.text(3)});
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

} // namespace korv
