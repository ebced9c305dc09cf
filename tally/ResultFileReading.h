#pragma once

#include "store/ResultTable.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace korv {

class DatabaseKey;

// A result file's first row, or why the file was skipped, in words for the teacher.
using ResultFileOutcome = std::variant<ResultRecord, QString>;

// Reads a result file that anyone in the lab may have written. Meant to run in the
// reader process only: the database engine parses the file, and a forged one can
// crash it. The file is opened read-only and immutable; queries stop after
// `timeLimitMs`. Scores must be stored as whole numbers within 0 … 32767.
ResultFileOutcome readUntrustedResultFile(const QString& path, const DatabaseKey& key,
                                          int timeLimitMs);

// The reader's first line, once it has taken the key.
inline constexpr char kReaderReady[] = "ready";

// The reader's answer for one file as one line (without its line break), and back;
// nothing when the line is not such an answer. Every field is encoded, so names
// holding tabs or line breaks cannot break the line apart.
QByteArray encodeOutcome(const ResultFileOutcome& outcome);
std::optional<ResultFileOutcome> decodeOutcome(const QByteArray& line);

} // namespace korv
