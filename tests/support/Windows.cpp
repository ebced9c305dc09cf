/*
 * Finds windows by objectName and drives their widgets the way a user would. Each lookup first
 * runs pending deferred deletions, so windows already closed with deleteLater are not counted.
 * click and type warn and return when the widget is missing, so the test fails on its next check
 * rather than crashing.
 */
#include "Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace korv::test {

QWidget* shown(const QString& name)
{
    // Windows closed by an earlier step may still exist until their deferred deletion runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name) {
            // A second visible window of the same name gives null, so a duplicate fails the lookup
            // instead of one being picked at random.
            if (found)
                return nullptr;
            found = window;
        }
    }
    return found;
}

QStringList shownWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    // Unnamed windows, such as stray helpers, are left out of the list.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->objectName().isEmpty())
            names << window->objectName();
    return names;
}

void click(QWidget* window, const QString& name)
{
    auto* button = child<QAbstractButton>(window, name);
    // For a narrow button the click point is half its width: an 8-pixel box is clicked at x = 4, a
    // wide one at x = 10, always halfway down.
    if (!button) {
        qWarning() << "nothing to click:" << name;
        return;
    }
    // Near the left edge: a check box or option button reacts only on its
    // indicator and text, not across the whole width it is given.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(10, button->width() / 2), button->height() / 2));
}

void type(QWidget* window, const QString& name, const QString& text)
{
    auto* edit = child<QLineEdit>(window, name);
    if (!edit) {
        qWarning() << "nowhere to type:" << name;
        return;
    }
    // Clearing first makes this a replacement: "ab" typed over "xyz" leaves "ab".
    edit->clear();
    edit->insert(text);
}

} // namespace korv::test
