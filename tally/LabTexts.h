#pragma once

#include "tally/LabRows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace korv::tally {

// The texts of the invigilator's view "考场监控". The table and the file it is saved as
// show the same cells.
QStringList labColumnTitles();
QString labStateText(LabState state);
// The cells of one row, in the order of labColumnTitles().
QStringList labCells(const LabRow& row);
// The line above the table: how many are answering, are past their time, have handed
// in, have gone silent.
QString labCountsText(const LabCounts& counts);
QString labFolderMissingText(const QString& folder);

// The table as CSV: UTF-8 with a byte order mark, which Excel needs to read it as
// UTF-8, the titles first, lines ending in CR LF.
QByteArray labCsv(const QList<LabRow>& rows);
QString labSavedText(const QString& path);
QString labNotSavedText(const QString& path);

} // namespace korv::tally
