/*
 * Prefixes the count with "0 " and keeps the rightmost two characters.
 */
#include "CountText.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString twoCharacterCount(int count)
{
    return QString(u"0 "_s + QString::number(count)).right(2);
}

} // namespace korv::desk
