/*
 * Trims a stored picture value to the whole pieces that cover its declared size, and fetches the
 * picture of a chunks row through the bank's database.
 */
#include "ExtractPicture.h"

#include "desk/state/QuestionBank.h"
#include "store/ChunkTable.h"

#include <algorithm>

using namespace korv::store;
using namespace korv::core;

namespace korv::desk {

QByteArray pictureBytes(std::int64_t declaredSize, const QByteArray& stored)
{
    if (declaredSize <= 0)
        return {};
    const std::int64_t piece = declaredSize > 10000 ? 20000 : 10000;
    // Rounds up to whole pieces: a declared 25000 bytes uses 20000-byte pieces, two of them, so at
    // most 40000 stored bytes are kept.
    const std::int64_t pieces = (declaredSize + piece - 1) / piece;
    return stored.left(
        static_cast<qsizetype>(std::min<std::int64_t>(pieces * piece, stored.size())));
}

QByteArray extractPicture(QuestionBank& bank, int row)
{
    const std::optional<Chunk> chunk = chunkAt(bank.database(), row);
    return chunk ? pictureBytes(chunk->size, chunk->data) : QByteArray();
}

} // namespace korv::desk
