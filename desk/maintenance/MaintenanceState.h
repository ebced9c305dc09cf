#pragma once

#include "desk/maintenance/MaintainerSignIn.h"

#include <array>

namespace korv::desk {

// What the maintenance windows share while the bank is maintained. One instance,
// owned by the maintenance session; the exam flow never sees it.
struct MaintenanceState
{
    SignedInMaintainer maintainer; // nobody while the name is empty
    // Questions per type, index typeIndex(), as the editor's additions and deletions
    // leave them. The exam flow counts the bank afresh when it begins.
    std::array<int, 4> bankCount{};
};

} // namespace korv::desk
