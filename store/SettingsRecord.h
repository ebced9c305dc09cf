#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korv::store {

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
    // Questions shuffled within each type, and the options of choice questions. Banks
    // made before these settings existed have no columns for them and read as without
    // a value.
    std::optional<bool> TmLx, XxLx;
    // A candidate who has handed in may sit the exam again; added later still, the same
    // way.
    std::optional<bool> YxCk;
    // At the end of a counted-down examination's time the answers are handed in without
    // the candidate; added later, the same way.
    std::optional<bool> DsJj;

    // The flags as their readers take them, a flag without a value as SettingsFields.h
    // declares it.
    bool countsUp() const;          // ZFjs: the clock counts up from 0, else down
    bool isExamination() const;     // LxKs: examination, else practice
    bool showsKey() const;          // KeyDisp: the key shows during the examination
    bool shufflesQuestions() const; // TmLx
    bool shufflesOptions() const;   // XxLx
    bool allowsRetake() const;      // YxCk
    bool handsInAtEnd() const;      // DsJj

    bool operator==(const SettingsRecord&) const = default;
};

// The first row in stored order, or nothing when the table is empty.
std::optional<SettingsRecord> readSettingsRecord(Database& database);

// Puts the new row in the place of the first one, so that it is the row readers
// take; any further rows stay as they are. An empty table gets it as its first row.
// One change: if the new row cannot be stored, the old one stays. A bank without a
// column added later (SettingsFields.h) gains it in the same change.
void replaceSettingsRecord(Database& database, const SettingsRecord& record);

// What the paper settings window stores beside the counts.
struct PaperChoices
{
    bool KeyDisp = false; // the key shows during the examination
    bool TmLx = false;    // questions shuffled within each type
    bool XxLx = false;    // options of choice questions shuffled
    bool YxCk = true;     // a candidate who has handed in may sit the exam again
    bool DsJj = false;    // handed in when the time of an examination counted down is up
};

// Rewrites the paper's three counts and the choices in the first row and leaves its
// other fields as they are; a bank without a column added later gains it in the same
// change. False, with nothing changed, when the table has no row to change.
[[nodiscard]] bool writePaperCounts(Database& database, std::int16_t SCNo, std::int16_t SMNo,
                                    std::int16_t SJNo, const PaperChoices& choices);

} // namespace korv::store
