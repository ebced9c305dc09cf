#pragma once

class QApplication;
class QWidget;

namespace korv::ui {

// From now on every window of the application, message boxes and dialogs included, fits
// the free area of its screen whenever it is shown and whenever it changes its own
// size: a layout that does not fit is shrunk as a whole, places, sizes and text alike
// (text never below the smallest readable size), and the frame is moved inside the free
// area. Windows laid out for a large screen thus stay whole on a small screen or at a
// high display scaling. Calling it again changes nothing.
void fitWindowsToScreen(QApplication& app);

// Keeps the window filling the free area of its screen, its frame and title bar
// included, at a fixed size and place the user cannot change; what its layout holds is
// shrunk to that area when it is larger.
void keepCoveringScreen(QWidget* window);

} // namespace korv::ui
