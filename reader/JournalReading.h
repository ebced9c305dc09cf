#pragma once

#include "store/AttemptJournal.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::reader {

// What the invigilator's view takes from the journal of a running attempt.
struct JournalProgress
{
    QString number;
    QString name;
    QString paper;
    int answered = 0;
    int total = 0;
    std::int64_t usedMs = 0;
    // Time used at the last answer or mark; nothing in a journal of an earlier desk.
    std::optional<std::int64_t> answeredMs{};
    // The computer of the desk that writes it; empty for a desk that named none.
    QString computer{};

    bool operator==(const JournalProgress&) const = default;
};

// A journal's progress, or why it cannot be read, in words for the teacher.
using JournalOutcome = std::variant<JournalProgress, QString>;

// A whole journalled attempt, or why it cannot be read, in words for the candidate.
using AttemptOutcome = std::variant<store::AttemptRecord, QString>;

// Reads a journal found in the result folder for the desk that is to take the attempt
// up. Meant to run in the reader process only; tried as readUntrustedJournal is.
AttemptOutcome readUntrustedAttempt(const QString& path, const store::DatabaseKey& key,
                                    int timeLimitMs);

// How the desk asks the reader for a whole attempt: this, then the path.
inline constexpr char kAttemptRequest[] = "A ";

QByteArray encodeAttemptOutcome(const AttemptOutcome& outcome);
std::optional<AttemptOutcome> decodeAttemptOutcome(const QByteArray& line);

// Reads a journal that a desk may be writing at this moment. Meant to run in the
// reader process only. A read that fails is tried once more after a moment, as it may
// have met the desk in the middle of a change; both tries together stay within
// `timeLimitMs`.
JournalOutcome readUntrustedJournal(const QString& path, const store::DatabaseKey& key,
                                    int timeLimitMs);

// How korvtally asks the reader for a journal rather than a result file: this, then
// the path as for a result file.
inline constexpr char kJournalRequest[] = "J ";

// The reader's answer for one journal as one line, and back; nothing when the line is
// not such an answer.
QByteArray encodeJournalOutcome(const JournalOutcome& outcome);
std::optional<JournalOutcome> decodeJournalOutcome(const QByteArray& line);

} // namespace korv::reader
