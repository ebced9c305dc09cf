/*
 * Holds the texts and rules of the user pages: message builders, the name and password checks, and
 * three operations on the user table. Each operation asks the signed-in maintainer's rights first,
 * then guards the Guest account and the maintainer's own account before it writes. Results come
 * back as UserMessage or UserChange values for the caller to show, so nothing here opens a window.
 */
#include "UserAdministration.h"

#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "store/UserTable.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString guestName()
{
    return u"Guest"_s;
}

QString guestCannotBeDeletedText()
{
    return u"默认用户为Guest，不能删除，只能修改其密码！"_s;
}

QString guestRoleCannotChangeText()
{
    return u"Guest用户权限不能修改！"_s;
}

QString newUserNamePrompt()
{
    return u"点击此处输入新增用户名"_s;
}

bool isAcceptableUserName(const QString& name)
{
    // 1 to 10 UTF-16 units: a 10-character name passes, an 11-character one does not.
    return !name.isEmpty() && name.size() <= 10;
}

QString roleToAdd(const std::array<bool, 3>& checked)
{
    // The first ticked box wins, from the lowest role up; with none ticked an addition gets
    // Administrator. roleToChange scans the other way and falls back to Browser.
    if (checked[0])
        return roleName(MaintainerRole::Browser);
    if (checked[1])
        return roleName(MaintainerRole::Operator);
    return roleName(MaintainerRole::Administrator);
}

QString roleToChange(const std::array<bool, 3>& checked)
{
    if (checked[2])
        return roleName(MaintainerRole::Administrator);
    if (checked[1])
        return roleName(MaintainerRole::Operator);
    return roleName(MaintainerRole::Browser);
}

QString deleteDescription(const QString& name, const QString& role)
{
    // Guest gets the refusal text in place of a description.
    if (name == guestName())
        return guestCannotBeDeletedText();
    return u"用户 "_s + name + u"其权限为 "_s + role;
}

QString roleDescription(const QString& name, const QString& role)
{
    if (name == guestName())
        return guestRoleCannotChangeText();
    // \r breaks the message into lines.
    return u"用户"_s + name + u"\r现在权限为"_s + role + u"\r 请选择修改后的权限。"_s;
}

QString addConfirmationText(const QString& name, const QString& role)
{
    return u"您要增加用户"_s + name + u"，并且设置"_s + name + u"的权限为"_s + role + u"吗？"_s;
}

QString userAddedText(const QString& name, const QString& role, bool emptyPassword)
{
    return u"已经增加用户"_s + name + u"，并且设置"_s + name + u"的权限为"_s + role +
           u"。且密码为"_s + (emptyPassword ? u"空"_s : u"已设置"_s);
}

NewPassword judgeNewPassword(const std::optional<QString>& first,
                             const std::optional<QString>& second, const QString& role)
{
    // Either prompt cancelled means no change, checked before the texts are compared.
    if (!first || !second)
        return NewPassword::Cancelled;
    if (*first != *second)
        return NewPassword::Differ;
    // For example "abc" twice is accepted. An empty pair is forbidden for a role that administers
    // users and otherwise has to be confirmed.
    if (!first->isEmpty())
        return NewPassword::Accepted;
    return roleNeedsPassword(role) ? NewPassword::EmptyForbidden : NewPassword::EmptyToConfirm;
}

bool roleNeedsPassword(const QString& role)
{
    // Whoever may administer users must not be open to anyone who types no password:
    // that would hand the bank and every account to the first passer-by.
    return rightsFor(role).users;
}

QString promotionWithoutPasswordText(const QString& name)
{
    return u"用户"_s + name +
           u"没有密码，不能设为管理员：没有密码时任何人不输入密码即可以管理员身份登录。"
           u"请该用户先登录并在“密码修改”中设置密码。"_s;
}

QString passwordsDifferText()
{
    return u"两次密码输入不同，请重新输入！"_s;
}

