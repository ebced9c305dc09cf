#pragma once

#include "exchange/QuestionExport.h"
#include "exchange/QuestionFile.h"
#include "store/QuestionType.h"
#include "transfer/TransferMessage.h"

#include <QString>

#include <optional>

namespace korv::store {
class Database;
} // namespace korv::store

namespace korv::transfer {

struct ExportRequest
{
    QString file; // as the messages name it
    exchange::QuestionFileFormat format = exchange::QuestionFileFormat::Xlsx;
    std::optional<store::QuestionType> onlyType; // every type when none
};

struct QuestionExportOutcome
{
    exchange::QuestionExport done;
    std::optional<QString> failure; // why the file could not be written
    TransferMessage message;        // what was written, or why not
};

// Writes the bank's questions to the file, whole or not at all. Throws StoreError when
// the bank cannot be read.
QuestionExportOutcome exportBank(store::Database& bank, const ExportRequest& request);

} // namespace korv::transfer
