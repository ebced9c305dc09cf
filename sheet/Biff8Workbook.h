#pragma once

#include <QByteArray>
#include <QString>

namespace korv {

class XlsSheet;

// The "Workbook" stream of an Excel 97-2003 file holding one worksheet: texts go
// into the shared string table as UTF-16, numbers into NUMBER records. Throws
// std::length_error for a sheet beyond the format's 65536 rows or 256 columns.
QByteArray biff8Workbook(const XlsSheet& sheet, const QString& sheetName);

// What a COLINFO record stores, in 1/256 of the default font's widest digit, for a column
// that the column-width dialogs show as `characters` wide. The stored width also counts
// the cell's padding: two margins of max(ceil(digit / 4), 2) pixels and a pixel of grid
// line, 5 pixels for digits 4 to 8 pixels wide. Excel draws the column
// trunc((stored + trunc(128 / digit)) / 256 * digit) pixels wide and shows
// (pixels - padding) / digit characters.
quint16 storedColumnWidth(double characters, int maxDigitPixels);

} // namespace korv
