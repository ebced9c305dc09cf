#pragma once

#include "store/Statement.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

struct sqlite3;

namespace korv::store {

class DatabaseKey;

// One open database file: owns the connection and closes it when it goes.
//
// Encrypted files (the question bank, the candidates' result files) are opened
// with the suite's DatabaseKey; the grading tool's summary is a plain SQLite file.
// Every failure arrives as a StoreError with a kind a window can explain.
class Database
{
public:
    // Opens a file that must already exist. Nothing is created at the path.
    static Database openEncrypted(const QString& path, const DatabaseKey& key);
    static Database openPlain(const QString& path);
    // Creates a new, empty file; refuses with Kind::AlreadyExists when one is there.
    static Database createEncrypted(const QString& path, const DatabaseKey& key);
    static Database createPlain(const QString& path);
    // A file from a source that is not trusted (anyone may write into the shared
    // result folder): read-only and immutable, so no rollback journal, WAL or lock
    // file beside it is read, made or removed, with the engine's limits tightened.
    // Open it only where a crash of the engine costs nothing but this file.
    static Database openUntrusted(const QString& path, const DatabaseKey& key);

    // Starts the engine and its cipher for `key` without opening a file, so the first
    // real opening does not pay for it; for a worker thread while a program starts.
    static void prepareEngine(const DatabaseKey& key);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    QString path() const { return m_path; }

    // For statements without parameters and without rows (DDL, PRAGMA, BEGIN).
    void execute(std::string_view sql);
    // Parameters are bound, never pasted into the text.
    Statement prepare(std::string_view sql);
    bool hasTable(std::string_view name);
    // A table with rows of its own: not a view, a virtual table or a schema entry
    // that only claims to be a table.
    bool hasOrdinaryTable(std::string_view name);
    // The columns of `table`, in order. The table name goes into the statement's text, so
    // it must be one of ours, never one read from outside.
    QStringList columnNames(std::string_view table);
    bool inTransaction() const;
    // The file this connection writes is no longer the one at path(): renamed or
    // deleted since it was opened. Always false where the system cannot tell.
    bool fileMoved();
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Every statement from now on is interrupted (a StoreError) once `ms` have passed.
    void limitTime(int ms);

private:
    enum class Existing
    {
        Required,
        Refused,
        Untrusted // required, and opened as openUntrusted says
    };
    Database(sqlite3* handle, QString path);
    static Database open(const QString& path, const DatabaseKey* key, Existing existing);
    void verifyReadable(const DatabaseKey* key);

    sqlite3* m_handle = nullptr;
    QString m_path;
    // Behind a pointer: the engine keeps its address while the Database moves.
    std::unique_ptr<QDeadlineTimer> m_deadline;
};

} // namespace korv::store
