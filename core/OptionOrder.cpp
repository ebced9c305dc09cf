/*
 * Converts between the bank's option letters and the places a shuffled order shows them at. An
 * order string lists a bank letter for each place. shownOptions, bankCode and shownCode map option
 * texts and answer-code bits through that order, and shownKey renames a key's letters, so the
 * screen and storage meet only here. An empty order leaves everything as it is.
 */
#include "OptionOrder.h"

#include <algorithm>

using namespace korv::store;

namespace korv::core {

namespace {

int bankOptionAt(const QString& order, qsizetype place)
{
    // The order's letters are uppercase, so 'C' gives bank option 2.
    return order[place].unicode() - u'A';
}

// Moves bit `from(place)` of `code` to bit `to(place)` for every place of the order;
// bits past the order stay where they are.
template <typename From, typename To>
std::uint8_t moveBits(const QString& order, std::uint8_t code, From from, To to)
{
    // Bits at or above the order's length are copied untouched: with a four-letter order the mask
    // is 15, so bit 4 passes through.
    const unsigned placesMask = (1u << order.size()) - 1;
    unsigned moved = code & ~placesMask;
    for (qsizetype place = 0; place < order.size(); ++place) {
        // For bankCode with order "CADB", shown code 1 (place A) sets bit 2, the bank's C.
        if (code & (1u << from(place)))
            moved |= 1u << to(place);
    }
    return static_cast<std::uint8_t>(moved);
}

// The option a key letter names, either case; -1 for anything else.
int optionOfKeyLetter(QChar letter)
{
    const char16_t c = letter.unicode();
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    return -1;
}

} // namespace

int offeredOptions(QuestionType type, const std::array<QString, 5>& select)
{
    int offered = 0;
    // Counting stops at the first empty text, so options after a gap are never offered.
    while (offered < optionPlaces(type) && !select[std::size_t(offered)].isEmpty())
        ++offered;
    return offered;
}

bool fitsQuestionType(const QString& order, QuestionType type)
{
    if (order.isEmpty())
        return true;
    if (order.size() != optionPlaces(type))
        return false;
    std::array<bool, 5> seen{};
    for (const QChar letter : order) {
        // Each letter must lie within the order's own range and appear only once, so "ABCA" fails
        // on its second A.
        const int option = letter.unicode() - u'A';
        if (option < 0 || option >= order.size() || seen[std::size_t(option)])
            return false;
        seen[std::size_t(option)] = true;
    }
    return true;
}

std::array<QString, 5> shownOptions(const QString& order, const std::array<QString, 5>& select)
{
    std::array<QString, 5> shown = select;
    for (qsizetype place = 0; place < order.size(); ++place)
        shown[std::size_t(place)] = select[std::size_t(bankOptionAt(order, place))];
    return shown;
}

std::uint8_t bankCode(const QString& order, std::uint8_t shownCode)
{
    const auto option = [&order](qsizetype place) { return bankOptionAt(order, place); };
    return moveBits(
        order, shownCode, [](qsizetype place) { return place; }, option);
}

std::uint8_t shownCode(const QString& order, std::uint8_t bankCode)
{
    const auto option = [&order](qsizetype place) { return bankOptionAt(order, place); };
    return moveBits(order, bankCode, option, [](qsizetype place) { return place; });
}

QString shownKey(const QString& order, const QString& key)
{
    const QString letters = key.trimmed();
    // With no order or a blank key, the key is returned unchanged, blanks and all.
    if (order.isEmpty() || letters.isEmpty())
        return key;
    QString shown;
    for (const QChar letter : letters) {
        const int option = optionOfKeyLetter(letter);
        if (option < 0 || option >= order.size())
            return key;
        // With order "CADB", key "AC" maps A to place B and C to place A, sorted to "AB".
        // Lowercase letters are read too, but the result is uppercase without outer blanks.
        shown += QChar(char16_t(u'A' + order.indexOf(QChar(u'A' + option))));
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace korv::core
