#pragma once

#include <QString>

namespace korv::init {

// One message box of the check on 确定. A question (Yes/No) lets the check go on when
// answered Yes; any other problem, or No, puts the focus into `box` and stops it.
struct EntryProblem
{
    QString text;
    QString title;
    bool question = false;
    QString box; // objectName of the text box at fault

    bool operator==(const EntryProblem&) const = default;
};

} // namespace korv::init
