/*
 * Hashes and checks maintainer passwords in libsodium's encoded hash string, which carries its own
 * random salt and cost limits, so verifying needs only the stored string.
 */
#include "PasswordHash.h"

#include "StoreError.h"

#include <sodium.h>

namespace korv::store {

namespace {

void initialiseSodium()
{
    // sodium_init may run any number of times; only a negative result means the library could not
    // start.
    if (sodium_init() < 0)
        throw StoreError(StoreError::Kind::Engine, QString(),
                         QStringLiteral("libsodium cannot be initialised"));
}

} // namespace

QString hashPassword(const QString& password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw StoreError(StoreError::Kind::OutOfMemory, QString(),
                         QStringLiteral("out of memory while hashing a password"));
    // The encoded hash is ASCII, NUL-terminated within crypto_pwhash_STRBYTES, so Latin-1 reads it
    // unchanged.
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    initialiseSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // A wrong password and a malformed stored string both give false.
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

} // namespace korv::store
