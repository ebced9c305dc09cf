#pragma once

#include "exchange/QuestionFile.h"
#include "exchange/QuestionImport.h"
#include "store/QuestionTable.h"
#include "transfer/TransferMessage.h"

#include <QString>

#include <array>

namespace korv::store {
class Database;
} // namespace korv::store

namespace korv::transfer {

struct ImportRequest
{
    QString file;
    exchange::QuestionFileFormat format = exchange::QuestionFileFormat::Xlsx;
};

// The file's questions, read by a reader process of its own. It touches no bank, so a
// worker thread may run it while the bank's connection stays with its own thread.
exchange::QuestionFileReading readImportFile(const ImportRequest& request);

// A file read and its questions planned against the bank, before anything is added.
struct ImportPreparation
{
    exchange::QuestionFileReading reading;
    exchange::ImportPlan plan;
};

// With `allowDuplicates` a question the bank or the file already holds is added again.
// Throws StoreError when the bank cannot be read.
ImportPreparation planImportInto(store::Database& bank, exchange::QuestionFileReading reading,
                                 bool allowDuplicates);

struct ImportOutcome
{
    std::array<int, 4> addedPerType{}; // index typeIndex()
    TransferMessage message;           // what was added
};

// The planned questions added as one change, a slice at a time so that a large file
// leaves room for progress and a stop between slices. Until finish() nothing is
// stored: an addition destroyed before leaves the bank as it was. Each step throws
// StoreError when the bank refuses, with nothing added.
class ImportAddition
{
public:
    ImportAddition(store::Database& bank, const ImportPreparation& preparation);

    qsizetype total() const { return m_appending.total(); }
    qsizetype done() const { return m_appending.done(); }
    // Adds up to `count` more questions; true once all are in.
    bool addNext(qsizetype count);
    // Stores what was added; the questions not yet added are added first.
    ImportOutcome finish();

private:
    store::QuestionAppending m_appending;
    exchange::ImportPlan m_plan;
};

// The whole addition at once.
ImportOutcome addImported(store::Database& bank, const ImportPreparation& preparation);

} // namespace korv::transfer
