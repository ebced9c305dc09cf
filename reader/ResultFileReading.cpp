/*
 * Reads one result file in the reader process and turns the outcome into one space-separated line,
 * and back. A skipped file becomes S and its reason. A read file becomes R followed by nine record
 * fields: number, name, the five scores, paper and submit time; then N and why the answers are
 * missing, or A and seven fields for each answer row. Texts are base64 fields and numbers
 * decimals, and decoding checks every field before it builds anything.
 */
#include "ResultFileReading.h"

#include "reader/ReaderFields.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QList>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::reader {

namespace {

// Tags for the first field and for the field after the record; kRecordFields counts the tag R with
// its nine fields, kAnswerFields one answer row.
constexpr char kRecord = 'R';
constexpr char kSkipped = 'S';
constexpr char kAnswers = 'A';
constexpr char kNoAnswers = 'N';
constexpr qsizetype kRecordFields = 10;
constexpr qsizetype kAnswerFields = 7;

// The row alone is still worth collecting when the answers cannot be read.
AnswerRowsReading answersOf(Database& source)
{
    try {
        return readAnswersChecked(source);
    } catch (const StoreError& error) {
        return u"“答题”表无法读取：%1"_s.arg(error.cause());
    }
}

} // namespace

ResultFileOutcome readUntrustedResultFile(const QString& path, const DatabaseKey& key,
                                          int timeLimitMs)
{
    try {
        Database source = Database::openUntrusted(path, key);
        // Set before the first query, so every check below runs under the limit.
        source.limitTime(timeLimitMs);
        // Checked in this order, so a file without the table, without rows or with an unfit score
        // is skipped with the first reason that applies, and its answers are never read.
        if (!source.hasOrdinaryTable("成绩"))
            return u"不是考试结果文件（其中没有“成绩”表）"_s;
        const std::optional<CheckedResultRow> first = readFirstResultChecked(source);
        if (!first)
            return u"其中没有成绩记录"_s;
        if (!first->unfitScores.isEmpty())
            return u"成绩“%1”不是 0～32767 之间的整数"_s.arg(first->unfitScores.join(u"”“"_s));
        return ResultFileContent{first->record, answersOf(source)};
    } catch (const StoreError& error) {
        // Any StoreError from opening or from the row checks ends in a skip carrying its cause.
        return error.cause();
    }
}

QByteArray encodeOutcome(const ResultFileOutcome& outcome)
{
    if (const auto* skipped = std::get_if<QString>(&outcome))
        return QByteArray(1, kSkipped) + ' ' + encodedField(*skipped);
    const ResultFileContent& content = std::get<ResultFileContent>(outcome);
    const ResultRecord& r = content.record;
    QList<QByteArray> fields{QByteArray(1, kRecord), encodedField(r.学号), encodedField(r.姓名)};
    // The five scores keep positions 3 to 7 in this order; decodeRecord reads them back by the
    // same positions.
    for (const std::int32_t score : {r.总分, r.单选题, r.多选题, r.是非题, r.填空题})
        fields.append(QByteArray::number(score));
    fields << encodedField(r.试卷号) << encodedField(r.提交时间);
    if (const auto* problem = std::get_if<QString>(&content.answers)) {
        fields << QByteArray(1, kNoAnswers) << encodedField(*problem);
        return fields.join(' ');
    }
    fields << QByteArray(1, kAnswers);
    for (const AnswerRow& row : std::get<QList<AnswerRow>>(content.answers)) {
        // Seven fields per row, with right as the single digit 1 or 0; decodeAnswer rejects
        // anything else there.
        fields << QByteArray::number(row.position) << QByteArray::number(typeDigit(row.type))
               << encodedField(row.subjectid) << encodedField(row.answer) << encodedField(row.key)
               << QByteArray(1, row.right ? '1' : '0') << QByteArray::number(row.marks);
    }
    return fields.join(' ');
}

