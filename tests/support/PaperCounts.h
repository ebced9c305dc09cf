#pragma once

#include "core/PaperSettings.h"

namespace korv::test {

// A paper of these many questions of each type, single choice first; everything else
// as a settings row leaves it.
inline core::PaperSettings paperCounts(int singles, int multiples, int trueFalse, int fillIns)
{
    core::PaperSettings s;
    s.SCNo = static_cast<qint16>(singles);
    s.SMNo = static_cast<qint16>(multiples);
    s.SJNo = static_cast<qint16>(trueFalse);
    s.STNo = static_cast<qint16>(fillIns);
    return s;
}

} // namespace korv::test
