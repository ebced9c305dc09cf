#include "ResultCollection.h"

#include "reader/IsolatedResultReader.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "tally/CodeUnitOrder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// Why a name that looks like a result file is not read as one; nothing when it is.
std::optional<ResultFileOutcome> readableProblem(const QFileInfo& file)
{
    if (file.isSymLink())
        return u"是符号链接，未汇总"_s;
    if (file.isDir())
        return u"是文件夹，不是考试结果文件"_s;
    if (file.isHidden())
        return u"是隐藏文件，未汇总"_s;
    return std::nullopt;
}

Database openOrCreateSummary(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        Database summary = Database::createPlain(path);
        createSummaryTable(summary);
        return summary;
    }
    return Database::openPlain(path);
}

} // namespace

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
    Database summary = openOrCreateSummary(summaryPath);
    IsolatedResultReader reader(key);
    Collection collection;
    const QDir dir(folder);
    Transaction change(summary);
    if (summary.hasTable("成绩"))
        clearResults(summary);
    else
        createSummaryTable(summary);
    // Names that cannot be read as result files are told apart here; the others go
    // to the reader together.
    QList<std::optional<ResultFileOutcome>> outcomes(sortedNames.size());
    QStringList paths;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < sortedNames.size(); ++i) {
        if (!isResultFileName(sortedNames[i]))
            continue;
        const QString path = dir.filePath(sortedNames[i]);
        outcomes[i] = readableProblem(QFileInfo(path));
        if (!outcomes[i]) {
            paths.append(path);
            positions.append(i);
        }
    }
    const QList<ResultFileOutcome> read = reader.readAll(paths, [&](qsizetype done) {
        if (progress)
            progress(positions[done - 1] + 1, sortedNames.size());
    });
    for (qsizetype j = 0; j < read.size(); ++j)
        outcomes[positions[j]] = read[j];

    for (qsizetype i = 0; i < sortedNames.size(); ++i) {
        if (!outcomes[i])
            continue;
        if (auto* content = std::get_if<ResultFileContent>(&*outcomes[i])) {
            appendResult(summary, content->record);
            collection.records.append(std::move(content->record));
            collection.answers.append({sortedNames[i], std::move(content->answers)});
        } else {
            collection.skipped.append({sortedNames[i], std::get<QString>(*outcomes[i])});
        }
    }
    if (progress)
        progress(sortedNames.size(), sortedNames.size());
    change.commit();
    collection.uncollected = uncollectedFiles(sortedNames);
    return collection;
}

} // namespace korv
