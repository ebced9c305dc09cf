#pragma once

namespace korv::bank {

// korvbank's exit codes.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // the command could not do its work; the reason is on stderr
inline constexpr int kMisused = 2; // the arguments were not a command korvbank knows
} // namespace korv::bank
