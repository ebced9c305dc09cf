#pragma once

#include <QString>

namespace korv {

// The shared result folder: where the desks leave result files and attempt journals
// and where the grading tool collects. Every program names its files by these rules.

// The folder jgml names, which may end in "\" or "/" or not.
QString resultFolderPath(const QString& jgml);
// The desks' folder: the one jgml names when it is set, so the desks write where the
// grading tool looks; `fallback` (the local setting) only when jgml is empty.
QString resultFolderFor(const QString& jgml, const QString& fallback);

// number + name + ".mdb": the one file of a candidate that the grading tool collects.
QString resultFileName(const QString& number, const QString& name);
// Only this exact ending is taken; "x.MDB" is not a result file.
bool isResultFileName(const QString& fileName);
// A later attempt of a candidate who already has a result file: "….mdb.2", ".3", …
QString laterAttemptFileName(const QString& number, const QString& name, int attempt);
bool isLaterAttemptFileName(const QString& fileName);

// The journal of an attempt that is still running or was cut off.
QString journalFileName(const QString& number, const QString& name);
bool isJournalFileName(const QString& fileName);
// A journal kept aside (declined, unreadable or of another bank): "….attempt.1", …
QString setAsideJournalFileName(const QString& journalFileName, int n);
bool isSetAsideJournalFileName(const QString& fileName);

// Where a file of the folder is written before it is whole: hidden, and under a name
// no program collects, until it is moved to `finalName`.
QString partFileName(const QString& finalName);
// Removes the part files of writes that were cut off (a crash, a power cut): those
// nobody has touched for ten minutes, so another desk's write in progress stays.
void removeAbandonedPartFiles(const QString& folder);

} // namespace korv
