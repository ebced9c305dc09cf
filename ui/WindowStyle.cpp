#include "WindowStyle.h"

#include <QCloseEvent>
#include <QWidget>

namespace korv::ui {

bool applyFixedWindowStyle(QWidget* window)
{
    Q_ASSERT(window);
    const Qt::WindowFlags current = window->windowFlags();
    // Dialogs stay dialogs so they keep centring over their parent.
    const Qt::WindowFlags type = window->windowType() == Qt::Dialog ? Qt::Dialog : Qt::Window;
    // Qt drops a frameless hint once a title is asked for; keeping it here would make
    // every later call see a difference.
    const Qt::WindowFlags dropped = Qt::WindowType_Mask | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowContextHelpButtonHint |
                                    Qt::WindowFullscreenButtonHint | Qt::FramelessWindowHint;
    const Qt::WindowFlags wanted =
        (current & ~dropped) | type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (wanted == current)
        return false;
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(wanted);
    if (wasVisible)
        window->show();
    return true;
}

void ignoreWindowSystemClose(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
}

} // namespace korv::ui
