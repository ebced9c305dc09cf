#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace korv {

class DatabaseKey;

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
};

// Throws StoreError when the bank cannot be read.
TallyBank readTallyBank(const QString& bankPath, const DatabaseKey& key);

} // namespace korv
