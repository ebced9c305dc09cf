/*
 * Maps maintainer roles to the texts the users table stores, and maps those texts to rights. It
 * also decides whether the maintainer signed in now may make a given kind of change, and builds
 * the refusal message shown when they may not.
 */
#include "desk/maintenance/MaintainerRoles.h"

#include "desk/maintenance/MaintainerSignIn.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString roleName(MaintainerRole role)
{
    switch (role) {
    case MaintainerRole::Browser:
        return u"一般用户"_s;
    case MaintainerRole::Operator:
        return u"操作员"_s;
    case MaintainerRole::Administrator:
        // Administrator breaks out of the switch, so it and any other value reach the 管理员 return
        // below.
        break;
    }
    return u"管理员"_s;
}

MaintainerRights rightsFor(const QString& faculty)
{
    // The comparison is exact against the stored role texts.
    if (faculty == roleName(MaintainerRole::Browser))
        return {false, false};
    if (faculty == roleName(MaintainerRole::Operator))
        return {true, false};
    return {true, true};
}

bool maintainerSignedIn(const SignedInMaintainer& maintainer)
{
    // Sign-in always names the maintainer, and leaving clears the name.
    return !maintainer.name.isEmpty();
}

MaintainerRights currentRights(const SignedInMaintainer& maintainer)
{
    // A default MaintainerRights has both rights false.
    return maintainerSignedIn(maintainer) ? rightsFor(maintainer.role) : MaintainerRights{};
}

std::optional<QString> changeRefusal(const SignedInMaintainer& maintainer, BankChange change)
{
    // Being signed in is checked before any right, so with nobody signed in every kind of change
    // gets this same message.
    if (!maintainerSignedIn(maintainer))
        return u"没有已登录的用户，题库没有改动。请先登录！"_s;
    const MaintainerRights rights = currentRights(maintainer);
    // The message names the user and role, e.g. 当前用户张三（操作员）.
    const QString who = u"当前用户%1（%2）"_s.arg(maintainer.name, maintainer.role);
    switch (change) {
    case BankChange::Records:
        if (!rights.records)
            return who + u"没有修改题库的权限，题库没有改动！"_s;
        break;
    case BankChange::Users:
        if (!rights.users)
            return who + u"没有管理用户的权限，题库没有改动！"_s;
        break;
    // Changing one's own password needs only a sign-in, never a right.
    case BankChange::OwnPassword:
        break;
    }
    return std::nullopt;
}

QString changeRefusalTitle()
{
    return u"权限不足"_s;
}

} // namespace korv::desk