QString administratorNeedsPasswordText()
{
    return u"管理员必须设置密码：管理员可以增加、删除用户和修改用户权限，没有密码时任何人"
           u"不输入密码即可以管理员身份登录。请重新输入！"_s;
}

QString emptyPasswordQuestion(const QString& name)
{
    return u"两次输入的密码都为空。\r确定让用户"_s + name +
           u"不设密码吗？不设密码时，任何人不输入密码即可以该用户身份登录。"_s;
}

QString emptyPasswordTitle()
{
    return u"空密码确认"_s;
}

namespace {

std::optional<UserMessage> usersChangeRefusal(const SignedInMaintainer& maintainer)
{
    // Wraps the rights refusal in the common title as a warning.
    if (const std::optional<QString> refusal = changeRefusal(maintainer, BankChange::Users))
        return UserMessage{*refusal, changeRefusalTitle(), UserMessage::Kind::Warning};
    return std::nullopt;
}

} // namespace

std::optional<AdditionRefusal> additionRefusal(Database& bank, const SignedInMaintainer& maintainer,
                                               const QString& name)
{
    // The flag of the result is set only when the name already exists.
    if (std::optional<UserMessage> refusal = usersChangeRefusal(maintainer))
        return AdditionRefusal{*refusal, false};
    if (!isAcceptableUserName(name))
        return AdditionRefusal{
            {u"用户名不得为空或是超过10位！"_s, u"增加用户错误"_s, UserMessage::Kind::Critical},
            false};
    if (findUser(bank, name))
        return AdditionRefusal{
            {u"已经存在此用户"_s, u"增加用户错误"_s, UserMessage::Kind::Critical}, true};
    return std::nullopt;
}

UserMessage addMaintainer(Database& bank, const QString& name, const QString& password,
                          const QString& role)
{
    addUser(bank, name, password, role);
    // The message says whether the new account has an empty password.
    return {userAddedText(name, role, password.isEmpty()), u"增加用户完毕"_s};
}

UserChange deleteMaintainer(Database& bank, const SignedInMaintainer& maintainer, int position,
                            const QString& chosenName)
{
    // A position below 1 returns an empty change: nothing done and nothing to show.
    if (position < 1)
        return {};
    if (std::optional<UserMessage> refusal = usersChangeRefusal(maintainer))
        return {false, refusal};
    // Accounts are compared by name with the signed-in maintainer.
    if (chosenName == maintainer.name)
        return {false, UserMessage{u"不能删除自己的帐号！"_s, u"删除失败提示"_s}};
    const std::optional<UserRecord> user = userAt(bank, position);
    // A missing record or Guest yields an empty change; deleteDescription already gave Guest its
    // refusal text.
    if (!user || user->UserName == guestName())
        return {};
    // The record is deleted by its position, not by its name.
    deleteUserAt(bank, position);
    return {true, UserMessage{u"成功删除用户！"_s, u"删除成功"_s}};
}

UserChange changeMaintainerRole(Database& bank, const SignedInMaintainer& maintainer, int position,
                                const QString& chosenName, const QString& role)
{
    if (position < 1)
        return {};
    if (std::optional<UserMessage> refusal = usersChangeRefusal(maintainer))
        return {false, refusal};
    if (chosenName == maintainer.name)
        return {false, UserMessage{u"不能修改自己帐号的权限！"_s, u"权限修改失败提示"_s}};
    const std::optional<UserRecord> user = userAt(bank, position);
    if (!user || user->UserName == guestName())
        return {};
    // This matches judgeNewPassword: a role that administers users may not sit on an empty
    // password, so the promotion is refused until one is set.
    if (roleNeedsPassword(role) && user->userpassword.isEmpty())
        return {false, UserMessage{promotionWithoutPasswordText(user->UserName),
                                   u"权限修改失败提示"_s, UserMessage::Kind::Warning}};
    // The role is set by the stored user name, not by the position.
    setUserFaculty(bank, user->UserName, role);
    return {true, UserMessage{u"成功修改用户权限！"_s, u"权限修改成功"_s}};
}

} // namespace korv::desk
