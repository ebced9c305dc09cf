/*
 * Decides overtime: counted down, reaching the limit counts; counted up, only passing it.
 */
#include "OverTime.h"

namespace korv::core {

bool isOverTime(qint64 usedSeconds, qint64 limitSeconds, bool countUp)
{
    return countUp ? usedSeconds > limitSeconds : usedSeconds >= limitSeconds;
}

} // namespace korv::core
