#pragma once

#include "reader/JournalReading.h"
#include "reader/ResultFileReading.h"
#include "store/SuiteSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korv::tally {

// The invigilator's view of the lab, built from what the shared result folder holds:
// the journal of each running attempt and the result file of each one handed in.

enum class LabState
{
    Answering,  // 答题中
    Overtime,   // 超时: still answering, past the paper's time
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
using LabJournal = LabFile<reader::JournalOutcome>;
using LabResult = LabFile<reader::ResultFileOutcome>;

struct LabFolderContent
{
    QList<LabJournal> journals;
    QList<LabResult> results;
    QStringList laterAttempts; // names of kept later attempts: "….mdb.2", …
};

// What running attempts are judged by.
struct LabLimits
{
    // A journal unchanged for longer than this has gone silent.
    int silentSeconds = store::SuiteSettings::kDefaultMonitorSilentSeconds;
    // A candidate this long without an answer or mark is idle.
    int idleSeconds = store::SuiteSettings::kDefaultMonitorIdleSeconds;
    // The paper's time and clock as the bank's settings give them (JSsj, ZFjs);
    // nothing when the bank was not read.
    std::optional<int> minutes{};
    bool countUp = false;
};

// Whether an attempt that has used `usedMs` is past its time, as its own desk's clock
// tells it: counting down from the limit on, counting up once past it.
bool pastItsTime(std::int64_t usedMs, const LabLimits& limits);

struct LabRow
{
    QString number;
    QString name;
    QString paper;
    LabState state = LabState::Answering;
    std::optional<int> answered;
    std::optional<int> total;
    std::optional<std::int64_t> usedMs;
    // 最后操作: when the candidate last answered or marked, or the file last changed
    // where that is not known.
    QDateTime lastChange;
    bool idle = false; // running, without an answer or mark for the idle limit or longer
    std::optional<int> score;
    int attempt = 1;      // the how-manieth attempt under its 学号 the row shows
    int laterAttempt = 0; // the latest kept later attempt (2 for "….mdb.2"); 0: none
    QString problem;      // why the file cannot be read
    QString fileName;
    QString computer; // of the desk writing a running attempt, when it names it

    bool operator==(const LabRow&) const = default;
};

// One row per candidate, sorted by 学号 (then 姓名), the files that cannot be read
// last. A candidate's result file stands for them unless their journal was written
// after it (a later attempt under way); both times are the files' own, as one desk
// writes both. A row's attempt counts every result of its 学号 written before its file,
// also under another name, with the later results kept beside each. A running attempt whose journal
// has not changed for more than `silentSeconds` before `now` has gone silent.
QList<LabRow> labRows(const LabFolderContent& content, const QDateTime& now,
                      const LabLimits& limits);

struct LabCounts
{
    int answering = 0;
    int finished = 0;
    int silent = 0;
    int unreadable = 0;
    int overtime = 0;

    bool operator==(const LabCounts&) const = default;
};
LabCounts countStates(const QList<LabRow>& rows);

} // namespace korv::tally
