#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace korv::exchange {

// An Excel workbook (.xlsx) with one worksheet, 题目, holding the rows from A1 on. The
// first row is the header: bold, and frozen above the others. Every cell is text, so
// an answer like "1" or a long number stays as typed, also when a teacher edits it.
QByteArray xlsxFromRows(const QList<QStringList>& rows);

} // namespace korv::exchange
