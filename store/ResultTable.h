#pragma once

#include "store/QuestionType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korv::store {

class Database;

// One row of table 成绩: a candidate's result file holds one, the grading tool's
// summary one per candidate. The two tables differ only in the declared width of 姓名.
struct ResultRecord
{
    QString 学号;
    QString 姓名;
    std::int32_t 总分 = 0;
    std::int32_t 单选题 = 0;
    std::int32_t 多选题 = 0;
    std::int32_t 是非题 = 0;
    std::int32_t 填空题 = 0;
    QString 试卷号;
    QString 提交时间;

    bool operator==(const ResultRecord&) const = default;
};

// A type as table 成绩 names its points and table 答题 its rows: 单选题, 多选题,
// 是非题, 填空题.
QString resultTypeName(QuestionType type);

// The table of a candidate's result file.
void createResultTable(Database& database);
// The table of the grading tool's summary.
void createSummaryTable(Database& database);

void appendResult(Database& database, const ResultRecord& record);
// The first row of a result file from outside, with the score fields whose stored
// value is not a whole number within 0 … 32767 named (as 总分, 单选题 …) instead of
// being wrapped or read as 0.
struct CheckedResultRow
{
    ResultRecord record;
    QStringList unfitScores;
};
std::optional<CheckedResultRow> readFirstResultChecked(Database& database);

} // namespace korv::store
