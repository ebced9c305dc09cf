#pragma once

#include "exchange/QuestionRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace korv::exchange {

struct CsvTable
{
    // The records with any text, each numbered as a spreadsheet shows it: a record whose
    // quoted cells hold line breaks is one row, and so is every blank line.
    QList<TableRow> rows;
    QString failure; // why the text cannot be read as CSV (in Chinese); rows is empty then
};

// The records of a CSV text: fields separated by commas (or by tabs, when the first line
// with text has tabs and no comma, as Excel's "Unicode text" has), quoted fields with separators,
// doubled quotes and line breaks inside, records ended by CRLF, LF or CR. Text after a
// closing quote is kept, as Excel keeps it. A quote left open to the end of the text, or
// more cells than a question table could need, is a failure.
CsvTable csvRows(QStringView text);

} // namespace korv::exchange
