#pragma once

#include <QtGlobal>

namespace korv::core {

// Whether an attempt that has used `usedSeconds` of its paper's `limitSeconds` is past
// its time, as the desk's clock shows it: counted down, once no time is left; counted
// up, only once the limit itself has gone by. The invigilator's view judges the same
// way, so it never calls overtime what the candidate's screen does not.
bool isOverTime(qint64 usedSeconds, qint64 limitSeconds, bool countUp);

} // namespace korv::core
