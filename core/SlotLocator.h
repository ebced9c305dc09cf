#pragma once

#include "store/QuestionType.h"

#include <cstdint>
#include <optional>

namespace korv::core {

// Where the question of a paper slot is in the bank: its type and its 1-based
// position among the bank's questions of that type.
struct SlotLocation
{
    store::QuestionType type;
    int position;

    bool operator==(const SlotLocation&) const = default;
};

// The paper and the attempt journal keep a location as one number, the type digit
// × 10000 + the position (20007: the 7th multiple-choice question); 0 is a slot not
// filled. Journals hold these numbers, so the form must not change.
std::int32_t encodeSlotLocator(SlotLocation location);
// Nothing for an unfilled slot or a number that is no locator.
std::optional<SlotLocation> decodeSlotLocator(std::int32_t locator);

} // namespace korv::core
