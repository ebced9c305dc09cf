#pragma once

#include "ui/ShownMessage.h"

#include <QList>
#include <QMessageBox>

namespace korv::ui {

// Every message box of the suite. It answers keys as on Windows: Enter takes the
// default button (the first one unless told otherwise), Escape takes Cancel, No, or
// the only button. An empty title shows the program's name.
class MessageBox
{
public:
    // What Escape and a close from the window system (Alt+F4) do to a box.
    enum class Dismissal
    {
        Answers, // they answer as Escape does above
        Refused  // they do nothing: a button must be chosen, for a question where the
                 // answer Escape would give throws something away
    };

    static QMessageBox::StandardButton
    show(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
         Dismissal dismissal = Dismissal::Answers);

    static void information(QWidget* parent, const QString& text, const QString& title = {});
    static void warning(QWidget* parent, const QString& text, const QString& title = {});
    static void critical(QWidget* parent, const QString& text, const QString& title = {});

    // While answers are queued no box opens; each show() takes the next answer.
    static void queueAnswer(QMessageBox::StandardButton answer);
    static qsizetype queuedAnswerCount();
    // In test mode a box with nothing queued takes its default instead of blocking, and
    // is counted as unanswered, so a test can fail on a box it did not expect.
    static void setTestMode(bool on);
    static int unansweredCount();
    static QList<ShownMessage> shown();
    static void clearShown();
};

} // namespace korv::ui
