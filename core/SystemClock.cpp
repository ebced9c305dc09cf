#include "SystemClock.h"

namespace korv {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace korv
