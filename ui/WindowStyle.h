#pragma once

class QWidget;

namespace korv {

// A title bar without system menu, minimise, maximise or close box, so candidates
// cannot put an exam window aside. Returns whether the flags had to change; unchanged
// flags are left alone, since setting them hides the window for a moment.
bool applyFixedWindowStyle(QWidget* window);

} // namespace korv
