#include "JournalReading.h"

#include "desk/answering/AnswerRules.h"
#include "reader/ReaderFields.h"
#include "store/AttemptJournal.h"
#include "store/StoreError.h"

#include <QList>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

constexpr char kProgress = 'J';
constexpr char kUnreadable = 'S';
// Stands for a time the journal does not hold.
constexpr char kNoTime[] = "-";
// A desk's change takes a few milliseconds; this is well past one.
constexpr int kRetryPauseMs = 50;

JournalOutcome readOnce(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    try {
        const AttemptRecord record = AttemptJournal::readUntrusted(path, key, timeLimitMs);
        return JournalProgress{record.number,
                               record.name,
                               record.paper,
                               answeredCount(record),
                               int(record.slots.size()),
                               record.usedMs,
                               record.answeredMs};
    } catch (const StoreError& error) {
        return error.cause();
    }
}

} // namespace

JournalOutcome readUntrustedJournal(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    const int perTry = (timeLimitMs - kRetryPauseMs) / 2;
    JournalOutcome outcome = readOnce(path, key, perTry);
    if (std::holds_alternative<QString>(outcome)) {
        QThread::msleep(kRetryPauseMs);
        outcome = readOnce(path, key, perTry);
    }
    return outcome;
}

QByteArray encodeJournalOutcome(const JournalOutcome& outcome)
{
    if (const auto* problem = std::get_if<QString>(&outcome))
        return QByteArray(1, kUnreadable) + ' ' + encodedField(*problem);
    const JournalProgress& p = std::get<JournalProgress>(outcome);
    return QList<QByteArray>{
        QByteArray(1, kProgress),       encodedField(p.number),
        encodedField(p.name),           encodedField(p.paper),
        QByteArray::number(p.answered), QByteArray::number(p.total),
        QByteArray::number(p.usedMs),   p.answeredMs ? QByteArray::number(*p.answeredMs) : kNoTime}
        .join(' ');
}

std::optional<JournalOutcome> decodeJournalOutcome(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() == 2 && fields[0] == QByteArray(1, kUnreadable)) {
        if (const auto problem = decodedField(fields[1]))
            return JournalOutcome(*problem);
        return std::nullopt;
    }
    if (fields.size() != 8 || fields[0] != QByteArray(1, kProgress))
        return std::nullopt;
    const auto number = decodedField(fields[1]);
    const auto name = decodedField(fields[2]);
    const auto paper = decodedField(fields[3]);
    bool answeredOk = false;
    bool totalOk = false;
    bool usedOk = false;
    const int answered = fields[4].toInt(&answeredOk);
    const int total = fields[5].toInt(&totalOk);
    const std::int64_t used = fields[6].toLongLong(&usedOk);
    std::optional<std::int64_t> answeredAt;
    if (fields[7] != kNoTime) {
        bool answeredAtOk = false;
        answeredAt = fields[7].toLongLong(&answeredAtOk);
        if (!answeredAtOk)
            return std::nullopt;
    }
    if (!number || !name || !paper || !answeredOk || !totalOk || !usedOk)
        return std::nullopt;
    return JournalOutcome(
        JournalProgress{*number, *name, *paper, answered, total, used, answeredAt});
}

} // namespace korv
