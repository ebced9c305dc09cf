#pragma once

#include "core/PaperSettings.h"
#include "store/Database.h"
#include "store/QuestionTable.h"

#include <array>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::desk {

struct DeskState;

// The question bank the desk keeps open for its whole run. Its windows reach the
// bank's tables only through this object.
class QuestionBank
{
public:
    explicit QuestionBank(store::Database database) : m_database(std::move(database)) {}

    store::Database& database() { return m_database; }
    QString path() const { return m_database.path(); }

    // The question at 1-based `position` of the listing in subjectid order. Throws
    // StoreError when the bank cannot be read or holds no such row.
    store::Question questionAt(int position);

private:
    store::Database m_database;
};

// The bank opened, with what the desk reads of it at once.
struct OpenedBank
{
    QuestionBank bank;
    std::array<int, 4> bankCount{}; // questions per type, index typeIndex()
    core::PaperSettings paperSettings;
    QString jgml;
};

// Opens the bank, counts the questions of each type and reads the settings row. Throws
// BankOpenError naming the file and the cause when the desk cannot run on it. Any
// thread may open it; the bank is then used by one thread at a time.
OpenedBank openBank(const QString& path, const store::DatabaseKey& key);

// Takes the counts and settings into `state` and returns the bank.
QuestionBank takeOpenedBank(OpenedBank opened, DeskState& state);

// Both: on failure state is unchanged.
QuestionBank openQuestionBank(const QString& path, const store::DatabaseKey& key, DeskState& state);

} // namespace korv::desk
