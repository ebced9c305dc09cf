#include "SummaryOutputs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

bool isLinkOrFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isDir();
}

} // namespace

std::optional<QString> firstLinkOrFolder(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (isLinkOrFolder(path))
            return path;
    }
    return std::nullopt;
}

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool moveReplacing(const QString& from, const QString& to)
{
    std::error_code failure;
    std::filesystem::rename(nativePath(from), nativePath(to), failure);
    return !failure;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile would write through a link into its target.
    if (isLinkOrFolder(path))
        return false;
    QSaveFile file(path);
    // Flushed before the commit: QSaveFile misses a failure of the last buffered write
    // (a full disk) and would move a short or empty file into place.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.commit();
}

bool writeNotepadText(const QString& path, const QString& text)
{
    return writeWholeFile(path,
                          "\xEF\xBB\xBF" + QString(text).replace(u"\r"_s, u"\r\n"_s).toUtf8());
}

void removeLeftoverParts(const QString& folder, const QString& finalName)
{
    // The shape partFileName gives, with the engine's own endings.
    const QRegularExpression leftover(u"^\\."_s + QRegularExpression::escape(finalName) +
                                      u"-[0-9a-f]{32}\\.part(-journal|-wal|-shm)?$"_s);
    const QDateTime abandoned = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // A time that cannot be read is no proof of age: the file may be mid-write.
        const QDateTime modified = entry.lastModified();
        if (leftover.match(entry.fileName()).hasMatch() && !entry.isSymLink() &&
            modified.isValid() && modified.toUTC() < abandoned)
            QFile::remove(entry.filePath());
    }
}

} // namespace korv::tally
