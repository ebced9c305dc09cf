#pragma once

class QApplication;

namespace korv {

class EarlySettings;

// The exam desk as a program: settings, the bank, the first window and the event
// loop. Returns the program's exit code. Kept apart from main() so that the start-up
// benchmark runs exactly what a candidate's start runs. `settings` were read before
// `app` was made (EarlySettings::ofThisProgram).
int runDeskProgram(QApplication& app, EarlySettings settings);

} // namespace korv
