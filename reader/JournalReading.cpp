/*
 * Reads attempt journals inside the reader process and carries each result back as one line of
 * text. readUntrustedAttempt reads a journal and tries once more after a failure;
 * readUntrustedJournal condenses the attempt into progress. Each outcome is encoded as
 * space-separated fields led by a tag letter, and the matching decode rebuilds it, answering
 * nothing for any malformed line. Text fields pass through encodedField and decodedField, and a
 * missing time or holder is written as "-".
 */
#include "JournalReading.h"

#include "core/AnswerRules.h"
#include "reader/ReaderFields.h"
#include "store/StoreError.h"

#include <QList>
#include <QThread>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::reader {

namespace {

// The first field of each line tells a progress, an attempt and an unreadable file apart.
constexpr char kProgress = 'J';
constexpr char kAttempt = 'A';
constexpr char kUnreadable = 'S';
// Stands for a time, or a holder, the journal does not hold.
constexpr char kNoTime[] = "-";
// A desk's change takes a few milliseconds; this is well past one.
constexpr int kRetryPauseMs = 50;
// An attempt's line: its own fields, then those of each slot.
constexpr qsizetype kAttemptFields = 16;
// The 16 attempt fields are the tag, number, name, chosen paper, paper, four per-type counts,
// current question, used time, answered time and four holder fields. Each slot then adds its
// subject id, answer, text, mark and option order.
constexpr qsizetype kSlotFields = 5;

// Turns a StoreError into its cause, so a failed read becomes a QString outcome that the caller
// can retry.
AttemptOutcome readOnce(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    try {
        return AttemptJournal::readUntrusted(path, key, timeLimitMs);
    } catch (const StoreError& error) {
        return error.cause();
    }
}

// Answers nothing for a field that is not a decimal whole number, such as "-" or "12a".
std::optional<std::int64_t> decodedNumber(const QByteArray& field)
{
    bool ok = false;
    const std::int64_t value = field.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<JournalSlot> decodeSlot(const QList<QByteArray>& fields, qsizetype first)
{
    const auto subjectid = decodedField(fields[first]);
    const auto answer = decodedNumber(fields[first + 1]);
    const auto text = decodedField(fields[first + 2]);
    const auto mark = decodedField(fields[first + 3]);
    const auto optionOrder = decodedField(fields[first + 4]);
    // The answer must fit in a byte, so a line carrying 300 or -1 is refused rather than wrapped.
    if (!subjectid || !answer || *answer < 0 || *answer > 255 || !text || !mark || !optionOrder)
        return std::nullopt;
    return JournalSlot{*subjectid, static_cast<std::uint8_t>(*answer), *text, *mark, *optionOrder};
}

} // namespace

AttemptOutcome readUntrustedAttempt(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    // Both tries and the pause fit within the limit: with 2000 ms, each try gets (2000 − 50) / 2 =
    // 975 ms. Only a failed first read is tried again.
    const int perTry = (timeLimitMs - kRetryPauseMs) / 2;
    AttemptOutcome outcome = readOnce(path, key, perTry);
    if (std::holds_alternative<QString>(outcome)) {
        QThread::msleep(kRetryPauseMs);
        outcome = readOnce(path, key, perTry);
    }
    return outcome;
}

QByteArray encodeAttemptOutcome(const AttemptOutcome& outcome)
{
    // A reason is the tag plus one field, which the decoders recognise by a count of exactly two
    // fields.
    if (const auto* problem = std::get_if<QString>(&outcome))
        return QByteArray(1, kUnreadable) + ' ' + encodedField(*problem);
    const AttemptRecord& r = std::get<AttemptRecord>(outcome);
    QList<QByteArray> fields{QByteArray(1, kAttempt), encodedField(r.number), encodedField(r.name),
                             QByteArray::number(r.chosenPaper), encodedField(r.paper)};
    for (const int count : r.perType)
        fields << QByteArray::number(count);
    fields << QByteArray::number(r.currentQuestion) << QByteArray::number(r.usedMs)
           << (r.answeredMs ? QByteArray::number(*r.answeredMs) : QByteArray(kNoTime));
    if (r.holder)
        fields << encodedField(r.holder->computer) << QByteArray::number(r.holder->process)
               << encodedField(r.holder->token) << QByteArray::number(r.holder->heartbeatMs);
    else
        fields << kNoTime << kNoTime << kNoTime << kNoTime;
    for (const JournalSlot& slot : r.slots)
        fields << encodedField(slot.subjectid) << QByteArray::number(slot.answer)
               << encodedField(slot.text) << encodedField(slot.mark)
               << encodedField(slot.optionOrder);
    return fields.join(' ');
}

std::optional<AttemptOutcome> decodeAttemptOutcome(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    // A reason line has exactly two fields. Any other line led by 'S' fails the attempt check
    // below, because its tag is not 'A'.
    if (fields.size() == 2 && fields[0] == QByteArray(1, kUnreadable)) {
        if (const auto problem = decodedField(fields[1]))
            return AttemptOutcome(*problem);
        return std::nullopt;
    }
    // A line of 26 fields holds 16 + 2 slots; one of 24 leaves 8, which is not a multiple of 5,
    // and is refused.
    if (fields.size() < kAttemptFields || fields[0] != QByteArray(1, kAttempt) ||
        (fields.size() - kAttemptFields) % kSlotFields != 0)
        return std::nullopt;
    const auto number = decodedField(fields[1]);
    const auto name = decodedField(fields[2]);
    const auto chosenPaper = decodedNumber(fields[3]);
    const auto paper = decodedField(fields[4]);
    // Fields 5 to 8 hold the per-type counts, which are read in the loop below.
    const auto currentQuestion = decodedNumber(fields[9]);
    const auto usedMs = decodedNumber(fields[10]);
    if (!number || !name || !chosenPaper || !paper || !currentQuestion || !usedMs)
        return std::nullopt;
    AttemptRecord record{*number, *name, static_cast<int>(*chosenPaper),
                         *paper,  {},    static_cast<int>(*currentQuestion),
                         *usedMs, {}};
    const qsizetype slots = (fields.size() - kAttemptFields) / kSlotFields;
    qsizetype total = 0;
    for (int t = 0; t < 4; ++t) {
        const auto count = decodedNumber(fields[5 + t]);
        // Each count must lie within 0 ... slots, and the counts must add up to the slots. With 2
        // slots, counts 1,1,0,0 pass and 1,0,0,0 are refused.
        if (!count || *count < 0 || *count > slots)
            return std::nullopt;
        record.perType[t] = static_cast<int>(*count);
        total += *count;
    }
    // The desk takes the paper's counts and its slots for one another.
    if (total != slots)
        return std::nullopt;
    if (fields[11] != kNoTime) {
        record.answeredMs = decodedNumber(fields[11]);
        if (!record.answeredMs)
            return std::nullopt;
    }
    // Only the heartbeat field decides whether a holder is present; once it is, all four holder
    // fields must decode.
    if (fields[15] != kNoTime) {
        const auto computer = decodedField(fields[12]);
        const auto process = decodedNumber(fields[13]);
        const auto token = decodedField(fields[14]);
        const auto heartbeat = decodedNumber(fields[15]);
        if (!computer || !process || !token || !heartbeat)
            return std::nullopt;
        record.holder = JournalHolder{*computer, *process, *token, *heartbeat};
    }
    for (qsizetype first = kAttemptFields; first < fields.size(); first += kSlotFields) {
        std::optional<JournalSlot> slot = decodeSlot(fields, first);
        if (!slot)
            return std::nullopt;
        record.slots.append(*std::move(slot));
    }
    return AttemptOutcome(std::move(record));
}

JournalOutcome readUntrustedJournal(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    const AttemptOutcome outcome = readUntrustedAttempt(path, key, timeLimitMs);
    if (const auto* problem = std::get_if<QString>(&outcome))
        return *problem;
    const AttemptRecord& record = std::get<AttemptRecord>(outcome);
    // The total is the slot count, what counts as answered is left to answeredCount, and the
    // computer is empty when no holder is recorded.
    return JournalProgress{record.number,
                           record.name,
                           record.paper,
                           answeredCount(record),
                           int(record.slots.size()),
                           record.usedMs,
                           record.answeredMs,
                           record.holder ? record.holder->computer : QString()};
}

QByteArray encodeJournalOutcome(const JournalOutcome& outcome)
{
    if (const auto* problem = std::get_if<QString>(&outcome))
        return QByteArray(1, kUnreadable) + ' ' + encodedField(*problem);
    const JournalProgress& p = std::get<JournalProgress>(outcome);
    // Nine fields, the exact count decodeJournalOutcome demands. The decoder splits on spaces, so
    // no field that encodedField produces may contain one.
    return QList<QByteArray>{
        QByteArray(1, kProgress),       encodedField(p.number),
        encodedField(p.name),           encodedField(p.paper),
        QByteArray::number(p.answered), QByteArray::number(p.total),
        QByteArray::number(p.usedMs),   p.answeredMs ? QByteArray::number(*p.answeredMs) : kNoTime,
        encodedField(p.computer)}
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
    if (fields.size() != 9 || fields[0] != QByteArray(1, kProgress))
        return std::nullopt;
    const auto number = decodedField(fields[1]);
    const auto name = decodedField(fields[2]);
    const auto paper = decodedField(fields[3]);
    const auto computer = decodedField(fields[8]);
    bool answeredOk = false;
    bool totalOk = false;
    bool usedOk = false;
    const int answered = fields[4].toInt(&answeredOk);
    const int total = fields[5].toInt(&totalOk);
    const std::int64_t used = fields[6].toLongLong(&usedOk);
    std::optional<std::int64_t> answeredAt;
    // A "-" leaves the answered time empty; any other text that is not a number refuses the whole
    // line.
    if (fields[7] != kNoTime) {
        bool answeredAtOk = false;
        answeredAt = fields[7].toLongLong(&answeredAtOk);
        if (!answeredAtOk)
            return std::nullopt;
    }
    // All fields are parsed first and checked together here. Answered and total are not
    // range-checked, unlike the counts of an attempt.
    if (!number || !name || !paper || !computer || !answeredOk || !totalOk || !usedOk)
        return std::nullopt;
    return JournalOutcome(
        JournalProgress{*number, *name, *paper, answered, total, used, answeredAt, *computer});
}

} // namespace korv::reader
