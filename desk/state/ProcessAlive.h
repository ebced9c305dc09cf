#pragma once

#include <cstdint>

namespace korv {

// Whether a process with this id still runs. A process that has ended and been
// reaped answers false.
bool processAlive(std::int64_t pid);

} // namespace korv
