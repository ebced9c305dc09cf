/*
 * Asks one-line questions, passing each through a shared answer queue before any dialog. record
 * notes what would be shown, and when it yields an answer, that answer is returned and no dialog
 * opens; otherwise a modal QInputDialog asks. The remaining functions forward the test hooks to
 * the same static queue, so its answers, shown list and unanswered count belong to the whole
 * process.
 */
#include "InputBox.h"

#include "ui/AnswerQueue.h"
#include "ui/CrText.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace korv::ui {

namespace {

AnswerQueue<std::optional<QString>, ShownInput>& answers()
{
    static AnswerQueue<std::optional<QString>, ShownInput> queue;
    return queue;
}

} // namespace

std::optional<QString> InputBox::ask(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& defaultText, bool masked,
                                     std::optional<QPoint> topLeft)
{
    // The resolved title is what gets recorded, so tests see the program's name for an empty
    // title.
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;
    // defaultText goes in as the answer a test-mode box with nothing queued takes.
    if (const auto answer = answers().record({prompt, shownTitle, defaultText, masked, topLeft},
                                             defaultText, prompt))
        return *answer;

    QInputDialog dialog(parent);
    dialog.setWindowTitle(shownTitle);
    dialog.setLabelText(crToLineBreaks(prompt));
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (topLeft)
        dialog.move(*topLeft);
    // Cancel, Escape or closing the window all give nullopt, which stays distinct from an accepted
    // empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void InputBox::queueAnswer(std::optional<QString> answer)
{
    answers().enqueue(std::move(answer));
}

qsizetype InputBox::queuedAnswerCount()
{
    return answers().queuedCount();
}

void InputBox::setTestMode(bool on)
{
    answers().setTestMode(on);
}

int InputBox::unansweredCount()
{
    return answers().unansweredCount();
}

QList<ShownInput> InputBox::shown()
{
    return answers().shown();
}

void InputBox::clearShown()
{
    answers().clearShown();
}

} // namespace korv::ui
