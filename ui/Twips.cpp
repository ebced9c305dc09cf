/*
 * Converts twip layout measures to whole pixels at a fixed 15 twips per pixel.
 */
#include "Twips.h"

namespace korv::ui {

namespace {
constexpr double twipsPerPixel = 15.0;
}

int twips(int t)
{
    return qRound(t / twipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Each field rounds on its own: left 7 and width 7 both give 0, though 14 twips gives 1.
    return {twips(left), twips(top), twips(width), twips(height)};
}

QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}

} // namespace korv::ui
