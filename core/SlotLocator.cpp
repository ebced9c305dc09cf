/*
 * Packs a slot's question type and position into one number, the type digit times 10000 plus the
 * position, and unpacks it.
 */
#include "SlotLocator.h"

using namespace korv::store;

namespace korv::core {

namespace {

constexpr std::int32_t kTypeFactor = 10000;

} // namespace

std::int32_t encodeSlotLocator(SlotLocation location)
{
    return typeDigit(location.type) * kTypeFactor + location.position;
}

std::optional<SlotLocation> decodeSlotLocator(std::int32_t locator)
{
    const std::int32_t digit = locator / kTypeFactor;
    const int position = static_cast<int>(locator % kTypeFactor);
    // Rejects 0 and exact multiples of 10000, such as 20000, as having no position.
    if (position < 1)
        return std::nullopt;
    for (const QuestionType type : kQuestionTypes) {
        if (typeDigit(type) == digit)
            return SlotLocation{type, position};
    }
    return std::nullopt;
}

} // namespace korv::core
