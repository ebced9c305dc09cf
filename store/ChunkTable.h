#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace korv::store {

class Database;

// One stored picture file: its declared size in bytes and the bytes themselves.
struct Chunk
{
    std::int64_t size = 0;
    QByteArray data;
};

int countChunks(Database& database);
// Row 1 is the first in stored order; nothing when there is no such row.
std::optional<Chunk> chunkAt(Database& database, int row);
void appendChunk(Database& database, const QString& name, const QByteArray& bytes);

} // namespace korv::store
