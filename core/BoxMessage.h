#pragma once

#include <QString>

namespace korv::core {

// What a program has to tell, as data: the text and title of a message box (or a line
// in a terminal) and how grave it is. The use cases give these, and the windows or the
// command line decide how to show them.
struct BoxMessage
{
    enum class Kind
    {
        Plain,
        Warning,
        Critical
    };

    QString text; // line breaks as carriage returns
    QString title;
    Kind kind = Kind::Plain;

    bool operator==(const BoxMessage&) const = default;
};

} // namespace korv::core
