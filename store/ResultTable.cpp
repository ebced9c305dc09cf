/*
 * Creates table 成绩, appends to it and reads from it through Database statements. recordAt maps the
 * nine columns of kSelect, in their order, onto a ResultRecord, and readFirstResultChecked checks
 * the stored types of the five score columns before any of them is read.
 */
#include "ResultTable.h"

#include "Database.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

// Ordered by rowid, so the first row is the one with the lowest rowid; the column positions here
// are the indexes recordAt reads.
constexpr const char* kSelect = "SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, 填空题, 试卷号, "
                                "提交时间 FROM 成绩 ORDER BY rowid";

ResultRecord recordAt(const Statement& row)
{
    const auto number = [&row](int column) {
        // The cast keeps only 32 bits of the stored integer, which is why readFirstResultChecked
        // names scores that are out of range.
        return static_cast<std::int32_t>(row.integer(column));
    };
    return {row.text(0), row.text(1), number(2),   number(3),  number(4),
            number(5),   number(6),   row.text(7), row.text(8)};
}

} // namespace

QString resultTypeName(QuestionType type)
{
    static const std::array<QString, 4> names = {u"单选题"_s, u"多选题"_s, u"是非题"_s,
                                                 u"填空题"_s};
    // The array follows the type digits 1 … 4, so SingleChoice, at index 0, is named 单选题.
    return names[static_cast<std::size_t>(typeIndex(type))];
}

void createResultTable(Database& database)
{
    database.execute(
        "create table 成绩(学号 text(16),姓名 text(16),总分 integer,单选题 integer,"
        "多选题 integer,是非题 integer,填空题 integer,试卷号 text(20),提交时间 text(20))");
}

void createSummaryTable(Database& database)
{
    database.execute(
        "create table 成绩(学号 text(16),姓名 text(10),总分 integer,单选题 integer,"
        "多选题 integer,是非题 integer,填空题 integer,试卷号 text(20),提交时间 text(20))");
}

void appendResult(Database& database, const ResultRecord& record)
{
    Statement insert =
        database.prepare("INSERT INTO 成绩 (学号, 姓名, 总分, 单选题, 多选题, 是非题, "
                         "填空题, 试卷号, 提交时间) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Placeholders are numbered from 1, in the column order of the INSERT above.
    insert.bind(1, record.学号)
        .bind(2, record.姓名)
        .bind(3, record.总分)
        .bind(4, record.单选题)
        .bind(5, record.多选题)
        .bind(6, record.是非题)
        .bind(7, record.填空题)
        .bind(8, record.试卷号)
        .bind(9, record.提交时间);
    insert.run();
}

std::optional<CheckedResultRow> readFirstResultChecked(Database& database)
{
    Statement query = database.prepare(std::string(kSelect) + " LIMIT 1");
    if (!query.step())
        return std::nullopt;
    static const std::array<QString, 5> scores = {u"总分"_s, u"单选题"_s, u"多选题"_s, u"是非题"_s,
                                                  u"填空题"_s};
    // Types first: reading a value converts it, and then its stored type is lost.
    QStringList unfit;
    for (int i = 0; i < 5; ++i) {
        // Columns 2 … 6 are 总分 … 填空题, matching `scores`. A stored 40000 or the text "85" names
        // that field, and the record is still returned.
        if (!query.isInteger(2 + i) || query.integer(2 + i) < 0 || query.integer(2 + i) > 32767)
            unfit.append(scores[i]);
    }
    return CheckedResultRow{recordAt(query), unfit};
}

} // namespace korv::store
