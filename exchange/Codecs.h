#pragma once

#include "exchange/QuestionFile.h"

#include <QString>

#include <memory>
#include <optional>

namespace korv::exchange {

std::unique_ptr<QuestionFileCodec> codecFor(QuestionFileFormat format);

// The questions of the file at `path`, read as `format`. A file that cannot be opened,
// is empty or is too large to be a question file is refused as a whole. Meant to run in
// the reader process only: a format's library parses the file, and a damaged one can
// crash it.
QuestionFileReading readQuestionFile(const QString& path, QuestionFileFormat format);
// Puts `bytes` at `path` whole or not at all; the reason when it could not.
std::optional<QString> writeFile(const QString& path, const QByteArray& bytes);

// Each format's codec, in a file of its own.
std::unique_ptr<QuestionFileCodec> xlsxCodec();
std::unique_ptr<QuestionFileCodec> xlsCodec();
std::unique_ptr<QuestionFileCodec> csvCodec();
std::unique_ptr<QuestionFileCodec> wordTextCodec();
std::unique_ptr<QuestionFileCodec> giftCodec();
std::unique_ptr<QuestionFileCodec> aikenCodec();
std::unique_ptr<QuestionFileCodec> docxCodec();

} // namespace korv::exchange
