#pragma once

#include <QString>

namespace korv::core {

// The text without the blanks around it. Only the blank counts as padding: other
// white space a candidate typed is part of what was typed.
inline QString withoutOuterBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace korv::core
