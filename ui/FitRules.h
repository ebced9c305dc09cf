#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace korv::ui {

// Text is never made smaller than this to fit a window to its screen.
inline constexpr qreal kSmallestFittedPointSize = 9;

// By how much a layout `design` must shrink to fit `room`: 1 when it fits already, so a
// layout is never enlarged.
double fitFactor(QSize design, QSize room);

// A font of `pointSize` in a layout shrunk by `factor`: smaller with it, but never below
// the smallest readable size, and a font already below it is left as it is.
qreal fittedPointSize(qreal pointSize, double factor);

QRect scaledRect(const QRect& rect, double factor);
QSize scaledSize(const QSize& size, double factor);

// Where a window's frame goes to lie inside `area`: moved as little as it can be, and
// with its top left corner shown when it is larger than the area.
QPoint keptInside(const QRect& frame, const QRect& area);

// The frame the window system is expected to put around a window before it has: a
// title bar `titleBarHeight` high and thin borders.
QMargins expectedFrame(int titleBarHeight);

} // namespace korv::ui
