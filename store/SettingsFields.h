#pragma once

#include "store/SettingsRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace korv::store {

// Each column of the settings row, once: its name, what it holds, how a row without a
// value reads, what the desk can run on, and whether old banks lack it. The table's
// definition, the record's reading and writing, and the readers' defaults all come
// from here, so a new setting is one line below and one member of SettingsRecord.
struct SettingsField
{
    enum class Kind
    {
        Text,
        Number,
        Flag
    };

    const char* column;
    Kind kind;
    // The member this column is read into; only the one of `kind` is set.
    std::optional<QString> SettingsRecord::*text = nullptr;
    std::optional<std::int64_t> SettingsRecord::*number = nullptr;
    std::optional<bool> SettingsRecord::*flag = nullptr;
    // Banks made before the column existed lack it: such a bank is read as it is, the
    // column without a value, and gains it when its row is written.
    bool addedLater = false;
    // A flag without a value reads as this.
    bool flagWhenAbsent = false;
    // A number must lie in least ... most for a desk to start on it: the desk keeps
    // every number in 16 bits.
    std::int64_t least = 0;
    std::int64_t most = 32767;
};

// How the teacher's typing becomes a stored number belongs to the window it is typed
// in, not to the column: SCNo, SMNo and SJNo are typed in both. korvinit's boxes are
// free text, read by the number they start with as the old settings tool read them,
// so "30 分钟" is 30 and "12 套" is 12 (init/LeadingNumber.h). The editor's paper
// settings window names a box that holds anything but a plain whole number and lets the
// teacher correct it (desk/maintenance/PaperCounts.h). Both fold full-width digits and
// keep to the range declared here.

namespace settings_field {

constexpr SettingsField text(const char* column, std::optional<QString> SettingsRecord::*member)
{
    return {column, SettingsField::Kind::Text, member, nullptr, nullptr};
}

constexpr SettingsField number(const char* column,
                               std::optional<std::int64_t> SettingsRecord::*member,
                               std::int64_t least = 0)
{
    return {column, SettingsField::Kind::Number, nullptr, member, nullptr, false, false, least};
}

constexpr SettingsField flag(const char* column, std::optional<bool> SettingsRecord::*member,
                             bool whenAbsent = false, bool addedLater = false)
{
    return {column, SettingsField::Kind::Flag, nullptr, nullptr, member, addedLater, whenAbsent};
}

} // namespace settings_field

// The question window opens on the paper's first question, a single-choice one, so a
// paper cannot do without one.
inline constexpr std::int64_t kLeastSingleChoice = 1;

// In the order of the table's columns.
inline constexpr std::array<SettingsField, 21> kSettingsFields = [] {
    using namespace settings_field;
    using R = SettingsRecord;
    constexpr bool kAddedLater = true;
    return std::array<SettingsField, 21>{{
        text("Biaoti", &R::Biaoti),
        number("ZNo", &R::ZNo),
        number("SCNo", &R::SCNo, kLeastSingleChoice),
        number("SMNo", &R::SMNo),
        number("SJNo", &R::SJNo),
        number("STNo", &R::STNo),
        number("SCfs", &R::SCfs),
        number("SMfs", &R::SMfs),
        number("SJfs", &R::SJfs),
        number("STfs", &R::STfs),
        flag("ZFjs", &R::ZFjs),
        number("JSsj", &R::JSsj),
        flag("LxKs", &R::LxKs),
        text("mima", &R::mima),
        text("jgml", &R::jgml),
        flag("KeyDisp", &R::KeyDisp),
        text("UserID", &R::UserID),
        flag("TmLx", &R::TmLx, false, kAddedLater),
        flag("XxLx", &R::XxLx, false, kAddedLater),
        // Second attempts were allowed before a teacher could forbid them.
        flag("YxCk", &R::YxCk, true, kAddedLater),
        flag("DsJj", &R::DsJj, false, kAddedLater),
    }};
}();

// The declaration of the column read into `member`.
const SettingsField& settingsField(std::optional<std::int64_t> SettingsRecord::*member);
const SettingsField& settingsField(std::optional<bool> SettingsRecord::*member);

// Whether `value` lies in the range the number field `member` declares.
bool inDeclaredRange(std::optional<std::int64_t> SettingsRecord::*member, std::int64_t value);

} // namespace korv::store
