#include "EnterPressesButtons.h"

#include "ui/ApplicationFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace korv::ui {

namespace {

class EnterPressesButtons final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // With Ctrl, Alt or Shift held Enter means something else to the window.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!enter || held != Qt::NoModifier || !button || !button->hasFocus() ||
            !button->isEnabled())
            return false;
        // A key held down presses the button once, not at the keyboard's repeat rate.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void letEnterPressFocusedButtons(QApplication& app)
{
    installApplicationFilterOnce<EnterPressesButtons>(app, u"EnterPressesButtons"_s);
}

} // namespace korv::ui
