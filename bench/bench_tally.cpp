#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/ResultTable.h"
#include "store/SuiteSettings.h"
#include "tally/IsolatedResultReader.h"
#include "tally/ResultCollection.h"
#include "tally/ResultFileReading.h"
#include "tally/SummaryExport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCandidates = 2000;

const korv::DatabaseKey& suiteKey()
{
    return korv::DatabaseKey::forPassword(korv::SuiteSettings::defaultDatabasePassword());
}

// A result folder of kCandidates result files, made once per process.
const QTemporaryDir& resultFolder()
{
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        for (int i = 0; i < kCandidates; ++i) {
            const QString number = u"2026%1"_s.arg(i, 5, 10, QChar(u'0'));
            korv::Database file = korv::Database::createEncrypted(
                QDir(made.path()).filePath(number + u"考生.mdb"_s), suiteKey());
            korv::createResultTable(file);
            korv::appendResult(file, {number, u"考生"_s, 90, 40, 20, 20, 10, u"第1套试卷"_s,
                                      u"2026/12/13 09:05:03"_s});
        }
        return made;
    }();
    return folder;
}

// The whole click of the grading tool: list, sort, collect into the summary, write
// the spreadsheet. The key is derived once per process, as the tool does.
void BM_collectAndExport(benchmark::State& state)
{
    const QString folder = resultFolder().path();
    suiteKey();
    QTemporaryDir program;
    const QDir programDir(program.path());
    for (auto _ : state) {
        const QStringList names = korv::resultFileNames(folder);
        const korv::Collection collection =
            korv::collectResults(folder, names, programDir.filePath(u"成绩汇总.mdb"_s), suiteKey());
        if (collection.records.size() != kCandidates)
            state.SkipWithError("not every result file was collected");
        korv::exportSummary(programDir.filePath(u"成绩汇总.xls"_s),
                            korv::summaryWorkbook(collection.records));
    }
}
BENCHMARK(BM_collectAndExport)->Unit(benchmark::kMillisecond);

// Reading every result file through the reader process, against reading them in this
// process with the same code: the price of isolating the engine from forged files.
void BM_readThroughReader(benchmark::State& state)
{
    const QDir folder(resultFolder().path());
    QStringList paths;
    for (const QString& name : korv::resultFileNames(folder.path()))
        paths.append(folder.filePath(name));
    korv::IsolatedResultReader reader(suiteKey());
    qsizetype records = 0;
    for (auto _ : state) {
        records = 0;
        for (const korv::ResultFileOutcome& outcome : reader.readAll(paths))
            records += std::holds_alternative<korv::ResultFileContent>(outcome) ? 1 : 0;
    }
    if (records != kCandidates)
        state.SkipWithError("not every result file was read");
}
BENCHMARK(BM_readThroughReader)->Unit(benchmark::kMillisecond);

void BM_readInThisProcess(benchmark::State& state)
{
    const QDir folder(resultFolder().path());
    const QStringList names = korv::resultFileNames(folder.path());
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(
                korv::readUntrustedResultFile(folder.filePath(name), suiteKey(), 1500));
    }
}
BENCHMARK(BM_readInThisProcess)->Unit(benchmark::kMillisecond);

void BM_exportOnly(benchmark::State& state)
{
    QList<korv::ResultRecord> records;
    for (int i = 0; i < kCandidates; ++i)
        records.append({u"2026%1"_s.arg(i), u"考生"_s, 90, 40, 20, 20, 10, u"第1套试卷"_s,
                        u"2026/12/13 09:05:03"_s});
    QTemporaryDir program;
    const QString path = QDir(program.path()).filePath(u"成绩汇总.xls"_s);
    for (auto _ : state)
        korv::exportSummary(path, korv::summaryWorkbook(records));
}
BENCHMARK(BM_exportOnly)->Unit(benchmark::kMillisecond);

} // namespace
