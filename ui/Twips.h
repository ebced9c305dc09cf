#pragma once

#include <QRect>
#include <QSize>

namespace korv::ui {

// Window layouts are given in twips, 15 to the pixel at 96 dpi.
int twips(int t);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

} // namespace korv::ui
