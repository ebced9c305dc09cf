#pragma once

#include "store/ResultTable.h"

#include <QList>
#include <QString>

namespace korv {

class XlsSheet;

// The summary as the teacher's spreadsheet lays it out: headers in row 1, one
// record a row below, text fields as text and scores as numbers.
XlsSheet summarySheet(const QList<ResultRecord>& records);

enum class ExportOutcome
{
    Written,
    NothingToExport, // no record: an existing spreadsheet stays as it is
    CannotReplace,   // the old file stays, e.g. while it is open in another program
    TooLarge,        // more rows than an Excel 97-2003 sheet holds; the old file stays
};

// Writes the records as an Excel 97-2003 file at `path`. The new file is written
// beside it and moved into place only when whole, so the old one survives a failure.
ExportOutcome exportSummary(const QString& path, const QList<ResultRecord>& records);

} // namespace korv
