#pragma once

#include <QString>

namespace korv::transfer {

// One message a transfer gives, for a box in the editor or a line in a terminal.
struct TransferMessage
{
    enum class Kind
    {
        Plain,
        Critical
    };

    QString text;
    QString title;
    Kind kind = Kind::Plain;

    bool operator==(const TransferMessage&) const = default;
};

} // namespace korv::transfer
