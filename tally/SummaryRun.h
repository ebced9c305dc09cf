#pragma once

#include "core/BoxMessage.h"
#include "tally/ScoreAnalysis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::tally {

// One message the grading tool gives, in the order given.
using SummaryMessage = core::BoxMessage;

struct SummaryRunReport
{
    QList<SummaryMessage> messages;
    // The spreadsheet holds this run's results, and the distribution is theirs.
    bool written = false;
    // Stopped at the teacher's word before anything was written; no message goes with it.
    bool stopped = false;
    ScoreDistribution distribution;
};

// Where korvtally collects from and writes to.
struct SummaryRequest
{
    QString resultFolder; // the folder as set; a trailing separator is fine
    QString outputFolder; // "成绩汇总.mdb", "成绩汇总.xls" and the list of skipped files
    // The bank's question texts by subjectid; nothing when there is no bank to read.
    std::optional<QHash<QString, QString>> questionTexts;
    // The paper's, for the bands of the score distribution; nothing when unknown.
    std::optional<int> fullMarks;
    // Asked to stop: the run ends at the next file read, leaving the summary and the
    // spreadsheet as they were.
    std::stop_token stop = {};
};

// The whole click of the grading tool, window or not: collects every result file of
// the folder into the summary database, analyses the answers and writes the
// spreadsheet, and says how it went. `progress` hears (names done, names in all), on
// the thread the run is on.
SummaryRunReport runSummary(const SummaryRequest& request, const store::DatabaseKey& key,
                            const std::function<void(qsizetype, qsizetype)>& progress = {});

} // namespace korv::tally
