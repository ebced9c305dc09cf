#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace korv::tally {

// The first of `paths` that is a symbolic link or a folder. Writing the summary there
// would follow the link to wherever it points, or fail only after every result was
// collected. Nothing when each is missing or a plain file.
std::optional<QString> firstLinkOrFolder(const QStringList& paths);

// `path` as the file system takes it: the bytes Qt would use on POSIX, UTF-16 on Windows.
std::filesystem::path nativePath(const QString& path);

// Moves `from` over `to` in one step: `to` is replaced, never opened or read. False when
// the file system refuses; `from` then stays.
bool moveReplacing(const QString& from, const QString& to);

// Writes `bytes` to `path`; the file appears whole or not at all. False when it cannot
// be written; a link or a folder at `path` is left as it is.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// Writes `text` (CR line breaks) to `path` as UTF-8 with a byte order mark and CRLF line
// ends, which Notepad on an old Windows reads as intended. The file appears whole or not
// at all. False when it cannot be written; a link or a folder at `path` is left as it is.
bool writeNotepadText(const QString& path, const QString& text);

// Removes from `folder` what a run killed while writing `finalName` under its temporary
// name left behind, with the database engine's files beside it. Only this program's own
// names, and only those unchanged for some minutes: a run going on at the same time may
// still be writing its own.
void removeLeftoverParts(const QString& folder, const QString& finalName);

} // namespace korv::tally
