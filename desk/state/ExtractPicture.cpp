#include "ExtractPicture.h"

#include "desk/state/QuestionBank.h"
#include "store/ChunkTable.h"
#include "store/StoreError.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace korv {

QByteArray pictureFileBytes(std::int64_t declaredSize, const QByteArray& stored)
{
    if (declaredSize <= 0)
        return {};
    const std::int64_t piece = declaredSize > 10000 ? 20000 : 10000;
    const std::int64_t pieces = (declaredSize + piece - 1) / piece;
    return stored.left(
        static_cast<qsizetype>(std::min<std::int64_t>(pieces * piece, stored.size())));
}

QString extractPicture(QuestionBank& bank, int row, const QString& folder)
{
    const std::optional<Chunk> chunk = chunkAt(bank.database(), row);
    const QString path = QDir(folder).filePath(u"image1.bmp"_s);
    // Written aside and moved into place, so a window never loads half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(StoreError::Kind::Io, path, file.errorString());
    if (chunk)
        file.write(pictureFileBytes(chunk->size, chunk->data));
    if (!file.commit())
        throw StoreError(StoreError::Kind::Io, path, file.errorString());
    return path;
}

} // namespace korv
