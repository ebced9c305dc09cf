#pragma once

#include <QString>

#include <array>
#include <optional>

namespace korv::desk {

struct SignedInMaintainer;

// The roles the user pages give, in the order they offer them.
enum class MaintainerRole
{
    Browser,      // 一般用户
    Operator,     // 操作员
    Administrator // 管理员
};
inline constexpr std::array<MaintainerRole, 3> kMaintainerRoles = {
    MaintainerRole::Browser, MaintainerRole::Operator, MaintainerRole::Administrator};

// The role as the users table stores it and the user pages show it.
QString roleName(MaintainerRole role);

// What a maintainer's role lets the editor do.
struct MaintainerRights
{
    bool records = false; // change, add and delete questions; the paper settings
    bool users = false;   // add and delete maintainers, change their roles

    bool operator==(const MaintainerRights&) const = default;
};

// "一般用户" browses, "操作员" also changes questions, "管理员" also administers
// users. A role text outside the three gets every right, as 管理员 has.
MaintainerRights rightsFor(const QString& faculty);

// Whether a maintainer is signed in now. Between 重新登录 and the next sign-in, and
// once the desk has left maintenance, nobody is.
bool maintainerSignedIn(const SignedInMaintainer& maintainer);

// The rights of the maintainer signed in now; none while nobody is.
MaintainerRights currentRights(const SignedInMaintainer& maintainer);

// The kinds of change a maintainer makes to the bank.
enum class BankChange
{
    Records,    // a question's field, adding, deleting, replacing; the paper settings
    Users,      // adding and deleting maintainers, changing a role
    OwnPassword // every signed-in maintainer may change their own
};

// Why the maintainer signed in now may not make `change`; nothing when they may.
// Asked at the moment of the change, never when its window opened: a window can
// outlive the sign-in it was opened under.
std::optional<QString> changeRefusal(const SignedInMaintainer& maintainer, BankChange change);
// The title of the box that tells that refusal.
QString changeRefusalTitle();

} // namespace korv::desk
