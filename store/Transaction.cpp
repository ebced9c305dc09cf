#include "Transaction.h"

#include "Database.h"

namespace korv::store {

Transaction::Transaction(Database& database)
    : m_database(database), m_nested(database.inTransaction())
{
    // IMMEDIATE takes the write lock now, so a competing writer fails here rather
    // than half-way through the change.
    m_database.execute(m_nested ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        if (m_nested) {
            m_database.execute("ROLLBACK TO nested");
            m_database.execute("RELEASE nested");
        } else {
            m_database.execute("ROLLBACK");
        }
    } catch (...) {
        // The engine rolls back by itself when the connection closes.
    }
}

void Transaction::commit()
{
    m_database.execute(m_nested ? "RELEASE nested" : "COMMIT");
    m_open = false;
}

} // namespace korv::store
