#pragma once

#include "tally/ResultCollection.h"

#include <QList>
#include <QString>

namespace korv {

// The texts of korvtally, line breaks as carriage returns.
QString introductionText(const QString& jgml);
QString folderMissingText(const QString& jgml);
QString noResultFolderText();
QString summaryFailedText(const QString& path, const QString& cause);
QString nothingToExportText();
QString nothingToExportTitle();
// The closing messages. Each names every skipped file and why, then every file of
// another attempt that was kept but not collected, group by group.
QString finishedText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected);
// What follows "nothing to export": the same lists alone; empty when there are none.
QString skippedFilesText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected);
QString cannotReplaceText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected);
QString tooLargeText(const UncollectedFiles& uncollected);

} // namespace korv
