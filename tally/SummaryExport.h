#pragma once

#include "store/ResultTable.h"
#include "tally/ScoreAnalysis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korv::sheet {
class XlsSheet;
} // namespace korv::sheet

namespace korv::tally {

// The summary as the teacher's spreadsheet lays it out: headers in row 1, one
// record a row below, text fields as text and scores as numbers.
sheet::XlsSheet summarySheet(const QList<store::ResultRecord>& records);

enum class ExportOutcome
{
    Written,
    NothingToExport, // no record: an existing spreadsheet stays as it is
    CannotReplace,   // the old file stays, e.g. while it is open in another program
    DiskFull,        // no room for the new file; the old one stays
    TooLarge,        // more rows than an Excel 97-2003 sheet holds; the old file stays
};

// What the teacher's spreadsheet holds: the summary, and what the answers tell.
struct SummaryWorkbook
{
    QList<store::ResultRecord> records; // the summary's rows, in its order
    QList<CandidateAnswers> candidates; // those whose answers are analysed, in that order
    QList<QuestionAnalysis> questions;
    ScoreDistribution distribution; // of every record's 总分
};

// The workbook of `records`, analysing the answers of `candidates` against the bank's
// question texts by subjectid, the totals banded up to the paper's full marks.
SummaryWorkbook summaryWorkbook(const QList<store::ResultRecord>& records,
                                const QList<CandidateAnswers>& candidates = {},
                                const QHash<QString, QString>& questionTexts = {},
                                std::optional<int> fullMarks = {});

// Writes the workbook as an Excel 97-2003 file at `path`: the summary on the first
// sheet, then 试题分析, 答题明细 and 分数分布. The new file is written beside it and
// moved into place only when whole, so the old one survives a failure.
ExportOutcome exportSummary(const QString& path, const SummaryWorkbook& book);

} // namespace korv::tally
