/*
 * Reads jgml from the encrypted bank's settings row. It tells a bank with no settings row
 * (nothing) apart from a row whose value is unset (empty).
 */
#include "ResultFolderSetting.h"

#include "store/Database.h"
#include "store/SettingsRecord.h"

namespace korv {

std::optional<QString> readResultFolderSetting(const QString& bankPath, const DatabaseKey& key)
{
    Database bank = Database::openEncrypted(bankPath, key);
    const std::optional<SettingsRecord> settings = readSettingsRecord(bank);
    if (!settings)
        return std::nullopt;
    return settings->jgml.value_or(QString());
}

} // namespace korv
