#include "Clock.h"

namespace korv {

// Out of line so the vtable has one home.
Clock::~Clock() = default;

} // namespace korv
