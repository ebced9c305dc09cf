/*
 * Turns what one look at the result folder read into the rows of the invigilator's table, and
 * counts those rows by state. labRows works in three passes: result files place one row per pair
 * of 学号 and 姓名, journals then take over that row only when the journal file carries a later time,
 * and a last pass fills in the attempt numbers from every result of the same 学号 and the kept later
 * attempts. A file that cannot be read gets a row of its own and takes no part in this matching.
 * Sorting comes only at the very end, so the row indices kept while placing stay valid through all
 * three passes.
 */
#include "LabRows.h"

#include "core/OverTime.h"
#include "store/ResultFolder.h"

#include <QHash>

#include <algorithm>
#include <utility>

using namespace korv::store;
using namespace korv::core;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

using CandidateKey = std::pair<QString, QString>;

// Precondition: the outcome holds the QString problem, or std::get throws; labRows checks
// holds_alternative before calling. Number and name stay empty, so these rows sort among
// themselves by file name.
template <typename Outcome> LabRow unreadableRow(const LabFile<Outcome>& file)
{
    LabRow row;
    row.state = LabState::Unreadable;
    row.problem = std::get<QString>(file.outcome);
    row.fileName = file.fileName;
    row.lastChange = file.lastChange;
    return row;
}

// Precondition: the outcome holds ResultFileContent. answered counts only answers with text left
// after trimming; when the answers are not a list, answered and total stay unset and the table
// leaves that cell empty.
LabRow finishedRow(const LabResult& file)
{
    const ResultFileContent& content = std::get<ResultFileContent>(file.outcome);
    LabRow row;
    row.number = content.record.学号;
    row.name = content.record.姓名;
    row.paper = content.record.试卷号;
    row.state = LabState::Finished;
    row.score = content.record.总分;
    if (const auto* answers = std::get_if<QList<AnswerRow>>(&content.answers)) {
        row.total = int(answers->size());
        row.answered = int(std::count_if(answers->begin(), answers->end(), [](const AnswerRow& a) {
            return !a.answer.trimmed().isEmpty();
        }));
    }
    row.lastChange = file.lastChange;
    row.fileName = file.fileName;
    return row;
}

// Silence is checked first, so a silent desk shows as Silent even when it is past its time.
// Example: silentSeconds 30 and a last change 45 s before now give Silent.
LabState runningState(const LabJournal& file, const JournalProgress& progress, const QDateTime& now,
                      const LabLimits& limits)
{
    // A change stamped later than now (another PC's clock) is no sign of silence.
    if (file.lastChange.msecsTo(now) > limits.silentSeconds * 1000LL)
        return LabState::Silent;
    return pastItsTime(progress.usedMs, limits) ? LabState::Overtime : LabState::Answering;
}

// Precondition: the outcome holds JournalProgress.
LabRow runningRow(const LabJournal& file, const QDateTime& now, const LabLimits& limits)
{
    const JournalProgress& progress = std::get<JournalProgress>(file.outcome);
    LabRow row;
    row.number = progress.number;
    row.name = progress.name;
    row.paper = progress.paper;
    row.state = runningState(file, progress, now, limits);
    row.answered = progress.answered;
    row.total = progress.total;
    row.usedMs = progress.usedMs;
    row.lastChange = file.lastChange;
    // The desk saves the time used every few seconds, so the journal's last change is
    // when it had used usedMs; the last answer was the difference before that. Both
    // times come from the desk's own clock, however far another PC's differs.
    if (progress.answeredMs && *progress.answeredMs <= progress.usedMs) {
        // Example: usedMs 600000 and answeredMs 540000 give sinceAnswer 60000, so lastChange moves
        // back 60 s, and with idleSeconds 60 the row is idle. An answeredMs above usedMs is
        // ignored and the file's own change time stays; a silent row is never idle.
        const std::int64_t sinceAnswer = progress.usedMs - *progress.answeredMs;
        row.lastChange = file.lastChange.addMSecs(-sinceAnswer);
        row.idle = row.state != LabState::Silent && sinceAnswer >= limits.idleSeconds * 1000LL;
    }
    row.fileName = file.fileName;
    row.computer = progress.computer;
    return row;
}

// Takes the highest number after the candidate's result file name and a dot, so suffixes 2 and 3
// give 3. A suffix that is not a number reads as 0 and never wins; with no match the result is 0.
int latestLaterAttempt(const QStringList& laterAttempts, const QString& number, const QString& name)
{
    const QString stem = resultFileName(number, name) + u'.';
    int latest = 0;
    for (const QString& fileName : laterAttempts) {
        if (fileName.startsWith(stem))
            latest = std::max(latest, QStringView(fileName).mid(stem.size()).toInt());
    }
    return latest;
}

