#include "Database.h"

#include "DatabaseKey.h"
#include "EngineFailure.h"
#include "StoreError.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace korv::store {

namespace {

constexpr int kBusyTimeoutMs = 3000;

// SQLCipher cannot tell a wrong key from a file that never was a database: both
// are pages of noise. The file's shape tells the two apart well enough.
StoreError::Kind unreadableKind(const QString& path, bool encrypted)
{
    QFile file(path);
    if (!encrypted || !file.open(QIODevice::ReadOnly))
        return StoreError::Kind::NotADatabase;
    const qint64 size = file.size();
    const bool plainSqlite = file.read(16) == QByteArray("SQLite format 3\0", 16);
    if (plainSqlite || size < 512 || size % 512 != 0)
        return StoreError::Kind::NotADatabase;
    return StoreError::Kind::WrongPassword;
}

// The path as a URI that opens the file read-only and immutable: the engine then
// takes no lock and never looks for a rollback journal or WAL beside it.
QByteArray untrustedUri(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
           "?mode=ro&immutable=1";
}

// A result file holds one small row; nothing in a genuine one comes near these.
void tightenLimits(sqlite3* handle)
{
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 100'000);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, 100'000);
    sqlite3_limit(handle, SQLITE_LIMIT_COLUMN, 100);
    sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, 50);
    sqlite3_limit(handle, SQLITE_LIMIT_COMPOUND_SELECT, 4);
    sqlite3_limit(handle, SQLITE_LIMIT_VDBE_OP, 50'000);
    sqlite3_limit(handle, SQLITE_LIMIT_FUNCTION_ARG, 8);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50);
    sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, 20);
    sqlite3_limit(handle, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
}

int pastDeadline(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

} // namespace

Database::Database(sqlite3* handle, QString path) : m_handle(handle), m_path(std::move(path)) {}

Database::Database(Database&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_deadline(std::move(other.m_deadline))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_deadline = std::move(other.m_deadline);
    }
    return *this;
}

Database::~Database()
{
    // close_v2 defers the close until the last statement is finalised.
    sqlite3_close_v2(m_handle);
}

Database Database::openEncrypted(const QString& path, const DatabaseKey& key)
{
    return open(path, &key, Existing::Required);
}

Database Database::openPlain(const QString& path)
{
    return open(path, nullptr, Existing::Required);
}

Database Database::createEncrypted(const QString& path, const DatabaseKey& key)
{
    return open(path, &key, Existing::Refused);
}

Database Database::createPlain(const QString& path)
{
    return open(path, nullptr, Existing::Refused);
}

Database Database::openUntrusted(const QString& path, const DatabaseKey& key)
{
    return open(path, &key, Existing::Untrusted);
}

Database Database::open(const QString& path, const DatabaseKey* key, Existing existing)
{
    using Kind = StoreError::Kind;
    const QFileInfo info(path);
    bool created = false;
    if (existing != Existing::Refused) {
        if (!info.isFile())
            throw StoreError(Kind::Missing, path, QStringLiteral("no such file"));
        // The engine would take an empty file for a new, empty database.
        if (info.size() == 0)
            throw StoreError(Kind::NotADatabase, path, QStringLiteral("empty file"));
    } else {
        if (info.exists())
            throw StoreError(Kind::AlreadyExists, path, QStringLiteral("file exists"));
        // Created exclusively, so a file that appears meanwhile is never overwritten.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw StoreError(QFileInfo::exists(path) ? Kind::AlreadyExists : Kind::Io, path,
                             file.errorString());
        created = true;
    }

    sqlite3* handle = nullptr;
    const bool untrusted = existing == Existing::Untrusted;
    const QByteArray nativePath = untrusted ? untrustedUri(path) : path.toUtf8();
    const int code = sqlite3_open_v2(
        nativePath.constData(), &handle,
        untrusted ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE, nullptr);
    Database database(handle, path);
    try {
        if (code != SQLITE_OK)
            throwEngineFailure(handle, code, path);
        if (untrusted)
            tightenLimits(handle);
        else
            sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        if (key) {
            const QByteArray literal = key->pragmaLiteral();
            const int keyed =
                sqlite3_key(handle, literal.constData(), static_cast<int>(literal.size()));
            if (keyed != SQLITE_OK)
                throwEngineFailure(handle, keyed, path);
        }
        database.verifyReadable(key);
    } catch (...) {
        if (created) {
            database = Database(nullptr, QString());
            QFile::remove(path);
        }
        throw;
    }
    return database;
}

void Database::prepareEngine(const DatabaseKey& key)
{
    // A keyed database in memory: the engine and its cipher provider start up as for a
    // file, and no file is read, so a bank that once crashed the engine stays untouched.
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        const QByteArray literal = key.pragmaLiteral();
        if (sqlite3_key(handle, literal.constData(), static_cast<int>(literal.size())) == SQLITE_OK)
            sqlite3_exec(handle, "CREATE TABLE engine (x); INSERT INTO engine VALUES (1);", nullptr,
                         nullptr, nullptr);
    }
    sqlite3_close(handle);
}

void Database::verifyReadable(const DatabaseKey* key)
{
    // The key is only tried when the first page is read.
    try {
        Statement probe = prepare("SELECT count(*) FROM sqlite_master");
        probe.step();
    } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::NotADatabase)
            throw;
        throw StoreError(unreadableKind(m_path, key != nullptr), m_path, error.detail());
    }
}

int Database::changes() const
{
    return sqlite3_changes(m_handle);
}

void Database::limitTime(int ms)
{
    m_deadline = std::make_unique<QDeadlineTimer>(ms);
    sqlite3_progress_handler(m_handle, 1000, pastDeadline, m_deadline.get());
}

void Database::execute(std::string_view sql)
{
    prepare(sql).run();
}

Statement Database::prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v2(m_handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        throwEngineFailure(m_handle, code, m_path);
    return Statement(statement, m_path);
}

bool Database::hasTable(std::string_view name)
{
    Statement query = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return query.step();
}

bool Database::hasOrdinaryTable(std::string_view name)
{
    Statement query = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                              "AND rootpage > 0 AND sql LIKE 'CREATE TABLE %'");
    query.bind(1, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return query.step();
}

QStringList Database::columnNames(std::string_view table)
{
    Statement query = prepare("PRAGMA table_info(" + std::string(table) + ")");
    QStringList names;
    while (query.step())
        names.append(query.text(1));
    return names;
}

bool Database::fileMoved()
{
    int moved = 0;
    return sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_handle) == 0;
}

} // namespace korv::store
