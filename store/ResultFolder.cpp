/*
 * Names and recognises the files of the shared result folder: result files, numbered later
 * attempts, attempt journals and their set-aside copies, and hidden part files. Recognition works
 * on names alone. resultStem strips either result ending, and resultNameOf cuts the 学号 off the
 * stem, rejecting cuts that may fall inside a longer 学号. latestResultOf and resultOfJournal scan a
 * folder with resultNameOf and compare modification times. Part file names carry a random id that
 * removeAbandonedPartFiles matches before it deletes stale ones.
 */
#include "ResultFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

const QString kResultEnding = u".mdb"_s;
const QString kJournalEnding = u".attempt"_s;

// `ending` followed by a dot and a number from 2 (later attempts) or 1 (set aside) on.
bool endsWithNumbered(const QString& fileName, const QString& ending)
{
    // Only a dot and a number without a leading zero at the very end match. "12张三.mdb.2" matches
    // ".2", and the rest, "12张三.mdb", must end in `ending`; ".mdb.0" and ".mdb.02" are not
    // numbered names.
    static const QRegularExpression number(u"\\.[1-9][0-9]*$"_s);
    const QRegularExpressionMatch match = number.match(fileName);
    return match.hasMatch() && QStringView(fileName).left(match.capturedStart()).endsWith(ending);
}

// QChar::isLetter also holds for Chinese characters; the bound of 128 keeps a Chinese 姓名 from
// counting as letters that continue a 学号.
bool isAsciiLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

// Whether a 学号 ending in `last` could have gone on with `next`: digits run on into
// digits, letters into letters.
bool couldGoOn(QChar last, QChar next)
{
    // A 学号 "12" before "3张三" could really be "123", and "A" before "b" could be "Ab"; "2" before
    // "张" cannot go on.
    return (last.isDigit() && next.isDigit()) || (isAsciiLetter(last) && isAsciiLetter(next));
}

// The file name without ".mdb" or ".mdb.N"; nothing when it is no result file.
std::optional<QString> resultStem(const QString& fileName)
{
    // The plain ending is tested first; the numbered form is cut at the last ".mdb", so
    // "12张三.mdb.3" gives "12张三".
    if (isResultFileName(fileName))
        return fileName.chopped(kResultEnding.size());
    if (isLaterAttemptFileName(fileName))
        return fileName.left(fileName.lastIndexOf(kResultEnding));
    return std::nullopt;
}

} // namespace

QString resultFolderPath(const QString& jgml)
{
    // Trailing separators are chopped one at a time but never the last character, so
    // "D:/results//" becomes "D:/results" and "/" stays "/".
    QString folder = jgml;
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

QString resultFolderFor(const QString& jgml, const QString& fallback)
{
    // A jgml of only spaces counts as unset; a jgml that is set is passed on untrimmed.
    return jgml.trimmed().isEmpty() ? fallback : resultFolderPath(jgml);
}

QString resultFileName(const QString& number, const QString& name)
{
    return number + name + kResultEnding;
}

bool isResultFileName(const QString& fileName)
{
    return fileName.endsWith(kResultEnding, Qt::CaseSensitive);
}

QString laterAttemptFileName(const QString& number, const QString& name, int attempt)
{
    return resultFileName(number, name) + u'.' + QString::number(attempt);
}

bool isLaterAttemptFileName(const QString& fileName)
{
    return endsWithNumbered(fileName, kResultEnding);
}

std::optional<QString> resultNameOf(const QString& fileName, const QString& number,
                                    const QString& typedName)
{
    const std::optional<QString> stem = resultStem(fileName);
    // The stem must begin with the 学号 and leave something after it: for number "12", "12.mdb"
    // yields nothing and "12张三.mdb" yields "张三".
    if (!stem || number.isEmpty() || !stem->startsWith(number) || stem->size() == number.size())
        return std::nullopt;
    const QString name = stem->mid(number.size());
    // The typed name wins even where the cut is ambiguous. With number "12" and typed name "3张三",
    // "123张三.mdb" yields "3张三"; any other typed name rejects that file, since "2" and "3" could
    // belong to one 学号.
    if (name == typedName)
        return name;
    if (couldGoOn(number.back(), name.front()))
        return std::nullopt;
    return name;
}

std::optional<HandedInResult> latestResultOf(const QString& folder, const QString& number,
                                             const QString& typedName)
{
    std::optional<HandedInResult> latest;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        // Every file whose name passes resultNameOf counts, whatever 姓名 it carries; a part file
        // ends in ".part" and never passes.
        const std::optional<QString> name = resultNameOf(entry.fileName(), number, typedName);
        if (!name)
            continue;
        const QDateTime written = entry.lastModified();
        // Only a strictly later time replaces the kept result, so among equal times the first file
        // listed stays.
        if (!latest || latest->written < written)
            latest = HandedInResult{*name, written};
    }
    return latest;
}

