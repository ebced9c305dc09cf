#include "CountText.h"

using namespace Qt::Literals::StringLiterals;

namespace korv {

QString twoCharacterCount(int count)
{
    return QString(u"0 "_s + QString::number(count)).right(2);
}

} // namespace korv
