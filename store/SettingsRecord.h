#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korv {

class Database;

// The one settings row of table paper, as stored. Every field may be without a
// value in a bank made elsewhere, so each reader decides what an absent value means.
struct SettingsRecord
{
    std::optional<QString> Biaoti;
    std::optional<std::int64_t> ZNo, SCNo, SMNo, SJNo, STNo;
    std::optional<std::int64_t> SCfs, SMfs, SJfs, STfs;
    std::optional<bool> ZFjs;
    std::optional<std::int64_t> JSsj;
    std::optional<bool> LxKs;
    std::optional<QString> mima, jgml;
    std::optional<bool> KeyDisp;
    std::optional<QString> UserID;
    // Questions shuffled within each type. A bank made before the setting existed has no
    // column for it and reads as without a value.
    std::optional<bool> TmLx;

    bool operator==(const SettingsRecord&) const = default;
};

// The first row in stored order, or nothing when the table is empty.
std::optional<SettingsRecord> readSettingsRecord(Database& database);

// Puts the new row in the place of the first one, so that it is the row readers
// take; any further rows stay as they are. An empty table gets it as its first row.
// One change: if the new row cannot be stored, the old one stays. A bank without the
// TmLx column gains it in the same change.
void replaceSettingsRecord(Database& database, const SettingsRecord& record);

// Rewrites the paper's three counts, KeyDisp and TmLx in the first row and leaves its
// other fields as they are; a bank without the TmLx column gains it in the same change.
// False, with nothing changed, when the table has no row to change.
[[nodiscard]] bool writePaperCounts(Database& database, std::int16_t SCNo, std::int16_t SMNo,
                                    std::int16_t SJNo, bool KeyDisp, bool TmLx);

} // namespace korv
