#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korv::init {

// The value of the number a box's text starts with: leading blanks skipped, then the
// longest decimal prefix (sign, digits, fraction, exponent). A text without one is 0,
// so "12 套" is 12 and "abc" is 0. Full-width digits read as digits: "３０" is 30.
// korvinit's boxes are read this way because teachers type units and notes after the
// number ("30 分钟", "12 套") and the settings tool they know took the number in front;
// what would be stored is what its checks judge, so a text that stores 0 is refused as
// empty.
double leadingNumber(const QString& typed);

// The leading number as the desk stores it, a 16-bit whole number rounded as the
// database rounds; nothing when it falls outside 0 ... 32767, which would stop the
// desk at start-up.
std::optional<std::int16_t> storedNumber(const QString& text);

} // namespace korv::init
