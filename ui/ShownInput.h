#pragma once

#include <QString>

namespace korv {

// An input box as the user saw it; the prompt is kept with its carriage returns.
struct ShownInput
{
    QString prompt;
    QString title;
    QString defaultText;
    bool masked;
};

} // namespace korv
