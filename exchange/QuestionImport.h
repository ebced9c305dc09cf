#pragma once

#include "exchange/QuestionFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace korv::exchange {

// What adding a file's questions to a bank would do. Built before anything is stored,
// so a preview and a dry run show exactly what adding then does.
struct ImportPlan
{
    QList<ImportedQuestion> toAdd;      // in file order
    QList<ImportedQuestion> duplicates; // equal to a question in the bank or earlier in the file
    std::array<int, 4> addedPerType{};  // of toAdd, index typeIndex()
    QStringList overfullTypes;          // why a type cannot take its questions, one line each
};

// Two questions are the same when type, text and options are, blanks around them aside:
// the chapter and the key may differ, as when a file is imported a second time after
// keys were corrected.
ImportPlan planImport(const QList<ImportedQuestion>& questions, const QList<store::Question>& bank,
                      bool allowDuplicates);

// The refusals of single rows, those of the file as a whole aside.
qsizetype refusedRowCount(const QuestionFileReading& reading);

// While any row is refused nothing is added, unless the refused rows are to be skipped;
// a type that would pass the bank's capacity stops the whole import.
bool importMayProceed(const QuestionFileReading& reading, const ImportPlan& plan, bool skipBad);

// The plan's questions as bank rows: each type goes on after its last serial in the bank,
// with the chapter as the file gave it (none stays none: the editor's placeholder "第章"
// is for questions a maintainer adds by hand) and nothing chosen for a paper.
QList<store::Question> rowsToAppend(const ImportPlan& plan, const QList<store::Question>& bank);

} // namespace korv::exchange
