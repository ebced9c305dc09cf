#pragma once

#include <QString>

namespace korv::store {

// Maintainer passwords are stored only as Argon2id hash strings. Hashing needs tens
// of megabytes; without them it fails with a StoreError like any other store failure.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
// Tells a hash written by hashPassword from a password a bank made elsewhere
// holds in the clear.
bool isPasswordHash(const QString& stored);

} // namespace korv::store
