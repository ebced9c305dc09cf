#pragma once

#include <QString>

#include <stdexcept>

namespace korv::store {

// Every failure of the store is one of these, so that a window can say in Chinese
// what went wrong instead of showing the engine's English text.
class StoreError : public std::runtime_error
{
public:
    enum class Kind
    {
        Missing,       // no file at the path
        AlreadyExists, // a new database was asked for where a file already is
        WrongPassword, // shaped like an encrypted database, but the key does not open it
        NotADatabase,  // empty, too short, or a plain SQLite file where an encrypted one belongs
        WrongSchema,   // a database, but without the tables or fields this suite uses
        Io,            // the file system refused (permissions, locked)
        DiskFull,      // no room left on the disk for the change
        OutOfMemory,   // too little memory for the work, as hashing a password
        Engine,        // any other engine failure
    };

    StoreError(Kind kind, const QString& path, const QString& detail);

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    // The engine's own text, for developers; never shown as the message to a user.
    QString detail() const { return m_detail; }
    // A short Chinese phrase for the cause, to be put into a message box.
    QString cause() const;

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};

} // namespace korv::store
