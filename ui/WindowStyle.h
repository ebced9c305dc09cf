#pragma once

class QCloseEvent;
class QWidget;

namespace korv::ui {

// A title bar without system menu, minimise, maximise or close box, so candidates
// cannot put an exam window aside. Returns whether the flags had to change; unchanged
// flags are left alone, since setting them hides the window for a moment.
bool applyFixedWindowStyle(QWidget* window);

// For such a window's closeEvent: a close from the window system (Alt+F4, the
// taskbar, a log-out) is refused, so the window is left only through its own
// buttons; the program's own closing at its end goes through.
void ignoreWindowSystemClose(QCloseEvent* event);

} // namespace korv::ui
