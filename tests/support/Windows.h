#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace korv::test {

// The one visible top-level window of that objectName, once windows a step left
// behind are gone; null when there is none or more than one.
QWidget* shown(const QString& name);
// The objectNames of every visible top-level window.
QStringList shownWindows();

template <typename T> T* child(QWidget* window, const QString& name)
{
    return window ? window->findChild<T*>(name) : nullptr;
}

// Clicks the button or check box `name` of `window` as the mouse would.
void click(QWidget* window, const QString& name);
// Replaces the text of line edit `name`: as an input method would deliver it,
// since key events carry only ASCII.
void type(QWidget* window, const QString& name, const QString& text);

} // namespace korv::test