struct KeptResult
{
    QString name;
    QDateTime written; // the time the file carries
};

// How many results of the 学号 were handed in before a file written at `written`: each
// one written earlier, with the later ones kept beside it.
int resultsBefore(const QList<KeptResult>& results, const QDateTime& written,
                  const QStringList& laterAttempts, const QString& number)
{
    // Only files carrying a strictly earlier time count, so a row's own file never counts itself.
    // Example: one earlier result that has a kept later attempt 2 adds 2, making the row's attempt
    // 3.
    int before = 0;
    for (const KeptResult& result : results) {
        if (result.written < written)
            before += std::max(latestLaterAttempt(laterAttempts, number, result.name), 1);
    }
    return before;
}

// false sorts before true, so unreadable rows come last; the file name breaks any remaining tie,
// so the order does not depend on hash or folder order.
bool sortsBefore(const LabRow& a, const LabRow& b)
{
    const bool aUnreadable = a.state == LabState::Unreadable;
    const bool bUnreadable = b.state == LabState::Unreadable;
    return std::tie(aUnreadable, a.number, a.name, a.fileName) <
           std::tie(bUnreadable, b.number, b.name, b.fileName);
}

} // namespace

bool pastItsTime(std::int64_t usedMs, const LabLimits& limits)
{
    // With no paper time known, no attempt is ever past its time.
    if (!limits.minutes)
        return false;
    // The desk's clock shows whole seconds.
    return isOverTime(usedMs / 1000, std::int64_t{*limits.minutes} * 60, limits.countUp);
}

QList<LabRow> labRows(const LabFolderContent& content, const QDateTime& now,
                      const LabLimits& limits)
{
    QList<LabRow> rows;
    // Each candidate's row so far, and the time its file carries.
    struct Placed
    {
        qsizetype row;
        QDateTime written;
    };
    QHash<CandidateKey, Placed> byCandidate;
    // Every result handed in under a 学号, whatever the name signed in with.
    QMultiHash<QString, KeptResult> resultsByNumber;
    for (const LabResult& file : content.results) {
        if (std::holds_alternative<QString>(file.outcome)) {
            rows.append(unreadableRow(file));
            continue;
        }
        LabRow row = finishedRow(file);
        // Every readable result goes in, under whatever name it carries, so a result handed in
        // under another name still counts toward the attempt number.
        resultsByNumber.insert(row.number, {row.name, file.modified});
        const CandidateKey key{row.number, row.name};
        // A second result file with the same 学号 and 姓名 still gets a row, but only the first is
        // kept for a journal to replace and for attempt numbering.
        if (!byCandidate.contains(key))
            byCandidate.insert(key, {rows.size(), file.modified});
        rows.append(std::move(row));
    }
    for (const LabJournal& file : content.journals) {
        if (std::holds_alternative<QString>(file.outcome)) {
            rows.append(unreadableRow(file));
            continue;
        }
        LabRow row = runningRow(file, now, limits);
        const CandidateKey key{row.number, row.name};
        const auto placed = byCandidate.find(key);
        // A journal whose file time is equal to or older than the placed result's is dropped with
        // no row of its own.
        if (placed == byCandidate.end()) {
            byCandidate.insert(key, {rows.size(), file.modified});
            rows.append(std::move(row));
        } else if (placed->written < file.modified) {
            rows[placed->row] = std::move(row);
            placed->written = file.modified;
        }
    }
    for (const Placed& placed : std::as_const(byCandidate)) {
        LabRow& row = rows[placed.row];
        row.laterAttempt = latestLaterAttempt(content.laterAttempts, row.number, row.name);
        // For a journal row, placed.written is the journal's time, so every result before it
        // counts. Example: one result handed in and a newer journal give attempt 2.
        row.attempt = 1 + resultsBefore(resultsByNumber.values(row.number), placed.written,
                                        content.laterAttempts, row.number);
    }
    std::sort(rows.begin(), rows.end(), sortsBefore);
    return rows;
}

// Each row adds to exactly one counter, so the counts always sum to rows.size().
LabCounts countStates(const QList<LabRow>& rows)
{
    LabCounts counts;
    for (const LabRow& row : rows) {
        switch (row.state) {
        case LabState::Answering:
            ++counts.answering;
            break;
        case LabState::Overtime:
            ++counts.overtime;
            break;
        case LabState::Finished:
            ++counts.finished;
            break;
        case LabState::Silent:
            ++counts.silent;
            break;
        case LabState::Unreadable:
            ++counts.unreadable;
            break;
        }
    }
    return counts;
}

} // namespace korv::tally
