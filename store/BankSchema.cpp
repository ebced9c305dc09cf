#include "BankSchema.h"

#include "Database.h"
#include "SettingsFields.h"
#include "StoreError.h"
#include "Transaction.h"

namespace korv::store {

namespace {

std::string paperColumns()
{
    std::string columns;
    for (const SettingsField& field : kSettingsFields) {
        if (!columns.empty())
            columns += ", ";
        columns += field.column;
        columns += field.kind == SettingsField::Kind::Text ? " TEXT" : " INTEGER";
    }
    return columns;
}

} // namespace

void createBankTables(Database& database)
{
    Transaction transaction(database);
    database.execute("CREATE TABLE paper (" + paperColumns() + ")");
    // The listing order by subjectid is what addresses a question, so it is the key.
    database.execute("CREATE TABLE subjects (subjectid TEXT PRIMARY KEY, Section TEXT, "
                     "Content TEXT, SubjectKey TEXT, selectA TEXT, selectB TEXT, selectC TEXT, "
                     "selectD TEXT, selectE TEXT, Choosen INTEGER NOT NULL DEFAULT 0)");
    // Only the few flagged rows are in it, so clearing the flags of the last random
    // paper does not read the whole bank.
    database.execute("CREATE INDEX subjects_chosen ON subjects (subjectid) WHERE Choosen <> 0");
    // userid is renumbered after a deletion, so it carries no uniqueness constraint
    // that an update could trip over half-way.
    database.execute("CREATE TABLE UserEdit (userid INTEGER NOT NULL, UserName TEXT NOT NULL, "
                     "userpassword TEXT NOT NULL DEFAULT '', Faculty TEXT NOT NULL)");
    database.execute("CREATE INDEX UserEdit_userid ON UserEdit (userid)");
    database.execute("CREATE TABLE chunks (chunkid INTEGER PRIMARY KEY, size INTEGER NOT NULL, "
                     "name TEXT, data BLOB)");
    transaction.commit();
}

void requireBankTables(Database& database)
{
    for (const char* table : {"paper", "subjects", "UserEdit", "chunks"}) {
        if (!database.hasTable(table))
            throw StoreError(StoreError::Kind::WrongSchema, database.path(),
                             QStringLiteral("missing table ") + QLatin1String(table));
    }
}

} // namespace korv::store
