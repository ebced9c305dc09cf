/*
 * Reorders a composed paper using draws from the caller's std::mt19937_64. shuffleWithinTypes
 * permutes whole slots inside each type block, and shuffleOptions writes a letter order for each
 * choice slot. Both first check the type counts against the paper, then share one Fisher–Yates
 * loop whose indices come from boundedDraw, so the outcome depends only on the generator state and
 * the order of the calls.
 */
#include "PaperShuffle.h"

#include "core/AnswerRules.h"
#include "store/QuestionType.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace korv::store;
using namespace korv::core;

namespace korv::desk {

namespace {

// A draw in [0, bound) that is the same for the same generator state on every
// compiler, which std::uniform_int_distribution does not promise. The lowest
// 2^64 mod bound values are drawn again, as they would favour small results.
std::uint64_t boundedDraw(std::mt19937_64& random, std::uint64_t bound)
{
    // Unsigned wrap makes 0 - bound equal 2^64 - bound, whose remainder by bound equals 2^64 mod
    // bound. For example, bound 3 gives threshold 1, so only 0 is drawn again and the other 2^64 -
    // 1 values split evenly over 0, 1 and 2.
    const std::uint64_t threshold = (std::uint64_t{0} - bound) % bound;
    std::uint64_t value = 0;
    do
        value = random();
    while (value < threshold);
    return value % bound;
}

// Fisher–Yates over [first, first + count) of whatever `swap` exchanges.
template <typename Swap>
void shuffleRange(qsizetype first, qsizetype count, std::mt19937_64& random, Swap swap)
{
    // Walks down from the last index, swapping each with one drawn from [0, i]. A count of 0 or 1
    // draws nothing, so empty blocks and one-option slots leave the generator state unchanged.
    for (qsizetype i = count - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(boundedDraw(random, std::uint64_t(i) + 1));
        swap(first + i, first + j);
    }
}

// Every per-slot list must move together, or a question would end up with another slot's key,
// mark, answer, text or option order.
void swapSlots(CandidatePaper& paper, qsizetype a, qsizetype b)
{
    paper.slotLocator.swapItemsAt(a, b);
    paper.slotKey.swapItemsAt(a, b);
    paper.slotMark.swapItemsAt(a, b);
    paper.slotAnswer.swapItemsAt(a, b);
    paper.slotText.swapItemsAt(a, b);
    paper.slotOptionOrder.swapItemsAt(a, b);
}

void requireFittingCounts(const CandidatePaper& paper, const std::array<int, 4>& perType)
{
    qsizetype total = 0;
    for (const int count : perType) {
        if (count < 0)
            throw std::invalid_argument("negative question count");
        total += count;
    }
    // Counts that sum to less than the paper pass this check; only the counted slots are shuffled.
    if (total > paper.size())
        throw std::invalid_argument("type counts do not match the paper");
}

} // namespace

void shuffleWithinTypes(CandidatePaper& paper, const std::array<int, 4>& perType,
                        std::mt19937_64& random)
{
    requireFittingCounts(paper, perType);
    qsizetype first = 0;
    for (const int count : perType) {
        shuffleRange(first, count, random,
                     [&paper](qsizetype a, qsizetype b) { swapSlots(paper, a, b); });
        first += count;
    }
}

void shuffleOptions(CandidatePaper& paper, const std::array<int, 4>& perType,
                    const QList<int>& offered, std::mt19937_64& random)
{
    requireFittingCounts(paper, perType);
    if (offered.size() != paper.size())
        throw std::invalid_argument("offered options do not match the paper");
    for (qsizetype slot = 0; slot < paper.size(); ++slot) {
        const int places = optionPlaces(questionTypeOf(int(slot) + 1, perType));
        if (places == 0)
            continue;
        QString order;
        for (int option = 0; option < places; ++option)
            order += QChar(u'A' + option);
        // Clamps offered to [0, places] so the shuffled prefix stays inside the order string. With
        // places 4 and offered 3, only A to C are permuted and D stays last.
        const int shuffled = std::clamp(offered[slot], 0, places);
        shuffleRange(0, shuffled, random,
                     [&order](qsizetype a, qsizetype b) { std::swap(order[a], order[b]); });
        paper.slotOptionOrder[slot] = order;
    }
}

} // namespace korv::desk
