/*
 * Geometry rules for shrinking a window to its screen: one scale factor, fonts and rectangles
 * scaled by it, a frame kept on the screen, and the frame margins assumed before the window system
 * reports the real ones.
 */
#include "FitRules.h"

#include <QtMath>

#include <algorithm>

namespace korv::ui {

double fitFactor(QSize design, QSize room)
{
    // A design with no area cannot be measured, so it is left at full size.
    if (design.width() <= 0 || design.height() <= 0)
        return 1;
    // Room is clamped to at least one pixel so the factor stays positive. For example, design
    // 800x600 in room 640x600 gives across 0.8, down 1.0, result 0.8.
    const double across = double(std::max(room.width(), 1)) / design.width();
    const double down = double(std::max(room.height(), 1)) / design.height();
    return std::min({1.0, across, down});
}

qreal fittedPointSize(qreal pointSize, double factor)
{
    // For example, 12pt at factor 0.5 gives max(9, 6) = 9, and 8pt stays 8.
    if (pointSize <= kSmallestFittedPointSize)
        return pointSize;
    return std::max(kSmallestFittedPointSize, pointSize * factor);
}

QRect scaledRect(const QRect& rect, double factor)
{
    // Both edges are rounded, not the width, so controls that met still meet.
    const int left = qFloor(rect.left() * factor);
    const int top = qFloor(rect.top() * factor);
    const int right = qFloor((rect.left() + rect.width()) * factor);
    const int bottom = qFloor((rect.top() + rect.height()) * factor);
    return {left, top, right - left, bottom - top};
}

QSize scaledSize(const QSize& size, double factor)
{
    return {qFloor(size.width() * factor), qFloor(size.height() * factor)};
}

QPoint keptInside(const QRect& frame, const QRect& area)
{
    // The left/top bound is applied last, so it wins for an oversized frame. For example, area
    // 0..1023 and a frame 1200 wide at x 100 give min(100, -176) = -176, then max(0, -176) = 0.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

QMargins expectedFrame(int titleBarHeight)
{
    constexpr int border = 4;
    return {border, titleBarHeight + border, border, border};
}

} // namespace korv::ui
