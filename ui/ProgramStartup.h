#pragma once

#include "store/SuiteSettings.h"

class QApplication;

namespace korv {

// What every program of the suite does first: its name becomes the default title of
// its message boxes, Qt's own texts (确定, 取消, 是, 否) are loaded in Chinese, and the
// interface font and locale are set. Returns the settings beside the program.
SuiteSettings startProgram(QApplication& app, const QString& programName);

} // namespace korv
