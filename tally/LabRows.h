#pragma once

#include "tally/JournalReading.h"
#include "tally/ResultFileReading.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korv {

// The invigilator's view of the lab, built from what the shared result folder holds:
// the journal of each running attempt and the result file of each one handed in.

enum class LabState
{
    Answering,  // 答题中
    Finished,   // 已交卷
    Silent,     // 已中断: the journal has not changed for longer than the limit
    Unreadable, // a file of the folder that cannot be read
};

// A journal or result file as the last look at the folder found it. `lastChange`: when
// its content last changed, on this program's clock; `modified`: the time the file
// itself carries, set by the PC that wrote it.
template <typename Outcome> struct LabFile
{
    QString fileName;
    QDateTime lastChange;
    Outcome outcome;
    QDateTime modified = lastChange;
};
using LabJournal = LabFile<JournalOutcome>;
using LabResult = LabFile<ResultFileOutcome>;

struct LabFolderContent
{
    QList<LabJournal> journals;
    QList<LabResult> results;
    QStringList laterAttempts; // names of kept later attempts: "….mdb.2", …
};

struct LabRow
{
    QString number;
    QString name;
    QString paper;
    LabState state = LabState::Answering;
    std::optional<int> answered;
    std::optional<int> total;
    std::optional<std::int64_t> usedMs;
    QDateTime lastChange;
    std::optional<int> score;
    int laterAttempt = 0; // the latest kept later attempt (2 for "….mdb.2"); 0: none
    QString problem;      // why the file cannot be read
    QString fileName;

    bool operator==(const LabRow&) const = default;
};

// One row per candidate, sorted by 学号 (then 姓名), the files that cannot be read
// last. A candidate's result file stands for them unless their journal was written
// after it (a second attempt under way); both times are the files' own, as one desk
// writes both. A running attempt whose journal has not changed for more than
// `silentSeconds` before `now` has gone silent.
QList<LabRow> labRows(const LabFolderContent& content, const QDateTime& now, int silentSeconds);

struct LabCounts
{
    int answering = 0;
    int finished = 0;
    int silent = 0;
    int unreadable = 0;

    bool operator==(const LabCounts&) const = default;
};
LabCounts countStates(const QList<LabRow>& rows);

} // namespace korv
