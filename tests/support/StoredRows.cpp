/*
 * Reads stored rows back into the store's record types for tests. Each query selects columns in
 * the order of the record's fields, which the brace initialisers rely on. Rows come in insertion
 * order by rowid, or by userid for users.
 */
#include "StoredRows.h"

#include "store/Database.h"

using namespace korv::store;

namespace korv::test {

QList<ResultRecord> storedResults(Database& database)
{
    Statement query = database.prepare("SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, 填空题, "
                                       "试卷号, 提交时间 FROM 成绩 ORDER BY rowid");
    QList<ResultRecord> records;
    // SQLite integers are narrowed to 32 bits to fit the record fields.
    const auto number = [&query](int column) {
        return static_cast<std::int32_t>(query.integer(column));
    };
    // The brace order must match ResultRecord's field order: number, name, total, the four type
    // scores, paper and submission time.
    while (query.step())
        records.append({query.text(0), query.text(1), number(2), number(3), number(4), number(5),
                        number(6), query.text(7), query.text(8)});
    return records;
}

std::optional<ResultRecord> firstStoredResult(Database& database)
{
    const QList<ResultRecord> records = storedResults(database);
    // Reads the whole table and keeps the first row; an empty table gives nullopt.
    if (records.isEmpty())
        return std::nullopt;
    return records.first();
}

QList<UserRecord> storedUsers(Database& database)
{
    Statement query = database.prepare(
        "SELECT userid, UserName, userpassword, Faculty FROM UserEdit ORDER BY userid, rowid");
    QList<UserRecord> users;
    // Equal userids keep their insertion order through the secondary rowid sort.
    while (query.step())
        users.append({static_cast<std::int32_t>(query.integer(0)), query.text(1), query.text(2),
                      query.text(3)});
    return users;
}

} // namespace korv::test
