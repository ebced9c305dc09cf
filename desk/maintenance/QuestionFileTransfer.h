#pragma once

#include "exchange/QuestionFile.h"

#include <QString>

#include <optional>

namespace korv::desk {

// The file dialogs' filters, one per format, and all question files together first.
QString questionFileFilters();
// The format a chosen filter stands for; by the file's extension for the first filter.
std::optional<exchange::QuestionFileFormat> formatOfChoice(const QString& filter,
                                                           const QString& path);
// The same for a file to import, except that under a filter naming no format a ".txt"
// file goes by what it holds.
std::optional<exchange::QuestionFileFormat> formatToImport(const QString& filter,
                                                           const QString& path);

} // namespace korv::desk
