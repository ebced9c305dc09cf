#pragma once

#include <QByteArray>
#include <QString>

namespace korv::test {

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Replaces the file's content; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);
// Bytes that no compression or encoding step could pass through unchanged by luck.
QByteArray randomBytes(int size);

} // namespace korv::test
