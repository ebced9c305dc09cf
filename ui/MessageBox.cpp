#include "MessageBox.h"

#include "ui/AnswerQueue.h"
#include "ui/CrText.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSpacerItem>

#include <bit>

namespace korv::ui {

namespace {

AnswerQueue<QMessageBox::StandardButton, ShownMessage>& answers()
{
    static AnswerQueue<QMessageBox::StandardButton, ShownMessage> queue;
    return queue;
}

// Windows puts OK, Yes, Abort and Retry before the buttons that back out, which is
// also the order of the bits, and makes the first button the default.
QMessageBox::StandardButton enterAnswer(QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // testFlag(NoButton) is false for any box with buttons.
    if (buttons.testFlag(defaultButton))
        return defaultButton;
    const auto bits = static_cast<unsigned>(buttons.toInt());
    return static_cast<QMessageBox::StandardButton>(1u << std::countr_zero(bits));
}

// Swallows Escape and the window system's close, so only a button ends the box.
class DismissalRefusal : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// The title bar's icon and close button, and the space around the title.
constexpr int kTitleBarControls = 96;

// Makes `box` at least as wide as its title needs: Qt sizes a box by its text alone,
// and the title bar then cuts a longer title short ("删除…提示").
void widenForTitle(QMessageBox& box)
{
    // Title bars set their caption in bold, commonly a little larger than the text.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int needed =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 11 / 10 + kTitleBarControls;
    // The box sizes itself to its layout, so the width goes in as an empty row of it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, const QString& text,
                                             const QString& title, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             Dismissal dismissal)
{
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;
    const QMessageBox::StandardButton enter = enterAnswer(buttons, defaultButton);
    if (const auto answer = answers().record({text, shownTitle, icon, buttons}, enter, text))
        return *answer;

    QMessageBox box(icon, shownTitle, crToLineBreaks(text), buttons, parent);
    // Windows message boxes never read markup, and exam texts may hold "<".
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(enter);
    widenForTitle(box);
    // Escape is left to Qt, whose choice (Cancel, else the only button, else No) is
    // already the Windows one.
    DismissalRefusal refusal;
    if (dismissal == Dismissal::Refused)
        box.installEventFilter(&refusal);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void MessageBox::information(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, text, title, QMessageBox::Information);
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, text, title, QMessageBox::Warning);
}

void MessageBox::critical(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, text, title, QMessageBox::Critical);
}

void MessageBox::queueAnswer(QMessageBox::StandardButton answer)
{
    answers().enqueue(answer);
}

qsizetype MessageBox::queuedAnswerCount()
{
    return answers().queuedCount();
}

void MessageBox::setTestMode(bool on)
{
    answers().setTestMode(on);
}

int MessageBox::unansweredCount()
{
    return answers().unansweredCount();
}

QList<ShownMessage> MessageBox::shown()
{
    return answers().shown();
}

void MessageBox::clearShown()
{
    answers().clearShown();
}

} // namespace korv::ui
