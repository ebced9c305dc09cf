#pragma once

#include "exchange/QuestionFile.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace korv::exchange {

// The format of a file to import when nobody named one: by the extension, except that a
// Word document is one under any name or none, and a ".txt" file goes by what it holds. The
// learning platform names its GIFT export
// "*.gift.txt", and Aiken files are plain ".txt" files, which would otherwise be read as
// Word-style text and refused for their numbering.
std::optional<QuestionFileFormat> formatOfFileToImport(const QString& path);

// GIFT when the text holds an answer block ("{=…}", "{~…}", "{T}"), else Aiken when it
// holds an "ANSWER:" line, else Word-style text.
QuestionFileFormat formatOfText(QStringView text);

} // namespace korv::exchange
