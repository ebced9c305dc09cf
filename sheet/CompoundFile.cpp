#include "CompoundFile.h"

#include "LittleEndian.h"

#include <QtEndian>

#include <stdexcept>

namespace korv {

namespace {

constexpr qsizetype kSector = 512;
constexpr qsizetype kMiniStreamCutoff = 4096;
constexpr qsizetype kHeaderFatSlots = 109;
constexpr qsizetype kEntriesPerFatSector = kSector / 4;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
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
    if (stream.size() < kMiniStreamCutoff)
        stream.append(kMiniStreamCutoff - stream.size(), '\0');
    const qsizetype streamSectors = sectorsFor(stream.size());
    const qsizetype directorySectors = 1;
    qsizetype fatSectors = 1;
    while (fatSectors * kEntriesPerFatSector < streamSectors + directorySectors + fatSectors)
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        throw std::length_error("stream too large for a compound file without DIFAT");

    // Sectors in file order: the stream, the directory, the FAT.
    const auto directoryStart = static_cast<quint32>(streamSectors);
    const auto fatStart = static_cast<quint32>(streamSectors + directorySectors);

    QByteArray out;
    out.reserve((1 + streamSectors + directorySectors + fatSectors) * kSector);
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
    u32(out, kEndOfChain); // no DIFAT sectors
    u32(out, 0);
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
    while (fat.size() < fatSectors * kSector)
        u32(fat, kFree);
    out.append(fat);
    return out;
}

} // namespace korv