namespace {

std::optional<ResultRecord> decodeRecord(const QList<QByteArray>& fields)
{
    // The caller has already made sure at least eleven fields exist, so indices 1 to 9 are in
    // range.
    ResultRecord record;
    std::array<std::int32_t*, 5> scores{&record.总分, &record.单选题, &record.多选题,
                                        &record.是非题, &record.填空题};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        *scores[i] = fields[3 + i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const auto number = decodedField(fields[1]);
    const auto name = decodedField(fields[2]);
    const auto paper = decodedField(fields[8]);
    const auto time = decodedField(fields[9]);
    if (!number || !name || !paper || !time)
        return std::nullopt;
    record.学号 = *number;
    record.姓名 = *name;
    record.试卷号 = *paper;
    record.提交时间 = *time;
    return record;
}

std::optional<AnswerRow> decodeAnswer(const QList<QByteArray>& fields, qsizetype first)
{
    bool positionOk = false;
    bool typeOk = false;
    bool marksOk = false;
    const int position = fields[first].toInt(&positionOk);
    const int digit = fields[first + 1].toInt(&typeOk);
    const int marks = fields[first + 6].toInt(&marksOk);
    const auto subjectid = decodedField(fields[first + 2]);
    const auto answer = decodedField(fields[first + 3]);
    const auto key = decodedField(fields[first + 4]);
    const QByteArray& right = fields[first + 5];
    // Only type digits 1 to 4 are taken, and the digit is cast straight to QuestionType.
    if (!positionOk || !typeOk || digit < 1 || digit > 4 || !marksOk || !subjectid || !answer ||
        !key || (right != "0" && right != "1"))
        return std::nullopt;
    return AnswerRow{
        position, static_cast<QuestionType>(digit), *subjectid, *answer, *key, right == "1", marks};
}

std::optional<AnswerRowsReading> decodeAnswers(const QList<QByteArray>& fields)
{
    // Fields after the answers' tag at index 10. For two answer rows the line holds 10 + 1 + 14 =
    // 25 fields, rest is 14, and rows start at 11 and 18.
    const qsizetype rest = fields.size() - kRecordFields - 1;
    if (rest < 0)
        return std::nullopt;
    const QByteArray& kind = fields[kRecordFields];
    if (kind == QByteArray(1, kNoAnswers)) {
        if (rest != 1)
            return std::nullopt;
        if (const auto problem = decodedField(fields[kRecordFields + 1]))
            return AnswerRowsReading(*problem);
        return std::nullopt;
    }
    // A with no fields after it gives an empty list of rows; a count that leaves part of a row
    // over is rejected.
    if (kind != QByteArray(1, kAnswers) || rest % kAnswerFields != 0)
        return std::nullopt;
    QList<AnswerRow> rows;
    rows.reserve(rest / kAnswerFields);
    for (qsizetype first = kRecordFields + 1; first < fields.size(); first += kAnswerFields) {
        std::optional<AnswerRow> row = decodeAnswer(fields, first);
        if (!row)
            return std::nullopt;
        rows.append(*std::move(row));
    }
    return AnswerRowsReading(std::move(rows));
}

} // namespace

std::optional<ResultFileOutcome> decodeOutcome(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    // A skip is exactly two fields, so an S line with more is no answer at all.
    if (fields.size() == 2 && fields[0] == QByteArray(1, kSkipped)) {
        if (const auto reason = decodedField(fields[1]))
            return ResultFileOutcome(*reason);
        return std::nullopt;
    }
    // At least eleven fields, so the answers' tag at index 10 exists for both decoders.
    if (fields.size() <= kRecordFields || fields[0] != QByteArray(1, kRecord))
        return std::nullopt;
    std::optional<ResultRecord> record = decodeRecord(fields);
    std::optional<AnswerRowsReading> answers = decodeAnswers(fields);
    if (!record || !answers)
        return std::nullopt;
    return ResultFileOutcome(ResultFileContent{*std::move(record), *std::move(answers)});
}

} // namespace korv::reader
