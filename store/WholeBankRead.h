#pragma once

#include <QString>

namespace korv::store {

class DatabaseKey;

// Reads every row of the bank's tables, as the programs do when they open it. Meant
// for the reader process only: a bank whose schema crashes the database engine
// ends the process that reads it. False when reading ran past `timeLimitMs` (a
// table that loops or grows without end); a bank refused for an ordinary reason
// (wrong key, missing table) counts as read, since the program opening it then
// says so itself.
bool readWholeBankWithin(const QString& path, const DatabaseKey& key, int timeLimitMs);

} // namespace korv::store
