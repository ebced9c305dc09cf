#pragma once

class QApplication;

namespace korv::core {
class EarlySettings;
} // namespace korv::core

namespace korv::desk {

class EarlyBank;

// The exam desk as a program: settings, the bank, the first window and the event
// loop. Returns the program's exit code. Kept apart from main() so that the start-up
// benchmark runs exactly what a candidate's start runs. `settings` were read before
// `app` was made (EarlySettings::ofThisProgram), and `early` began opening the bank.
int runDeskProgram(QApplication& app, core::EarlySettings settings, EarlyBank early);

} // namespace korv::desk
