#pragma once

#include "exchange/QuestionExport.h"
#include "exchange/QuestionFile.h"
#include "exchange/QuestionImport.h"

#include <QString>

#include <array>
#include <optional>

namespace korv {

class QuestionBank;

// The file dialogs' filters, one per format, and all question files together first.
QString questionFileFilters();
// The format a chosen filter stands for; by the file's extension for the first filter.
std::optional<QuestionFileFormat> formatOfChoice(const QString& filter, const QString& path);
// The same for a file to import, except that under a filter naming no format a ".txt"
// file goes by what it holds.
std::optional<QuestionFileFormat> formatToImport(const QString& filter, const QString& path);

// A file read and its questions planned against the bank, before anything is added.
struct ImportPreparation
{
    QuestionFileReading reading;
    ImportPlan plan;
};

// Throws StoreError when the bank cannot be read.
ImportPreparation prepareImport(QuestionBank& bank, const QString& path, QuestionFileFormat format);
// Adds the planned questions as one change and counts them into bankCount. Throws
// StoreError, with nothing added, when the bank refuses.
void addImported(QuestionBank& bank, std::array<int, 4>& bankCount,
                 const ImportPreparation& preparation);

struct ExportOutcome
{
    QuestionExport done;
    std::optional<QString> failure; // why the file could not be written
};

// Writes the bank's questions to `path` in `format`, the file whole or not at all.
// Throws StoreError when the bank cannot be read.
ExportOutcome exportBank(QuestionBank& bank, const QString& path, QuestionFileFormat format);

} // namespace korv
