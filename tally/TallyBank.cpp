#include "TallyBank.h"

#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"

#include <cstdint>
#include <limits>

namespace korv {

TallyBank readTallyBank(const QString& bankPath, const DatabaseKey& key)
{
    Database bank = Database::openEncrypted(bankPath, key);
    TallyBank read;
    if (const std::optional<SettingsRecord> settings = readSettingsRecord(bank)) {
        read.jgml = settings->jgml.value_or(QString());
        if (settings->JSsj && *settings->JSsj >= 0 &&
            *settings->JSsj <= std::numeric_limits<std::int16_t>::max())
            read.minutes = int(*settings->JSsj);
        read.countUp = settings->ZFjs.value_or(false);
    }
    read.questionTexts = questionContents(bank);
    return read;
}

} // namespace korv
