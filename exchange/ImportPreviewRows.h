#pragma once

#include "exchange/QuestionFile.h"
#include "exchange/QuestionImport.h"

#include <QList>
#include <QString>

namespace korv::exchange {

// One row or question of a file as the import preview lists it.
struct ImportPreviewRow
{
    enum class Outcome
    {
        Added,
        Duplicate, // skipped
        Refused
    };

    int line = 0;
    Outcome outcome = Outcome::Added;
    QString type;    // 单选题 …; empty when the row has none the reader knows
    QString content; // as read, line breaks kept
    QString options; // "A. 甲　B. 乙" …: only those with text
    QString key;     // as a teacher writes it: 对/错 for a true/false key
    QString problem; // why it is not added; empty when it is

    bool operator==(const ImportPreviewRow&) const = default;
};

// Every question and refused row of the reading in file order, each with what adding
// does with it. Refusals of the file as a whole have no row.
QList<ImportPreviewRow> importPreviewRows(const QuestionFileReading& reading,
                                          const ImportPlan& plan);

} // namespace korv::exchange
