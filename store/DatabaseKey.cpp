#include "DatabaseKey.h"

#include <sodium.h>

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace korv::store {

namespace {

// Not a secret: it only keeps this suite's keys apart from other uses of the same
// password. It must never change, or no existing file opens any more.
constexpr unsigned char kSalt[crypto_pwhash_SALTBYTES] = {'k', 'o', 'r', 'v', 'a', 'n', 'e', '.',
                                                          'm', 'd', 'b', '/', 'k', 'e', 'y', '1'};

} // namespace

DatabaseKey DatabaseKey::derive(const QString& password)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    const QByteArray utf8 = password.toUtf8();
    DatabaseKey key;
    // Interactive limits: the password is short, so the cost mostly guards against
    // a casual dictionary, while start-up must stay quick on old lab PCs.
    if (crypto_pwhash(key.m_bytes.data(), key.m_bytes.size(), utf8.constData(),
                      static_cast<unsigned long long>(utf8.size()), kSalt,
                      crypto_pwhash_OPSLIMIT_MIN, 8u * 1024u * 1024u,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while deriving the database key");
    return key;
}

const DatabaseKey& DatabaseKey::forPassword(const QString& password)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const DatabaseKey>> cache;
    const QMutexLocker lock(&mutex);
    auto it = cache.find(password);
    if (it == cache.end())
        it = cache.insert(password, std::make_shared<const DatabaseKey>(derive(password)));
    return **it;
}

QByteArray DatabaseKey::pragmaLiteral() const
{
    const QByteArray hex =
        QByteArray::fromRawData(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size())
            .toHex();
    return "x'" + hex + "'";
}

std::optional<DatabaseKey> DatabaseKey::fromPragmaLiteral(const QByteArray& literal)
{
    DatabaseKey key;
    const qsizetype digits = 2 * static_cast<qsizetype>(key.m_bytes.size());
    if (literal.size() != digits + 3 || !literal.startsWith("x'") || !literal.endsWith('\''))
        return std::nullopt;
    const QByteArray hex = literal.mid(2, digits);
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.m_bytes.begin());
    return key;
}

} // namespace korv::store
