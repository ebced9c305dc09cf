#pragma once

#include <QString>

namespace korv::core {

// "hh:mm:ss"; hours stay whole past 99 rather than wrap into a misleading time of day.
QString spanText(qint64 seconds);

} // namespace korv::core
