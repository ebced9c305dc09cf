#pragma once

#include "store/AnswerTable.h"
#include "store/ResultTable.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::reader {

// What korvtally takes from a result file: its first row, and its answers or why they
// cannot be analysed (an older file has none).
struct ResultFileContent
{
    store::ResultRecord record;
    store::AnswerRowsReading answers;

    bool operator==(const ResultFileContent&) const = default;
};

// A result file's content, or why the file was skipped, in words for the teacher.
using ResultFileOutcome = std::variant<ResultFileContent, QString>;

// Reads a result file that anyone in the lab may have written. Meant to run in the
// reader process only: the database engine parses the file, and a forged one can
// crash it. The file is opened read-only and immutable; queries stop after
// `timeLimitMs`. Scores must be stored as whole numbers within 0 … 32767. Answers
// that cannot be analysed leave the file collected for its row.
ResultFileOutcome readUntrustedResultFile(const QString& path, const store::DatabaseKey& key,
                                          int timeLimitMs);

// The reader's first line, once it has taken the key.
inline constexpr char kReaderReady[] = "ready";

// The reader's answer for one file as one line (without its line break), and back;
// nothing when the line is not such an answer. Every field is encoded, so names
// holding tabs or line breaks cannot break the line apart.
QByteArray encodeOutcome(const ResultFileOutcome& outcome);
std::optional<ResultFileOutcome> decodeOutcome(const QByteArray& line);

} // namespace korv::reader
