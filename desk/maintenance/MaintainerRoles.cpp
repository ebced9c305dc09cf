#include "desk/maintenance/MaintainerRoles.h"

#include "desk/state/DeskState.h"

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

bool maintainerSignedIn(const DeskState& state)
{
    // Sign-in always names the maintainer, and leaving clears the name.
    return !state.maintainerName.isEmpty();
}

MaintainerRights currentRights(const DeskState& state)
{
    return maintainerSignedIn(state) ? rightsFor(state.maintainerRole) : MaintainerRights{};
}

std::optional<QString> changeRefusal(const DeskState& state, BankChange change)
{
    if (!maintainerSignedIn(state))
        return u"没有已登录的用户，题库没有改动。请先登录！"_s;
    const MaintainerRights rights = currentRights(state);
    const QString who = u"当前用户%1（%2）"_s.arg(state.maintainerName, state.maintainerRole);
    switch (change) {
    case BankChange::Records:
        if (!rights.records)
            return who + u"没有修改题库的权限，题库没有改动！"_s;
        break;
    case BankChange::Users:
        if (!rights.users)
            return who + u"没有管理用户的权限，题库没有改动！"_s;
        break;
    case BankChange::OwnPassword:
        break;
    }
    return std::nullopt;
}

QString changeRefusalTitle()
{
    return u"权限不足"_s;
}

} // namespace korv
