/*
 * Locates histogram bars in a rendered image by exact colour. Columns are scanned left to right,
 * and each column's topmost and bottommost pixel of the bar colour give its extent. A column
 * touching the previous bar joins it; one after a gap starts a new bar. Columns with bar colour at
 * x = 5 and 6 and again at x = 8 therefore give two rectangles.
 */
#pragma once

#include "tally/ScoreHistogram.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace korv::test {

// Each bar as the block of columns holding the bar colour, with its rows.
inline QList<QRect> findBars(const QImage& image)
{
    const QRgb bar = tally::ScoreHistogram::barColour().rgb();
    QList<QRect> bars;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            // Only an exact colour match counts, so blended edge pixels fall outside a bar.
            if (image.pixel(x, y) == bar) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            continue;
        // right() is the last column inside the rectangle, so x - 1 means directly adjacent.
        // united takes the bounding box, so a bar's rows run from its highest top to its lowest
        // bottom.
        if (!bars.isEmpty() && bars.last().right() == x - 1)
            bars.last() = bars.last().united(QRect(x, top, 1, bottom - top + 1));
        else
            bars.append(QRect(x, top, 1, bottom - top + 1));
    }
    return bars;
}

} // namespace korv::test
