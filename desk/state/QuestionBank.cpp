/*
 * Opens an encrypted bank, requires its tables, counts the questions of each type and reads the
 * settings row, turning every store failure into a BankOpenError that names the file. openBank
 * builds the whole result before any DeskState is touched, and takeOpenedBank then copies the
 * counts, settings and jgml into the state, so openQuestionBank leaves the state as it was
 * whenever opening throws.
 */
#include "QuestionBank.h"

#include "core/ReadPaperSettings.h"
#include "desk/state/BankOpenError.h"
#include "desk/state/DeskState.h"
#include "store/BankSchema.h"
#include "store/PaperFit.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "store/StoreError.h"

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Question QuestionBank::questionAt(int position)
{
    // Asks the table for a single row at this position; an empty list means the position lies past
    // the listing.
    const QList<Question> rows = questionsAt(m_database, position, 1);
    if (rows.isEmpty())
        throw StoreError(StoreError::Kind::WrongSchema, path(),
                         u"no question at position %1"_s.arg(position));
    return rows.first();
}

OpenedBank openBank(const QString& path, const DatabaseKey& key)
{
    try {
        Database database = Database::openEncrypted(path, key);
        requireBankTables(database);
        const std::array<int, 4> bankCount = countQuestionsPerType(database);
        const std::optional<SettingsRecord> record = readSettingsRecord(database);
        if (!record)
            throw BankOpenError(path, missingSettingsRecordText());
        PaperSettings settings;
        if (const std::optional<QString> problem = readPaperSettings(*record, settings))
            throw BankOpenError(path, *problem);
        // A settings row without jgml gives an empty string here.
        return {QuestionBank(std::move(database)), bankCount, settings,
                record->jgml.value_or(QString())};
    } catch (const StoreError& error) {
        // A StoreError from any step above, including opening, the table check and the count,
        // becomes a BankOpenError carrying the store's cause.
        throw BankOpenError(path, error.cause());
    }
}

QuestionBank takeOpenedBank(OpenedBank opened, DeskState& state)
{
    state.bankCount = opened.bankCount;
    state.paperSettings = opened.paperSettings;
    state.jgml = opened.jgml;
    return std::move(opened.bank);
}

QuestionBank openQuestionBank(const QString& path, const DatabaseKey& key, DeskState& state)
{
    return takeOpenedBank(openBank(path, key), state);
}

} // namespace korv::desk
