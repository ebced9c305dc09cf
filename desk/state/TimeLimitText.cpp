/*
 * Writes whole hours and leftover minutes as zero-padded two-digit fields, with the seconds always
 * zero.
 */
#include "TimeLimitText.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString timeLimitText(int minutes)
{
    return u"%1:%2:00"_s.arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace korv::desk
