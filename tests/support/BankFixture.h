#pragma once

#include "bank/BankContent.h"

#include <QString>
#include <QStringList>

#include <array>

namespace korv::store {
class DatabaseKey;
}

namespace korv::test {

// The key every encrypted file of the suite gets with the default password.
const store::DatabaseKey& suiteKey();

// Generated bank content with perType[t] questions of type t + 1 (0 allowed).
bank::BankContent bankWith(std::array<int, 4> perType);

// Writes `content` as a new bank at folder/korvane.mdb and returns the path.
QString writeBank(const QString& folder, const bank::BankContent& content);

// Statements that give a bank's settings table the shape of banks made before the
// shuffle settings existed, its rows kept. The engine has no DROP COLUMN.
QStringList paperTableOfOldBanks();
// The same for banks made when questions could be shuffled but options not yet.
QStringList paperTableBeforeOptionShuffle();

// Gives the bank a schema entry the database engine crashes on while loading it.
void forgeCrashingSchema(const QString& bankPath);

// Starts `program` offscreen, its bank-opening markers kept under `cacheFolder`, and
// waits for it to end. True when it crashed or ended with a non-zero code.
bool startDies(const QString& program, const QString& cacheFolder);

} // namespace korv::test
