/*
 * A Clock that reads the machine's current local date and time.
 */
#include "SystemClock.h"

namespace korv::core {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace korv::core
