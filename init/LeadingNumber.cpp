#include "LeadingNumber.h"

#include "ui/FullWidth.h"

#include <cmath>
#include <limits>

using namespace korv::ui;

namespace korv::init {

namespace {

qsizetype skipDigits(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    return at;
}

} // namespace

double leadingNumber(const QString& typed)
{
    const QString text = foldFullWidth(typed);
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    qsizetype at = start;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const qsizetype integerStart = at;
    at = skipDigits(text, at);
    bool hasDigits = at > integerStart;
    if (at < text.size() && text[at] == u'.') {
        const qsizetype fractionEnd = skipDigits(text, at + 1);
        if (hasDigits || fractionEnd > at + 1) {
            hasDigits = true;
            at = fractionEnd;
        }
    }
    if (!hasDigits)
        return 0;
    // An exponent counts only when digits follow it: "5e" is 5.
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        qsizetype exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        const qsizetype exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            at = exponentEnd;
    }
    // Out of a double's range Qt gives infinity or 0, which is what is wanted here.
    return text.mid(start, at - start).toDouble();
}

std::optional<std::int16_t> storedNumber(const QString& text)
{
    // Halves go to the even neighbour, as the database engine rounds.
    const double whole = std::nearbyint(leadingNumber(text));
    if (!(whole >= 0 && whole <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

} // namespace korv::init
