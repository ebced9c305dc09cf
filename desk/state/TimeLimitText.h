#pragma once

#include <QString>

namespace korv::desk {

// The allotted time as "hh:mm:00". Up to 179 minutes this is the paper choice window's
// two-digit text; from 180 on the hours keep counting (245 gives "04:05:00") instead of
// pushing the minutes past 59, so every limit still reads as hours, minutes and seconds.
// minutes is never negative: the desk refuses such a setting at start-up.
QString timeLimitText(int minutes);

} // namespace korv::desk
