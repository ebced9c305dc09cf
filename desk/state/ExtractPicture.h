#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korv {

class QuestionBank;

// The bytes of a stored picture that go into its file: the stored value is read in
// pieces (10000 bytes, or 20000 for pictures over 10000 bytes) until the declared
// size is covered, so a file never holds more than the pieces cover.
QByteArray pictureFileBytes(std::int64_t declaredSize, const QByteArray& stored);

// Writes the picture of row `row` of table chunks (1 = first) to "image1.bmp" in
// `folder` and returns that file's path. A row without a picture gives an empty
// file. Throws StoreError when the bank cannot be read or the file cannot be written.
QString extractPicture(QuestionBank& bank, int row, const QString& folder);

} // namespace korv
