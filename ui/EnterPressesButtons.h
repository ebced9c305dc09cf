#pragma once

class QApplication;

namespace korv::ui {

// Enter and the keypad's Enter press the focused push button in every window, as on
// Windows; Qt does that only in dialogs, so in the suite's plain windows a candidate
// working by keyboard found only Space pressing a button. Calling it again changes nothing.
void letEnterPressFocusedButtons(QApplication& app);

} // namespace korv::ui
