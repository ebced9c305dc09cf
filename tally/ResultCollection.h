#pragma once

#include "store/AnswerTable.h"
#include "store/ResultFolder.h"
#include "store/ResultTable.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::tally {

// A result file that could not be collected, and why, in words for the teacher.
struct SkippedFile
{
    QString name;
    QString reason;

    bool operator==(const SkippedFile&) const = default;
};

// The files the desks keep in the result folder that are never collected. The teacher
// hears of each by name, so a second or an unfinished attempt is never silently missing
// from the summary.
struct UncollectedFiles
{
    QStringList laterAttempts; // "….mdb.2", …: the candidate's result file holds the first
    QStringList unfinished;    // "….attempt": an attempt still running or cut off
    QStringList setAside;      // "….attempt.1", …: a journal the desk put aside

    bool operator==(const UncollectedFiles&) const = default;
};

// The answers of one collected file, or why they cannot be analysed.
struct CollectedAnswers
{
    QString fileName;
    store::AnswerRowsReading reading;

    bool operator==(const CollectedAnswers&) const = default;
};

struct Collection
{
    QList<store::ResultRecord> records; // in the order they were copied into the summary
    QList<CollectedAnswers> answers;    // one for each record, in the same order
    QList<SkippedFile> skipped;
    UncollectedFiles uncollected;
};

// Sorts those files out of `names`, each group in the order given. Every other name is
// left out: result files are collected, and the rest (the database engine's "-journal"
// files, the teacher's notes) belong to no attempt.
UncollectedFiles uncollectedFiles(const QStringList& names);

// Why the file of a result or journal name is not read, in words for the teacher: a
// link, a folder, a pipe, a device or a hidden file is no file a desk wrote. Nothing
// when it is a plain file.
std::optional<QString> notAPlainFileProblem(const QFileInfo& file);

// A file name that is not valid UTF-8 as the teacher can read it: every byte that is
// not part of a character as "\xFF".
QString readableFileName(const QByteArray& name);
// Why such a file is skipped.
QString undecodableNameText();
// The result files in `folder` whose names are not UTF-8, which Qt does not list: no
// path names them, so they cannot be read, only named to the teacher.
QList<SkippedFile> undecodableResultFiles(const QString& folder);

// The names of the files in `folder`, hidden ones included, and of the folders named
// like result files, ordered by UTF-16 code units: "B" before "a", "10" before "9",
// Latin before Chinese. Empty when the folder is missing.
QStringList resultFileNames(const QString& folder);

// Writes a new summary holding the first row of every result file among `sortedNames`,
// in that order, and moves it over `summaryPath`: a file already there is replaced
// whole, never opened. The files are read by the reader process, never in
// this one. A result file that cannot be read, holds no row, is hidden, a link or a
// folder, is skipped and named; the files of other attempts are named in `uncollected`.
// Throws StoreError when the summary itself fails; it is then left as it was.
// `progress` hears (names done, names in all).
Collection collectResults(const QString& folder, const QStringList& sortedNames,
                          const QString& summaryPath, const store::DatabaseKey& key,
                          const std::function<void(qsizetype, qsizetype)>& progress = {});

} // namespace korv::tally
