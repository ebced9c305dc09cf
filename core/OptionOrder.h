#pragma once

#include "store/QuestionType.h"

#include <QString>

#include <array>
#include <cstdint>

namespace korv::core {

// An option order says which of the bank's options stands at each place on the
// candidate's screen, as the bank's letters: "CADB" shows the bank's C as A, its A as
// B, and so on. The empty order is the bank's own. The candidate sees and answers in
// the order of the slot; whatever is stored, scored or written keeps the bank's
// letters, so these functions are the only way between the two.

// The options a question offers: those before its first empty one, at most the places
// of its type. A paper never shows more of a question than these.
int offeredOptions(store::QuestionType type, const std::array<QString, 5>& select);

// Whether `order` can be the order of a question of `type`: empty, or every letter of
// the type's places once.
bool fitsQuestionType(const QString& order, store::QuestionType type);

// The option texts as the places show them.
std::array<QString, 5> shownOptions(const QString& order, const std::array<QString, 5>& select);

// The answer code as stored for a code of ticked places: place p's bit becomes the bit of
// the bank option at place p. Bits past the order are kept as they are.
std::uint8_t bankCode(const QString& order, std::uint8_t shownCode);
// The other way: the places a stored code ticks.
std::uint8_t shownCode(const QString& order, std::uint8_t bankCode);

// A choice key as the candidate reads it: each of its letters renamed to the place the
// option stands at, in alphabetical order as keys are written. A key with anything
// but the order's letters (and outer blanks) is shown as it is.
QString shownKey(const QString& order, const QString& key);

} // namespace korv::core
