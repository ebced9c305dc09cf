#pragma once

namespace korv::store {

class Database;

// Creates the four tables of an empty question bank, in one transaction.
void createBankTables(Database& database);

// Throws StoreError(WrongSchema) unless the four tables of a question bank are there,
// so that a stray file is named as such before any window reads from it.
void requireBankTables(Database& database);

} // namespace korv::store
