#pragma once

#include "store/SuiteSettings.h"

#include <optional>

class QApplication;

namespace korv {

// What every program of the suite does first: its name becomes the default title of
// its message boxes, Qt's own texts (确定, 取消, 是, 否) are loaded in Chinese, and the
// interface font and locale are set. Returns the settings beside the program, or
// nothing when they cannot be read; the program then ends with a non-zero code.
std::optional<SuiteSettings> startProgram(QApplication& app, const QString& programName);

// The settings in programFolder. When its korv.ini cannot be read as settings, a message
// box titled with the program's name says why and nothing is returned: going on with
// the defaults would key every database with the default password.
std::optional<SuiteSettings> readSuiteSettings(const QString& programFolder);

} // namespace korv
