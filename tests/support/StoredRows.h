#pragma once

#include "store/ResultTable.h"
#include "store/UserTable.h"

#include <QList>

#include <optional>

namespace korv::store {
class Database;
}

namespace korv::test {

// Every row of a result file's or the summary's 成绩 table in the order added, read
// here rather than by the programs, which read only a file's first row, checked.
QList<store::ResultRecord> storedResults(store::Database& database);
// The first of them; nothing when the table is empty.
std::optional<store::ResultRecord> firstStoredResult(store::Database& database);

// Every maintainer of a bank in the order the user lists show (by userid).
QList<store::UserRecord> storedUsers(store::Database& database);

} // namespace korv::test
