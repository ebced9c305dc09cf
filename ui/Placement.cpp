#include "Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korv {

void placeAtScreenQuarter(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.left() + area.width() / 4, area.top() + area.height() / 4);
}

} // namespace korv
