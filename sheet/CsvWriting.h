#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace korv::sheet {

// A cell a spreadsheet would take for a formula (one beginning with =, +, -, @, a tab or
// a carriage return) gets a leading ', so the spreadsheet that opens the file shows it
// rather than runs it. So does a cell that already begins with 's before such a
// character: that keeps the guard undoable.
QString guardedCell(const QString& cell);
// The cell guardedCell was given, for a cell it wrote: one ' less before a formula's
// first character, and anything else as it is.
QString unguardedCell(const QString& cell);

// The rows as a CSV file Excel opens as it is: UTF-8 with a byte-order mark, CRLF after
// every record, every cell guarded, a field quoted only when it holds a comma, a quote
// or a line break.
QByteArray csvFile(const QList<QStringList>& rows);

} // namespace korv::sheet
