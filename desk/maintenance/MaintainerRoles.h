#pragma once

#include <QString>

namespace korv {

// What a maintainer's role lets the editor do.
struct MaintainerRights
{
    bool records = false; // change, add and delete questions
    bool users = false;   // add and delete maintainers, change their roles

    bool operator==(const MaintainerRights&) const = default;
};

// "一般用户" browses, "操作员" also changes questions, "管理员" also administers
// users. A role text outside the three gets every right, as the bank has always
// treated it.
MaintainerRights rightsFor(const QString& faculty);

} // namespace korv
