#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korv::store {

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

// A result handed in under a 学号, told by its file's name alone: the desk never
// opens a file another desk may have left there.
struct HandedInResult
{
    QString name;      // the 姓名 the file is named with
    QDateTime written; // the file's modification time
};
// The 姓名 in `fileName` when it is a result file (first or later attempt) of `number`.
// Where the 学号 could end elsewhere in the name (digits on both sides of the cut, or
// letters), only `typedName` is taken: that file is the one this candidate would write.
std::optional<QString> resultNameOf(const QString& fileName, const QString& number,
                                    const QString& typedName);
// The result of `number` in `folder` written last, under any 姓名.
std::optional<HandedInResult> latestResultOf(const QString& folder, const QString& number,
                                             const QString& typedName);

// The result of `number` handed in no earlier than the journal at `journalPath` last
// changed: the result of that journal's own attempt, which a desk that went down
// between moving the result into place and deleting the journal left beside it. An
// earlier attempt's result was written before the journal was even made.
std::optional<HandedInResult> resultOfJournal(const QString& folder, const QString& number,
                                              const QString& typedName, const QString& journalPath);

// What is at a path itself, a link not followed.
enum class EntryKind
{
    Nothing,
    File,
    Link,
    Folder,
    Other // a named pipe, a socket or a device
};
EntryKind entryKindOf(const QString& path);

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

} // namespace korv::store
