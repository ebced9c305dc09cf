#pragma once

#include "bank/BankContent.h"

#include <QString>

#include <array>

namespace korv {
class DatabaseKey;
}

namespace korv::test {

// The key every encrypted file of the suite gets with the default password.
const DatabaseKey& suiteKey();

// Generated bank content with perType[t] questions of type t + 1 (0 allowed).
BankContent bankWith(std::array<int, 4> perType);

// Writes `content` as a new bank at folder/korvane.mdb and returns the path.
QString writeBank(const QString& folder, const BankContent& content);

} // namespace korv::test
