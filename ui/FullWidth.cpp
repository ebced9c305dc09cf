/*
 * Walks the string's UTF-16 units and shifts each full-width ASCII form back by one fixed offset.
 * The ideographic space becomes a plain space, and every other unit is left unchanged.
 */
#include "FullWidth.h"

namespace korv::ui {

namespace {

// U+FF01 ... U+FF5E mirror ASCII '!' ... '~' at this distance.
constexpr char16_t kFullWidthFirst = 0xFF01;
constexpr char16_t kFullWidthLast = 0xFF5E;
// For example, '３' U+FF13 minus this offset is '3' U+0033.
constexpr char16_t kFullWidthOffset = 0xFF01 - u'!';
constexpr char16_t kFullWidthBlank = 0x3000;

} // namespace

QString foldFullWidth(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= kFullWidthFirst && u <= kFullWidthLast)
            c = QChar(static_cast<char16_t>(u - kFullWidthOffset));
        else if (u == kFullWidthBlank)
            c = QChar(u' ');
    }
    return text;
}

} // namespace korv::ui
