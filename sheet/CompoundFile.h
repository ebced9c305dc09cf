#pragma once

#include <QByteArray>
#include <QString>

namespace korv::sheet {

// A Compound File (version 3, 512-byte sectors) holding one stream under the root,
// as Excel 97-2003 keeps its "Workbook". A stream shorter than 4096 bytes is padded
// with zeros to that size, so it lives in regular sectors and the file needs no
// mini stream. FAT sectors beyond the 109 the header lists are listed in DIFAT sectors.
// Throws std::length_error for a stream of 2 GB or more.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

} // namespace korv::sheet
