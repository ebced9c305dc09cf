/*
 * Owns one SQLite prepared statement handle and finalizes it on destruction or move assignment; a
 * moved-from Statement holds a null handle. The bind calls return the statement so they chain, and
 * each checks the engine's result code, throwing through throwEngineFailure with the handle's
 * connection and the stored path. step drives the rows, and the column readers read whichever row
 * the last step left current.
 */
#include "Statement.h"

#include "EngineFailure.h"

#include <sqlite3.h>

#include <utility>

namespace korv::store {

Statement::Statement(sqlite3_stmt* handle, QString path) : m_handle(handle), m_path(std::move(path))
{
}

Statement::Statement(Statement&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this guard a self-move would finalize the handle and then take it back from itself.
    if (this != &other) {
        // sqlite3_finalize accepts a null handle as a no-op, so a moved-from target needs no
        // check.
        sqlite3_finalize(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

Statement::~Statement()
{
    // A moved-from statement holds nullptr here, which finalize ignores.
    sqlite3_finalize(m_handle);
}

void Statement::check(int code) const
{
    if (code != SQLITE_OK)
        throwEngineFailure(sqlite3_db_handle(m_handle), code, m_path);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_handle, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns; the explicit byte length means no terminating zero is needed.
    check(sqlite3_bind_text(m_handle, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& value)
{
    // A zero-length blob must stay a blob, not turn into NULL.
    check(sqlite3_bind_blob(m_handle, index, value.isEmpty() ? "" : value.constData(),
                            static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_handle, index));
    return *this;
}

bool Statement::step()
{
    const int code = sqlite3_step(m_handle);
    if (code == SQLITE_ROW)
        return true;
    // Any code other than ROW or DONE is a failure and never returns normally.
    if (code == SQLITE_DONE)
        return false;
    // sqlite3_reset hands back the specific error of the failed step.
    throwEngineFailure(sqlite3_db_handle(m_handle), sqlite3_reset(m_handle), m_path);
}

void Statement::run()
{
    // Rows a statement might still produce are stepped past and dropped. The reset afterwards lets
    // the same statement run again with its bindings.
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    // The result code is ignored; a failed step has already thrown before any reset here.
    sqlite3_reset(m_handle);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(m_handle, column) == SQLITE_INTEGER;
}

std::int64_t Statement::integer(int column) const
{
    // A NULL value reads as 0, so callers that must tell NULL from 0 ask isNull first.
    return sqlite3_column_int64(m_handle, column);
}

QString Statement::text(int column) const
{
    // sqlite3_column_text is called before sqlite3_column_bytes so the byte count is that of the
    // UTF-8 text just returned. A NULL value gives a null pointer and 0 bytes, which reads as an
    // empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_handle, column));
}

QByteArray Statement::blob(int column) const
{
    // A NULL or zero-length blob gives a null pointer with 0 bytes, which becomes an empty
    // QByteArray.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_handle, column));
    return QByteArray(data, sqlite3_column_bytes(m_handle, column));
}

} // namespace korv::store
