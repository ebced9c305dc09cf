#pragma once

namespace korv::desk {

// The pages of the settings window, one per menu item of the editor that opens it.
enum class SettingsPage
{
    AddUser,    // 增加用户
    DeleteUser, // 删除用户
    UserRights, // 修改用户权限
    Password,   // 密码修改
    Search      // 查找/替换
};

} // namespace korv::desk
