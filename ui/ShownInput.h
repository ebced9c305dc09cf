#pragma once

#include <QPoint>
#include <QString>

#include <optional>

namespace korv::ui {

// An input box as the user saw it; the prompt is kept with its carriage returns.
struct ShownInput
{
    QString prompt;
    QString title;
    QString defaultText;
    bool masked;
    std::optional<QPoint> topLeft; // on the screen; none: placed by the toolkit
};

} // namespace korv::ui
