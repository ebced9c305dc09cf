#pragma once

#include <QByteArray>

#include <cstdint>

namespace korv::desk {

class QuestionBank;

// The bytes of a stored picture: the stored value is read in pieces (10000 bytes, or
// 20000 for pictures over 10000 bytes) until the declared size is covered, so a
// picture never holds more than the pieces cover.
QByteArray pictureBytes(std::int64_t declaredSize, const QByteArray& stored);

// The picture of row `row` of table chunks (1 = first); empty for a row that is not
// there. Windows decode it from memory: the program's folder may be read-only, and a
// picture file there would be one nobody asked for. Throws StoreError when the bank
// cannot be read.
QByteArray extractPicture(QuestionBank& bank, int row);

} // namespace korv::desk
