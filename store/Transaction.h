#pragma once

namespace korv::store {

class Database;

// All of a multi-row change or none of it: rolls back unless commit() was reached.
// Inside another transaction it nests as a savepoint, so a function that changes
// several rows can be part of a larger change.
class Transaction
{
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Database& m_database;
    bool m_nested = false;
    bool m_open = true;
};

} // namespace korv::store
