/*
 * Formats seconds as zero-padded h:m:s. Negatives show as 00:00:00, and 90061 shows as 25:01:01.
 */
#include "SpanText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace korv::core {

QString spanText(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const QLatin1Char zero('0');
    return u"%1:%2:%3"_s.arg(seconds / 3600, 2, 10, zero)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

} // namespace korv::core
