#pragma once

#include <QByteArray>
#include <QtEndian>

namespace korv::sheet {

// Both the workbook records and the container around them are little-endian.
inline void u8(QByteArray& out, quint8 value)
{
    out.append(static_cast<char>(value));
}

inline void u16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void u32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace korv::sheet
