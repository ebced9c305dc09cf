#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3_stmt;

namespace korv::store {

// A prepared statement. Parameters are numbered from 1, result columns from 0.
// step() returns true while a row is available; the row's values stay valid only
// until the next step() or reset().
class Statement
{
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    Statement& bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& bind(int index, const QString& value);
    Statement& bindBlob(int index, const QByteArray& value);
    Statement& bindNull(int index);

    bool step();
    // Runs a statement that returns no row.
    void run();
    // Makes the statement ready to run again; bindings are kept.
    void reset();

    bool isNull(int column) const;
    // Stored as a whole number, not as text, a real number or a blob.
    bool isInteger(int column) const;
    std::int64_t integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    friend class Database;
    Statement(sqlite3_stmt* handle, QString path);
    void check(int code) const;

    sqlite3_stmt* m_handle = nullptr;
    QString m_path;
};

} // namespace korv::store
