#include "CompoundFile.h"

#include "LittleEndian.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace korv::sheet {

namespace {

constexpr qsizetype kSector = 512;
constexpr qsizetype kMiniStreamCutoff = 4096;
constexpr qsizetype kHeaderFatSlots = 109;
constexpr qsizetype kEntriesPerFatSector = kSector / 4;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
// A DIFAT sector lists 127 FAT sectors; its last entry is the next DIFAT sector.
constexpr qsizetype kDifatSlots = kEntriesPerFatSector - 1;
// Version 3 files keep a stream's size in 31 bits.
constexpr qsizetype kMaxStreamSize = 0x7FFFFFFF;
constexpr quint32 kNoStream = 0xFFFFFFFF;

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size)
{
    QByteArray entry;
    for (const QChar c : name)
        u16(entry, c.unicode());
    entry.append(64 - entry.size(), '\0');
    u16(entry, static_cast<quint16>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    u8(entry, type);
    u8(entry, type == 0 ? 0 : 1); // black: a tree of one node is trivially balanced
    u32(entry, kNoStream);
    u32(entry, kNoStream);
    u32(entry, child);
    entry.append(16 + 4 + 16, '\0'); // class id, state bits, creation and change times
    u32(entry, start);
    u32(entry, size);
    u32(entry, 0);
    return entry;
}

qsizetype sectorsFor(qsizetype bytes)
{
    return (bytes + kSector - 1) / kSector;
}

} // namespace

QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    if (stream.size() > kMaxStreamSize)
        throw std::length_error("stream too large for a version 3 compound file");
    if (stream.size() < kMiniStreamCutoff)
        stream.append(kMiniStreamCutoff - stream.size(), '\0');
    const qsizetype streamSectors = sectorsFor(stream.size());
    const qsizetype directorySectors = 1;
    // The FAT maps every sector, its own and those of the DIFAT that lists the FAT
    // sectors the header has no room for.
    qsizetype fatSectors = 1;
    const auto difatSectorsFor = [](qsizetype fat) {
        return std::max<qsizetype>(0, (fat - kHeaderFatSlots + kDifatSlots - 1) / kDifatSlots);
    };
    while (fatSectors * kEntriesPerFatSector <
           streamSectors + directorySectors + fatSectors + difatSectorsFor(fatSectors))
        ++fatSectors;
    const qsizetype difatSectors = difatSectorsFor(fatSectors);

    // Sectors in file order: the stream, the directory, the FAT, the DIFAT.
    const auto directoryStart = static_cast<quint32>(streamSectors);
    const auto fatStart = static_cast<quint32>(streamSectors + directorySectors);
    const auto difatStart = static_cast<quint32>(fatStart + fatSectors);

    QByteArray out;
    out.reserve((1 + streamSectors + directorySectors + fatSectors + difatSectors) * kSector);
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    u16(out, 0x003E);
    u16(out, 0x0003);
    u16(out, 0xFFFE); // little-endian
    u16(out, 9);      // 512-byte sectors
    u16(out, 6);      // 64-byte mini sectors
    out.append(6, '\0');
    u32(out, 0); // version 3 counts no directory sectors
    u32(out, static_cast<quint32>(fatSectors));
    u32(out, directoryStart);
    u32(out, 0);
    u32(out, static_cast<quint32>(kMiniStreamCutoff));
    u32(out, kEndOfChain); // no mini FAT
    u32(out, 0);
    u32(out, difatSectors > 0 ? difatStart : kEndOfChain);
    u32(out, static_cast<quint32>(difatSectors));
    for (qsizetype i = 0; i < kHeaderFatSlots; ++i)
        u32(out, i < fatSectors ? fatStart + static_cast<quint32>(i) : kFree);

    out.append(stream);
    out.append(streamSectors * kSector - stream.size(), '\0');

    QByteArray directory;
    directory.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    directory.append(
        directoryEntry(streamName, 2, kNoStream, 0, static_cast<quint32>(stream.size())));
    while (directory.size() < kSector)
        directory.append(directoryEntry({}, 0, kNoStream, 0, 0));
    out.append(directory);

    QByteArray fat;
    for (qsizetype i = 0; i < streamSectors; ++i)
        u32(fat, i + 1 < streamSectors ? static_cast<quint32>(i + 1) : kEndOfChain);
    u32(fat, kEndOfChain);
    for (qsizetype i = 0; i < fatSectors; ++i)
        u32(fat, kFatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        u32(fat, kDifatSector);
    while (fat.size() < fatSectors * kSector)
        u32(fat, kFree);
    out.append(fat);

    // Each DIFAT sector lists the next FAT sectors and ends with the next DIFAT sector.
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype slot = 0; slot < kDifatSlots; ++slot) {
            const qsizetype fatIndex = kHeaderFatSlots + d * kDifatSlots + slot;
            u32(out, fatIndex < fatSectors ? fatStart + static_cast<quint32>(fatIndex) : kFree);
        }
        u32(out, d + 1 < difatSectors ? difatStart + static_cast<quint32>(d + 1) : kEndOfChain);
    }
    return out;
}

} // namespace korv::sheet
