/*
 * Opens the bank with the key, checks its tables and steps through every row of four tables,
 * discarding the values, within a time limit. A StoreError is caught and yields false only once
 * the deadline has passed; an earlier StoreError, or a read that finishes, yields true. Exceptions
 * of other types propagate.
 */
#include "WholeBankRead.h"

#include "BankSchema.h"
#include "Database.h"
#include "StoreError.h"

#include <QDeadlineTimer>

namespace korv::store {

bool readWholeBankWithin(const QString& path, const DatabaseKey& key, int timeLimitMs)
{
    // The deadline starts before opening, so opening and checking the tables count against it,
    // while limitTime gets the same number of milliseconds counted from a later moment.
    const QDeadlineTimer deadline(timeLimitMs);
    try {
        Database bank = Database::openEncrypted(path, key);
        bank.limitTime(timeLimitMs);
        requireBankTables(bank);
        for (const char* sql : {"SELECT * FROM paper", "SELECT * FROM subjects",
                                "SELECT * FROM UserEdit", "SELECT * FROM chunks"}) {
            Statement rows = bank.prepare(sql);
            while (rows.step()) {
            }
        }
    } catch (const StoreError&) {
        return !deadline.hasExpired();
    }
    return true;
}

} // namespace korv::store
