#pragma once

#include <QString>

#include <optional>

namespace korv {

class DatabaseKey;

// jgml of the question bank's settings row; empty when it has no value, nothing when
// the bank holds no settings row. Throws StoreError when the bank cannot be read.
std::optional<QString> readResultFolderSetting(const QString& bankPath, const DatabaseKey& key);

} // namespace korv
