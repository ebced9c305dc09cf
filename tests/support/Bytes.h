#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace korv::test {

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Replaces the file's content; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);
// Every entry of `folder`, hidden ones too, by name with its bytes: two calls compare
// equal only when nothing was added, removed or changed there.
QMap<QString, QByteArray> folderContent(const QString& folder);
// Bytes that no compression or encoding step could pass through unchanged by luck.
QByteArray randomBytes(int size);

} // namespace korv::test
