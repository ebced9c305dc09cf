#pragma once

#include "XlsSheet.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace korv::sheet {

struct NamedSheet
{
    QString name; // the sheet's tab
    XlsSheet sheet;
};

// The "Workbook" stream of an Excel 97-2003 file holding `sheets` in this order, the
// first one shown when the file opens. Texts of all sheets share one string table as
// UTF-16, numbers go into NUMBER records, number formats are kept once for the whole
// workbook.
// Throws std::invalid_argument without a sheet, or for a name Excel would not take:
// empty, beyond 31 UTF-16 units, holding one of : \ / ? * [ ], or the same as another
// sheet's but for case. Throws std::length_error for a sheet beyond the format's
// 65536 rows or 256 columns.
QByteArray biff8Workbook(const QList<NamedSheet>& sheets);

// What a COLINFO record stores, in 1/256 of the default font's widest digit, for a column
// that the column-width dialogs show as `characters` wide. The stored width also counts
// the cell's padding: two margins of max(ceil(digit / 4), 2) pixels and a pixel of grid
// line, 5 pixels for digits 4 to 8 pixels wide. Excel draws the column
// trunc((stored + trunc(128 / digit)) / 256 * digit) pixels wide and shows
// (pixels - padding) / digit characters.
quint16 storedColumnWidth(double characters, int maxDigitPixels);

} // namespace korv::sheet
