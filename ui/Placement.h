#pragma once

class QWidget;

namespace korv::ui {

// Puts the window's top-left corner a quarter of the screen in from the left and
// from the top, where the desk's small windows are expected.
void placeAtScreenQuarter(QWidget* window);

// Shows the window in front with the keyboard's focus. A window shown again keeps the
// time it was last used, by which a window manager that guards focus leaves it behind
// the window the candidate clicked last, where Tab and Enter do not reach it.
void showInFront(QWidget* window);

// Makes the window, its frame and title bar included, fill the free area of its screen
// at a fixed size and place, and returns the area, centred in it, that holds its
// controls at their designed places.
QWidget* coverScreenAroundDesignArea(QWidget* window);

} // namespace korv::ui
