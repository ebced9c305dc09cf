#pragma once

#include "exchange/QuestionFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace korv::reader {

// How a program asks the reader for the questions of a file to import: this, the
// format's name, a space, then the path as for a result file.
inline constexpr char kQuestionFileRequest[] = "Q ";

QByteArray questionFileRequest(const QString& path, exchange::QuestionFileFormat format);
// Answers one such request: the file's questions and refusals as one line.
QByteArray answerQuestionFileRequest(const QByteArray& request);

// The reader's answer for one question file as one line (without its line break), and
// back; nothing when the line is not such an answer.
QByteArray encodeQuestionFileReading(const exchange::QuestionFileReading& reading);
std::optional<exchange::QuestionFileReading> decodeQuestionFileReading(const QByteArray& line);

} // namespace korv::reader
