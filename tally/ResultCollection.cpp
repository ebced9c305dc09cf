#include "ResultCollection.h"

#include "reader/IsolatedResultReader.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "tally/CodeUnitOrder.h"
#include "tally/SummaryOutputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// What a name that is neither a file nor a folder stands for, for the teacher.
QString specialFileProblem(const QFileInfo& file)
{
    std::error_code failure;
    switch (std::filesystem::status(nativePath(file.filePath()), failure).type()) {
    case std::filesystem::file_type::fifo:
        return u"是一个命名管道，不是结果文件"_s;
    case std::filesystem::file_type::socket:
        return u"是一个套接字，不是结果文件"_s;
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return u"是一个设备文件，不是结果文件"_s;
    default:
        break;
    }
    return u"不是普通文件，不是结果文件"_s;
}

// Every name's outcome, in the order of `sortedNames`: the result files are read by the
// reader process, never in this one.
Collection readResults(const QString& folder, const QStringList& sortedNames,
                       const DatabaseKey& key,
                       const std::function<void(qsizetype, qsizetype)>& progress)
{
    const QDir dir(folder);
    // Names that cannot be read as result files are told apart here; the others go to
    // the reader together.
    QList<std::optional<ResultFileOutcome>> outcomes(sortedNames.size());
    QStringList paths;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < sortedNames.size(); ++i) {
        if (!isResultFileName(sortedNames[i]))
            continue;
        const QString path = dir.filePath(sortedNames[i]);
        if (const auto problem = notAPlainFileProblem(QFileInfo(path)))
            outcomes[i] = *problem;
        if (!outcomes[i]) {
            paths.append(path);
            positions.append(i);
        }
    }
    IsolatedResultReader reader(key);
    const QList<ResultFileOutcome> read = reader.readAll(paths, [&](qsizetype done) {
        if (progress)
            progress(positions[done - 1] + 1, sortedNames.size());
    });
    for (qsizetype j = 0; j < read.size(); ++j)
        outcomes[positions[j]] = read[j];

    Collection collection;
    for (qsizetype i = 0; i < sortedNames.size(); ++i) {
        if (!outcomes[i])
            continue;
        if (auto* content = std::get_if<ResultFileContent>(&*outcomes[i])) {
            collection.records.append(std::move(content->record));
            collection.answers.append({sortedNames[i], std::move(content->answers)});
        } else {
            collection.skipped.append({sortedNames[i], std::get<QString>(*outcomes[i])});
        }
    }
    collection.skipped += undecodableResultFiles(folder);
    collection.uncollected = uncollectedFiles(sortedNames);
    return collection;
}

// What the engine keeps beside a database while it changes it. Beside a summary about
// to be replaced, they would be rolled into the new one at its next opening.
void removeSideFiles(const QString& path)
{
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
}

} // namespace

std::optional<QString> notAPlainFileProblem(const QFileInfo& file)
{
    if (file.isSymLink())
        return u"是符号链接，未读取"_s;
    if (file.isDir())
        return u"是文件夹，不是考试结果文件"_s;
    if (!file.isFile())
        return specialFileProblem(file);
    if (file.isHidden())
        return u"是隐藏文件，未读取"_s;
    return std::nullopt;
}

QString readableFileName(const QByteArray& name)
{
    QString readable;
    for (qsizetype at = 0; at < name.size();) {
        // A character takes one to four bytes; a shorter piece of a longer one is not
        // valid on its own.
        qsizetype length = 1;
        while (length <= 4 && at + length <= name.size() &&
               !QByteArrayView(name).sliced(at, length).isValidUtf8())
            ++length;
        if (length <= 4 && at + length <= name.size()) {
            readable += QString::fromUtf8(name.sliced(at, length));
            at += length;
        } else {
            readable +=
                u"\\x"_s + u"%1"_s.arg(uint(quint8(name[at])), 2, 16, QChar(u'0')).toUpper();
            ++at;
        }
    }
    return readable;
}

QString undecodableNameText()
{
    return u"文件名不是 UTF-8 编码，无法读取，未汇总"_s;
}

QList<SkippedFile> undecodableResultFiles(const QString& folder)
{
    QList<SkippedFile> files;
#ifndef Q_OS_WIN
    // Stepped with an error code: a folder that changes meanwhile must not throw.
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(nativePath(folder), failure);
         !failure && entry != std::filesystem::directory_iterator(); entry.increment(failure)) {
        const QByteArray name = QByteArray::fromStdString(entry->path().filename().native());
        const QString readable = readableFileName(name);
        if (!name.isValidUtf8() && isResultFileName(readable))
            files.append({readable, undecodableNameText()});
    }
#else
    Q_UNUSED(folder)
#endif
    std::sort(files.begin(), files.end(), [](const SkippedFile& a, const SkippedFile& b) {
        return codeUnitsBefore(a.name, b.name);
    });
    return files;
}

QStringList resultFileNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    // Hidden files and folders too, so a result file that cannot be collected is
    // still named to the teacher.
    QStringList names;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Unsorted)) {
        if (!entry.isDir() || isResultFileName(entry.fileName()))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(), codeUnitsBefore);
    return names;
}

UncollectedFiles uncollectedFiles(const QStringList& names)
{
    UncollectedFiles files;
    for (const QString& name : names) {
        if (isLaterAttemptFileName(name))
            files.laterAttempts.append(name);
        else if (isJournalFileName(name))
            files.unfinished.append(name);
        else if (isSetAsideJournalFileName(name))
            files.setAside.append(name);
    }
    return files;
}

Collection collectResults(const QString& folder, const QStringList& sortedNames,
                          const QString& summaryPath, const DatabaseKey& key,
                          const std::function<void(qsizetype, qsizetype)>& progress)
{
    // A summary already there may be anyone's: opening it would run whatever its schema
    // holds. The new one is written under a name of its own and moved over it.
    const QFileInfo target(summaryPath);
    const QString part = target.dir().filePath(partFileName(target.fileName()));
    Collection collection;
    try {
        // Made first, so a folder that cannot take it fails before any file is read.
        Database summary = Database::createPlain(part);
        createSummaryTable(summary);
        collection = readResults(folder, sortedNames, key, progress);
        Transaction change(summary);
        for (const ResultRecord& record : collection.records)
            appendResult(summary, record);
        change.commit();
        // The summary is closed at the end of this block, before the move: a file still
        // open cannot be moved on Windows.
    } catch (...) {
        // A failed or stopped run leaves no part behind.
        QFile::remove(part);
        removeSideFiles(part);
        throw;
    }
    removeSideFiles(summaryPath);
    if (!moveReplacing(part, summaryPath)) {
        QFile::remove(part);
        throw StoreError(StoreError::Kind::Io, summaryPath,
                         u"cannot move the new summary into place"_s);
    }
    if (progress)
        progress(sortedNames.size(), sortedNames.size());
    return collection;
}

} // namespace korv::tally
