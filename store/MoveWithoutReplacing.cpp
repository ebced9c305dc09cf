#include "MoveWithoutReplacing.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace korv::store {

#if defined(Q_OS_LINUX)
namespace {

// A rename is an entry in the folder: until the folder itself is on disk, a power
// cut may take the moved file with it.
MoveOutcome syncedFolderOf(const QByteArray& target)
{
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int handle = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
    return MoveOutcome::Moved;
}

} // namespace
#endif

MoveOutcome moveWithoutReplacing(const QString& from, const QString& to)
{
#if defined(Q_OS_LINUX)
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return syncedFolderOf(target);
    if (errno == EEXIST)
        return MoveOutcome::TargetExists;
    // File systems without the flag (network shares among them) still refuse a hard
    // link to a name that exists.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        if (link(source.constData(), target.constData()) == 0) {
            unlink(source.constData());
            return syncedFolderOf(target);
        }
        if (errno == EEXIST)
            return MoveOutcome::TargetExists;
    }
    return MoveOutcome::Failed;
#elif defined(Q_OS_WIN)
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                    reinterpret_cast<const wchar_t*>(to.utf16()), MOVEFILE_WRITE_THROUGH))
        return MoveOutcome::Moved;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveOutcome::TargetExists
                                                                       : MoveOutcome::Failed;
#else
    if (QFile::rename(from, to))
        return MoveOutcome::Moved;
    return QFile::exists(to) ? MoveOutcome::TargetExists : MoveOutcome::Failed;
#endif
}

} // namespace korv::store
