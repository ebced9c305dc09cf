#pragma once

#include <QByteArray>
#include <QString>

namespace korv {

class XlsSheet;

// The "Workbook" stream of an Excel 97-2003 file holding one worksheet: texts go
// into the shared string table as UTF-16, numbers into NUMBER records. Throws
// std::length_error for a sheet beyond the format's 65536 rows or 256 columns.
QByteArray biff8Workbook(const XlsSheet& sheet, const QString& sheetName);

} // namespace korv
