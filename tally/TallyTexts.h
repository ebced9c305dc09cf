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
// The closing message; names every skipped file and why.
QString finishedText(const QList<SkippedFile>& skipped);
QString skippedFilesText(const QList<SkippedFile>& skipped);
QString cannotReplaceText(const QList<SkippedFile>& skipped);
QString tooLargeText();

} // namespace korv
