/*
 * Maps a SQLite result code onto a StoreError kind, with the connection's message when there is a
 * connection, and throws it; codes not listed stay Kind::Engine.
 */
#include "EngineFailure.h"

#include "StoreError.h"

#include <sqlite3.h>

namespace korv::store {

void throwEngineFailure(sqlite3* handle, int code, const QString& path)
{
    const QString message =
        QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
    using Kind = StoreError::Kind;
    Kind kind = Kind::Engine;
    // Masking keeps the primary code, so an extended code such as SQLITE_IOERR_READ (266) counts
    // as SQLITE_IOERR (10).
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        kind = Kind::NotADatabase;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
        kind = Kind::DiskFull;
        break;
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        kind = Kind::Io;
        break;
    // The generic error is told apart only by its message text.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")) ||
            message.startsWith(QLatin1String("no such column")) ||
            message.contains(QLatin1String("has no column named")))
            kind = Kind::WrongSchema;
        break;
    default:
        break;
    }
    throw StoreError(kind, path, message);
}

} // namespace korv::store
