#pragma once

#include "desk/state/CandidatePaper.h"

#include <QList>

#include <array>
#include <cstdint>
#include <random>

namespace korv::desk {

// The shuffles of a paper, drawn once per attempt. Our own draws from std::mt19937_64
// (the standard's distributions differ between libraries), so the same generator state
// gives the same paper on every platform.

// Reorders the slots of each type block of `paper` (perType slots of each type, in
// slot order, index typeIndex()), every array of the slot together; the blocks keep
// their places. Throws std::invalid_argument when perType does not fit the paper.
void shuffleWithinTypes(CandidatePaper& paper, const std::array<int, 4>& perType,
                        std::mt19937_64& random);

// Gives each single- and multiple-choice slot an option order (OptionOrder.h) over its
// type's places: its first offered[slot] options in a drawn order, the rest after them
// as the bank has them, so an empty option never stands between two offered ones. The
// other slots keep the bank's order. Throws std::invalid_argument when perType or
// `offered` does not fit the paper.
void shuffleOptions(CandidatePaper& paper, const std::array<int, 4>& perType,
                    const QList<int>& offered, std::mt19937_64& random);

} // namespace korv::desk
