/*
 * Turns one result file into either its checked first row or a reason for the teacher, and carries
 * that outcome as one text line from the reader process back to its caller.
 * readUntrustedResultFile turns every StoreError into a reason, so it never throws. decodeOutcome
 * undoes encodeOutcome and rejects any line of another shape.
 */
#include "ResultFileReading.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

constexpr char kRecord = 'R';
constexpr char kSkipped = 'S';

// Base64 of the UTF-8 bytes never contains a space, so joining the fields with ' ' and splitting
// on it gives the same fields back.
QByteArray field(const QString& text)
{
    return text.toUtf8().toBase64();
}

std::optional<QString> textOf(const QByteArray& encoded)
{
    // With AbortOnBase64DecodingErrors a malformed field gives nothing, not partly decoded text.
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

} // namespace

ResultFileOutcome readUntrustedResultFile(const QString& path, const DatabaseKey& key,
                                          int timeLimitMs)
{
    try {
        Database source = Database::openUntrusted(path, key);
        source.limitTime(timeLimitMs);
        if (!source.hasOrdinaryTable("成绩"))
            return u"不是考试结果文件（其中没有“成绩”表）"_s;
        const std::optional<CheckedResultRow> first = readFirstResultChecked(source);
        if (!first)
            return u"其中没有成绩记录"_s;
        if (!first->unfitScores.isEmpty())
            return u"成绩“%1”不是 0～32767 之间的整数"_s.arg(first->unfitScores.join(u"”“"_s));
        return first->record;
    } catch (const StoreError& error) {
        return error.cause();
    }
}

QByteArray encodeOutcome(const ResultFileOutcome& outcome)
{
    if (const auto* skipped = std::get_if<QString>(&outcome))
        return QByteArray(1, kSkipped) + ' ' + field(*skipped);
    const ResultRecord& r = std::get<ResultRecord>(outcome);
    // Ten fields: the tag, 学号, 姓名, five scores as decimal numbers, 试卷号 and 提交时间. decodeOutcome
    // reads them in this order, with the scores at indices 3 to 7.
    QList<QByteArray> fields{QByteArray(1, kRecord), field(r.学号), field(r.姓名)};
    for (const std::int32_t score : {r.总分, r.单选题, r.多选题, r.是非题, r.填空题})
        fields.append(QByteArray::number(score));
    fields << field(r.试卷号) << field(r.提交时间);
    return fields.join(' ');
}

std::optional<ResultFileOutcome> decodeOutcome(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() == 2 && fields[0] == QByteArray(1, kSkipped)) {
        if (const auto reason = textOf(fields[1]))
            return ResultFileOutcome(*reason);
        return std::nullopt;
    }
    if (fields.size() != 10 || fields[0] != QByteArray(1, kRecord))
        return std::nullopt;
    ResultRecord record;
    std::array<std::int32_t*, 5> scores{&record.总分, &record.单选题, &record.多选题,
                                        &record.是非题, &record.填空题};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        *scores[i] = fields[3 + i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const auto number = textOf(fields[1]);
    const auto name = textOf(fields[2]);
    const auto paper = textOf(fields[8]);
    const auto time = textOf(fields[9]);
    if (!number || !name || !paper || !time)
        return std::nullopt;
    record.学号 = *number;
    record.姓名 = *name;
    record.试卷号 = *paper;
    record.提交时间 = *time;
    return ResultFileOutcome(record);
}

} // namespace korv
