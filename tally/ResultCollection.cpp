#include "ResultCollection.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

bool codeUnitsBefore(const QString& left, const QString& right)
{
    const QStringView a(left);
    const QStringView b(right);
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

// The first row of a candidate's result file, or why there is none.
std::variant<ResultRecord, QString> readResultFile(const QString& path, const DatabaseKey& key)
{
    try {
        Database source = Database::openEncrypted(path, key);
        if (!source.hasTable("成绩"))
            return u"不是考试结果文件（其中没有“成绩”表）"_s;
        std::optional<ResultRecord> first = readFirstResult(source);
        if (!first)
            return u"其中没有成绩记录"_s;
        return *first;
    } catch (const StoreError& error) {
        return error.cause();
    }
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
    QStringList names = dir.entryList(QDir::Files, QDir::Unsorted);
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
    Collection collection;
    const QDir dir(folder);
    Transaction change(summary);
    if (summary.hasTable("成绩"))
        clearResults(summary);
    else
        createSummaryTable(summary);
    for (qsizetype i = 0; i < sortedNames.size(); ++i) {
        const QString& name = sortedNames[i];
        if (isResultFileName(name)) {
            auto read = readResultFile(dir.filePath(name), key);
            if (auto* record = std::get_if<ResultRecord>(&read)) {
                appendResult(summary, *record);
                collection.records.append(std::move(*record));
            } else {
                collection.skipped.append({name, std::get<QString>(read)});
            }
        }
        if (progress)
            progress(i + 1, sortedNames.size());
    }
    change.commit();
    collection.uncollected = uncollectedFiles(sortedNames);
    return collection;
}

} // namespace korv
