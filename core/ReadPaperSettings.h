#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korv {

struct PaperSettings;
struct SettingsRecord;

// The question window opens on the paper's first question, a single-choice one, so a
// paper cannot do without one.
inline constexpr std::int16_t kLeastSingleChoice = 1;

// Copies the settings row into the desk's 16-bit settings. Every count, mark and
// the minutes must have a value in 0 ... 32767, SCNo at least kLeastSingleChoice;
// otherwise the result is the problem, in words for the teacher, and `settings` is
// left as it was.
std::optional<QString> readPaperSettings(const SettingsRecord& record, PaperSettings& settings);

// Why the desk cannot go on when table paper holds no settings row.
QString missingSettingsRecordText();

} // namespace korv
