#include "TallyBank.h"

#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"

namespace korv {

TallyBank readTallyBank(const QString& bankPath, const DatabaseKey& key)
{
    Database bank = Database::openEncrypted(bankPath, key);
    TallyBank read;
    if (const std::optional<SettingsRecord> settings = readSettingsRecord(bank))
        read.jgml = settings->jgml.value_or(QString());
    read.questionTexts = questionContents(bank);
    return read;
}

} // namespace korv
