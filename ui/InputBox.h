#pragma once

#include "ui/ShownInput.h"

#include <QList>
#include <QPoint>

#include <optional>

class QWidget;

namespace korv::ui {

// A one-line question with OK and Cancel. An empty title shows the program's name;
// nullopt means the user cancelled.
class InputBox
{
public:
    static std::optional<QString> ask(QWidget* parent, const QString& prompt, const QString& title,
                                      const QString& defaultText = {}, bool masked = false,
                                      std::optional<QPoint> topLeft = std::nullopt);

    // The same test hooks as MessageBox; a box with nothing queued in test mode
    // takes its default text.
    static void queueAnswer(std::optional<QString> answer);
    static qsizetype queuedAnswerCount();
    static void setTestMode(bool on);
    static int unansweredCount();
    static QList<ShownInput> shown();
    static void clearShown();
};

} // namespace korv::ui
