/*
 * Counts, reads by position and appends the picture rows of the bank's chunks table, each call one
 * statement on the given database.
 */
#include "ChunkTable.h"

#include "Database.h"

namespace korv::store {

int countChunks(Database& database)
{
    Statement count = database.prepare("SELECT count(*) FROM chunks");
    count.step();
    return static_cast<int>(count.integer(0));
}

std::optional<Chunk> chunkAt(Database& database, int row)
{
    if (row < 1)
        return std::nullopt;
    Statement query =
        database.prepare("SELECT size, data FROM chunks ORDER BY chunkid LIMIT 1 OFFSET ?");
    // Row is 1-based, so row 3 skips two rows in chunkid order.
    query.bind(1, row - 1);
    if (!query.step())
        return std::nullopt;
    // Size is the stored column, which may differ from the blob's length.
    return Chunk{query.integer(0), query.blob(1)};
}

void appendChunk(Database& database, const QString& name, const QByteArray& bytes)
{
    Statement insert = database.prepare("INSERT INTO chunks (size, name, data) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<std::int64_t>(bytes.size())).bind(2, name).bindBlob(3, bytes);
    insert.run();
}

} // namespace korv::store
