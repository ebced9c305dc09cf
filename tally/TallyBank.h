#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace korv::store {
class DatabaseKey;
struct SettingsRecord;
} // namespace korv::store

namespace korv::tally {

// The paper's full marks: each type's count times its marks, added up. Nothing when a
// count or a mark has no value or is negative, or when the paper holds no marks or more
// than a stored total can reach (32767).
std::optional<int> fullMarksOf(const store::SettingsRecord& settings);

// What the grading tool takes from the question bank beside it.
struct TallyBank
{
    // jgml of the settings row; empty when it has no value, nothing when the bank holds
    // no settings row.
    std::optional<QString> jgml;
    // The paper's minutes (JSsj) and whether its clock counts up (ZFjs), as the desks
    // take them; nothing when the settings row gives no time a desk would run with.
    std::optional<int> minutes;
    bool countUp = false;
    QHash<QString, QString> questionTexts; // by subjectid
    QString title;                         // Biaoti; empty without one
    std::optional<int> fullMarks;          // as fullMarksOf() reads them
};

// Throws StoreError when the bank cannot be read.
TallyBank readTallyBank(const QString& bankPath, const store::DatabaseKey& key);

} // namespace korv::tally
