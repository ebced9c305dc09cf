/*
 * Looks up the entry of a SettingsRecord member in kSettingsFields by comparing member pointers,
 * and checks numbers against that entry's range.
 */
#include "SettingsFields.h"

#include <algorithm>
#include <cstdlib>

namespace korv::store {

namespace {

template <typename Member> const SettingsField& declared(Member SettingsField::*slot, Member member)
{
    const auto found =
        std::find_if(kSettingsFields.begin(), kSettingsFields.end(),
                     [&](const SettingsField& field) { return field.*slot == member; });
    // Every member of SettingsRecord has its line in the table.
    if (found == kSettingsFields.end())
        std::abort();
    return *found;
}

} // namespace

const SettingsField& settingsField(std::optional<std::int64_t> SettingsRecord::*member)
{
    return declared(&SettingsField::number, member);
}

const SettingsField& settingsField(std::optional<bool> SettingsRecord::*member)
{
    return declared(&SettingsField::flag, member);
}

bool inDeclaredRange(std::optional<std::int64_t> SettingsRecord::*member, std::int64_t value)
{
    const SettingsField& field = settingsField(member);
    // Both bounds are inclusive: for SCNo, 0 fails and 1 … 32767 pass.
    return value >= field.least && value <= field.most;
}

} // namespace korv::store