std::optional<HandedInResult> resultOfJournal(const QString& folder, const QString& number,
                                              const QString& typedName, const QString& journalPath)
{
    std::optional<HandedInResult> latest = latestResultOf(folder, number, typedName);
    // A result written at the same moment as the journal's last change still counts as that
    // attempt's own.
    if (latest && latest->written >= QFileInfo(journalPath).lastModified())
        return latest;
    return std::nullopt;
}

EntryKind entryKindOf(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status looks at a link itself rather than its target, and the error_code form
    // reports failure through `error` instead of throwing.
    const fs::file_status status = fs::symlink_status(fs::path(path.toStdU16String()), error);
    switch (status.type()) {
    case fs::file_type::not_found:
        return EntryKind::Nothing;
    case fs::file_type::regular:
        return EntryKind::File;
    case fs::file_type::symlink:
        return EntryKind::Link;
    case fs::file_type::directory:
        return EntryKind::Folder;
    default:
        // Something that cannot even be looked at is no journal either.
        return EntryKind::Other;
    }
}

QString journalFileName(const QString& number, const QString& name)
{
    return number + name + kJournalEnding;
}

bool isJournalFileName(const QString& fileName)
{
    return fileName.endsWith(kJournalEnding, Qt::CaseSensitive);
}

QString setAsideJournalFileName(const QString& journalFileName, int n)
{
    // With journal "12张三.attempt" and n 1 this gives "12张三.attempt.1", which
    // isSetAsideJournalFileName accepts.
    return journalFileName + u'.' + QString::number(n);
}

bool isSetAsideJournalFileName(const QString& fileName)
{
    return endsWithNumbered(fileName, kJournalEnding);
}

QString partFileName(const QString& finalName)
{
    // The 32 lowercase hex digits of the Id128 form are what the pattern in
    // removeAbandonedPartFiles expects, as in ".12张三.mdb-<32 hex digits>.part".
    return u"."_s + finalName + u"-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".part"_s;
}

void removeAbandonedPartFiles(const QString& folder)
{
    // The glob below lists candidates, hidden ones included; this pattern then keeps only names
    // that partFileName could have made.
    static const QRegularExpression part(u"^\\..*-[0-9a-f]{32}\\.part$"_s);
    // The cutoff is 600 seconds before now, in UTC, and each file's time is converted to UTC
    // before it is compared.
    const QDateTime abandoned = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList({u".*.part"_s}, QDir::Files | QDir::Hidden)) {
        // A time that cannot be read is no proof of age: the file may be mid-write.
        const QDateTime modified = entry.lastModified();
        if (!part.match(entry.fileName()).hasMatch() || !modified.isValid() ||
            modified.toUTC() >= abandoned)
            continue;
        // The companion "-journal" file goes along with the part file. Results of QFile::remove
        // are not checked, so a file that stays is met again at the next call.
        QFile::remove(entry.filePath() + u"-journal"_s);
        QFile::remove(entry.filePath());
    }
}

} // namespace korv::store
