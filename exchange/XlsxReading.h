#pragma once

#include "exchange/QuestionRows.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace korv::exchange {

struct XlsxReading
{
    // Only the rows that hold a value, in row order. A cell inside a merged range
    // holds the range's value.
    QList<TableRow> rows;
    QString refusal; // in Chinese, why the file as a whole cannot be read; empty when read
};

// The rows of the first visible worksheet of an Excel workbook (.xlsx) given as its
// bytes. The file is untrusted: whatever it holds, reading stays within a bounded
// amount of memory and time, and nothing in it is ever written anywhere.
XlsxReading readXlsxRows(const QByteArray& file);

} // namespace korv::exchange
