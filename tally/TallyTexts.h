#pragma once

#include "tally/ResultCollection.h"
#include "tally/ScoreAnalysis.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korv::tally {

// The texts of korvtally, line breaks as carriage returns. `outputFolder` is where
// "成绩汇总.XLS" and "成绩汇总.mdb" go, named as it is, which need not be the folder the
// tool was started in.
QString introductionText(const QString& jgml, const QString& outputFolder);
// The figures beside the score chart, one a line: 人数, 平均分, 中位数, 标准差 (two
// decimals), 最高分, 最低分.
QString distributionFiguresText(const ScoreDistribution& distribution);
// The chart's title: the exam's title and the day the results were collected, as
// "期末考试 2026年12月14日"; the day alone when the exam has no title.
QString chartTitleText(const QString& examTitle, QDate day);
// The chart was saved at `path`, or could not be.
QString chartSavedText(const QString& path);
QString chartNotSavedText(const QString& path);
QString folderMissingText(const QString& jgml);
QString noResultFolderText();
QString summaryFailedText(const QString& path, const QString& cause);
QString nothingToExportText();
QString nothingToExportTitle();
// A "成绩汇总.XLS" or "成绩汇总.mdb" that would lead the writing elsewhere or cannot be
// replaced: korvtally refuses before collecting anything.
QString linkOrFolderOutputText(const QString& path);

// Where the whole list of skipped and uncollected files went, for the closing message
// to point to. An empty path: no list file is mentioned.
struct FileListNote
{
    QString path;
    bool written = false;
};

// The closing messages. Each names the skipped files and why, then the files of other
// attempts that were kept but not collected, group by group: 20 names in all at most,
// then how many more there are. `list` says where the whole list is, or that it could
// not be written. Once the spreadsheet is written, it also names the collected files
// whose answers were left out of its question analysis, `unanalysed`.
QString finishedText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                     const UncollectedFiles& uncollected, const FileListNote& list = {},
                     const QList<SkippedFile>& unanalysed = {});
// What follows "nothing to export": the same lists alone; empty when there are none.
QString skippedFilesText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected,
                         const FileListNote& list = {});
QString cannotReplaceText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                          const UncollectedFiles& uncollected, const FileListNote& list = {});
// The disk of `outputFolder` has no room for the summary database: nothing was collected.
QString summaryDiskFullText(const QString& outputFolder);
// No room for the spreadsheet, once the summary database is written.
QString spreadsheetDiskFullText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                                const UncollectedFiles& uncollected, const FileListNote& list = {});
QString tooLargeText(const QString& outputFolder, const UncollectedFiles& uncollected,
                     const FileListNote& list = {});
// Every skipped and uncollected file, the same groups without a limit, for the list
// file; empty when there are none.
QString fileListText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected,
                     const QList<SkippedFile>& unanalysed = {});

} // namespace korv::tally
