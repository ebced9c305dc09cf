/*
 * Placement helpers: one offsets a window by a quarter of its screen, one shows, raises and
 * activates it, and one nests a centred design area in a grid and hands the window to the
 * screen-covering fit.
 */
#include "Placement.h"

#include "ScreenFit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korv::ui {

void placeAtScreenQuarter(QWidget* window)
{
    // Before the window has a screen, the primary one is used. For example, 1920x1080 at the
    // origin puts the corner at (480, 270).
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.left() + area.width() / 4, area.top() + area.height() / 4);
}

void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* coverScreenAroundDesignArea(QWidget* window)
{
    auto* area = new QWidget;
    // The grid is installed on the window itself, so the window must not already have a layout.
    auto* layout = new QGridLayout(window);
    layout->addWidget(area, 0, 0, Qt::AlignCenter);
    // Sized before the first showing, so the controls are laid out for the screen.
    keepCoveringScreen(window);
    return area;
}

} // namespace korv::ui
