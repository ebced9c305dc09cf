/*
 * Creates, fills and reads back the 答题 table of a candidate's result file. Writing binds each row
 * to one prepared insert, which is run and then reset for the next row. Reading is meant for files
 * from outside. It first checks that the table exists and has exactly the expected columns. It
 * then lets the engine truncate the texts and cap the row count. Finally it checks the rows in
 * order and returns a message for the teacher at the first problem.
 */
#include "AnswerTable.h"

#include "Database.h"
#include "ResultTable.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

const QStringList kColumns{u"序号"_s,     u"题型"_s, u"subjectid"_s, u"答案"_s,
                           u"标准答案"_s, u"正确"_s, u"得分"_s};

// Does the reverse of resultTypeName over kQuestionTypes. A name that no type gives yields
// nullopt.
std::optional<QuestionType> typeNamed(const QString& name)
{
    for (const QuestionType type : kQuestionTypes) {
        if (resultTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

// Five digits, the first being the type's: what the bank gives its questions.
bool isSubjectIdOf(const QString& id, QuestionType type)
{
    // Example: for a type whose typeDigit is 2, the id 21234 passes. The id 20000 fails because
    // the last four digits must not all be zero, and 2123a or a four-character id fail too.
    if (id.size() != 5 || id.front() != QChar(u'0' + typeDigit(type)))
        return false;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return id.mid(1).toInt() > 0;
}

QStringList columnsOf(Database& database)
{
    // Column 1 of table_info holds the column's name, and the rows come in the table's column
    // order.
    Statement query = database.prepare("PRAGMA table_info(答题)");
    QStringList names;
    while (query.step())
        names.append(query.text(1));
    return names;
}

} // namespace

void createAnswerTable(Database& database)
{
    database.execute("create table 答题(序号 integer,题型 text(4),subjectid text(5),答案 text,"
                     "标准答案 text,正确 integer,得分 integer)");
}

void appendAnswers(Database& database, const QList<AnswerRow>& rows)
{
    Statement insert = database.prepare("INSERT INTO 答题 (序号, 题型, subjectid, 答案, 标准答案, "
                                        "正确, 得分) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const AnswerRow& row : rows) {
        // All seven parameters are bound again for every row, so nothing carries over from the
        // previous row.
        insert.bind(1, row.position)
            .bind(2, resultTypeName(row.type))
            .bind(3, row.subjectid)
            .bind(4, row.answer)
            .bind(5, row.key)
            .bind(6, row.right)
            .bind(7, row.marks);
        insert.run();
        insert.reset();
    }
}

AnswerRowsReading readAnswersChecked(Database& database)
{
    if (!database.hasOrdinaryTable("答题"))
        return u"其中没有“答题”表"_s;
    if (columnsOf(database) != kColumns)
        return u"“答题”表的列与考试程序写的不同"_s;
    // Texts are cut off in the engine, so a forged file cannot make this process
    // hold a huge value only to refuse it.
    Statement query = database.prepare(
        "SELECT 序号, 题型, subjectid, substr(答案, 1, ?1), length(答案), substr(标准答案, 1, ?1), "
        "length(标准答案), 正确, 得分 FROM 答题 ORDER BY rowid LIMIT ?2");
    // ?1 caps each text. ?2 asks for one row past the limit, so a table with too many rows can be
    // told apart from one with exactly kMostAnswerRows.
    query.bind(1, kLongestAnswerText).bind(2, kMostAnswerRows + 1);
    QList<AnswerRow> rows;
    qint64 characters = 0;
    while (query.step()) {
        const int line = static_cast<int>(rows.size()) + 1;
        if (line > kMostAnswerRows)
            return u"“答题”表超过 %1 行"_s.arg(kMostAnswerRows);
        // Positions must run 1, 2, 3… in rowid order, so a repeat, a gap or a swap all fail here.
        // A position stored as text fails too, because it is not an integer.
        if (!query.isInteger(0) || query.integer(0) != line)
            return u"“答题”表第 %1 行的序号不是 %1：序号重复、缺漏或次序不对"_s.arg(line);
        const std::optional<QuestionType> type = typeNamed(query.text(1));
        if (!type || !isSubjectIdOf(query.text(2), *type))
            return u"“答题”表第 %1 行的题型或题号不对"_s.arg(line);
        // length() reports the full stored length while substr returns at most kLongestAnswerText
        // characters. A longer text is therefore refused without the whole of it entering this
        // process. A null answer or key is refused as well.
        if (query.isNull(3) || query.isNull(5) || query.integer(4) > kLongestAnswerText ||
            query.integer(6) > kLongestAnswerText)
            return u"“答题”表第 %1 行的答案或标准答案不是不超过 %2 个字的文字"_s.arg(line).arg(
                kLongestAnswerText);
        // This running total over both texts is checked after every row, so reading stops as soon
        // as the sum passes the limit.
        characters += query.integer(4) + query.integer(6);
        if (characters > kMostAnswerCharacters)
            return u"“答题”表的答案和标准答案共超过 %1 个字"_s.arg(kMostAnswerCharacters);
        // The right flag must be an integer that is exactly 0 or 1, and the marks an integer from
        // 0 to 32767, so the cast to int below cannot overflow.
        if (!query.isInteger(7) || (query.integer(7) != 0 && query.integer(7) != 1) ||
            !query.isInteger(8) || query.integer(8) < 0 || query.integer(8) > 32767)
            return u"“答题”表第 %1 行的对错或得分不对"_s.arg(line);
        rows.append({line, *type, query.text(2), query.text(3), query.text(5),
                     query.integer(7) == 1, static_cast<int>(query.integer(8))});
    }
    // Reaching this point means every row passed, and the rows are in position order.
    return rows;
}

} // namespace korv::store
