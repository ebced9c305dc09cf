#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korv::store {
struct SettingsRecord;
} // namespace korv::store

namespace korv::core {

struct PaperSettings;

// Copies the settings row into the desk's 16-bit settings. Every count, mark and
// the minutes must have a value in the range SettingsFields.h declares for it;
// otherwise the result is the problem, in words for the teacher, and `settings` is
// left as it was.
std::optional<QString> readPaperSettings(const store::SettingsRecord& record,
                                         PaperSettings& settings);

// Why the desk cannot go on when table paper holds no settings row.
QString missingSettingsRecordText();

} // namespace korv::core
