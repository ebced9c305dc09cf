#include "Clock.h"

namespace korv::core {

// Out of line so the vtable has one home.
Clock::~Clock() = default;

} // namespace korv::core
