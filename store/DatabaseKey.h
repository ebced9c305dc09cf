#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace korv::store {

// The raw 256-bit key every encrypted database of the suite is opened with.
//
// It is derived from the database password (a setting) once per process: a
// passphrase handed to SQLCipher would pay its full key derivation again for each
// file, and the grading tool opens one file per candidate. Every program derives
// the same key from the same password, so the files stay interchangeable.
class DatabaseKey
{
public:
    // Derives (memory-hard, tens of milliseconds) and caches per password for the
    // rest of the process.
    static const DatabaseKey& forPassword(const QString& password);

    // The form SQLCipher's "PRAGMA key" and sqlite3_key accept: x'<64 hex digits>'.
    QByteArray pragmaLiteral() const;
    // The key that pragmaLiteral() wrote, for a helper process handed the key rather
    // than the password; nothing when the text is not such a literal.
    static std::optional<DatabaseKey> fromPragmaLiteral(const QByteArray& literal);

    bool operator==(const DatabaseKey&) const = default;

private:
    static DatabaseKey derive(const QString& password);

    std::array<unsigned char, 32> m_bytes{};
};

} // namespace korv::store
