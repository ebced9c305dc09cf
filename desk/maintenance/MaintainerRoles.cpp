#include "desk/maintenance/MaintainerRoles.h"

using namespace Qt::Literals::StringLiterals;

namespace korv {

MaintainerRights rightsFor(const QString& faculty)
{
    if (faculty == u"一般用户"_s)
        return {false, false};
    if (faculty == u"操作员"_s)
        return {true, false};
    return {true, true};
}

} // namespace korv
