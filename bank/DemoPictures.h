#pragma once

#include <QByteArray>
#include <QList>

namespace korv::bank {

// The picture files stored in the bank, each the complete bytes of one file, in row order.
// Row 5 (index 4) is a BMP used as the background of the maintainers' sign-in window;
// the last row is an ICO used as a window icon.
QList<QByteArray> demoPictures();

// The suite's window icon as an .ico file: the last demo picture, and "icon4.ico"
// beside the programs.
QByteArray suiteIcon();

} // namespace korv::bank
