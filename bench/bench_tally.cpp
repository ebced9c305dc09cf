#include "store/AnswerTable.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/QuestionTable.h"
#include "store/ResultTable.h"
#include "store/SuiteSettings.h"
#include "store/Transaction.h"
#include "tally/IsolatedResultReader.h"
#include "tally/ResultCollection.h"
#include "tally/ResultFileReading.h"
#include "tally/SummaryExport.h"
#include "tally/SummaryRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCandidates = 2000;

const korv::DatabaseKey& suiteKey()
{
    return korv::DatabaseKey::forPassword(korv::SuiteSettings::defaultDatabasePassword());
}

// A paper of 100 questions, 40 single-choice, 20 multiple-choice, 20 true/false and
// 20 fill-in, answered by candidate `i` so that answers and totals vary.
QList<korv::AnswerRow> answersOf(int i)
{
    using T = korv::QuestionType;
    QList<korv::AnswerRow> rows;
    for (int q = 0; q < 100; ++q) {
        const T type = q < 40   ? T::SingleChoice
                       : q < 60 ? T::MultipleChoice
                       : q < 80 ? T::TrueFalse
                                : T::FillIn;
        const bool right = (i * 7 + q * 3) % 10 < 6;
        const QString given = (i + q) % 13 == 0 ? QString() : QString(QChar(u'A' + (i + q) % 4));
        rows.append({q + 1, type, korv::subjectIdFor(type, q + 1), right ? u"A"_s : given, u"A"_s,
                     right, right ? 1 : 0});
    }
    return rows;
}

// A result folder of kCandidates result files of 100 answers each, made once per process.
const QTemporaryDir& resultFolder()
{
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        for (int i = 0; i < kCandidates; ++i) {
            const QString number = u"2026%1"_s.arg(i, 5, 10, QChar(u'0'));
            korv::Database file = korv::Database::createEncrypted(
                QDir(made.path()).filePath(number + u"考生.mdb"_s), suiteKey());
            korv::Transaction change(file);
            const QList<korv::AnswerRow> answers = answersOf(i);
            const auto total = static_cast<std::int32_t>(
                std::count_if(answers.begin(), answers.end(),
                              [](const korv::AnswerRow& row) { return row.right; }));
            korv::createResultTable(file);
            korv::appendResult(file, {number, u"考生"_s, total, 0, 0, 0, 0, u"第1套试卷"_s,
                                      u"2026/12/13 09:05:03"_s});
            korv::createAnswerTable(file);
            korv::appendAnswers(file, answers);
            change.commit();
        }
        return made;
    }();
    return folder;
}

// The whole click of the grading tool: list, sort, collect into the summary, analyse
// the answers, write the spreadsheet of four sheets. The key is derived once per
// process, as the tool does.
void BM_collectAndAnalyse(benchmark::State& state)
{
    const QString folder = resultFolder().path();
    suiteKey();
    QTemporaryDir program;
    QHash<QString, QString> texts;
    for (const korv::AnswerRow& row : answersOf(0))
        texts.insert(row.subjectid, u"题目"_s + row.subjectid);
    for (auto _ : state) {
        const korv::SummaryRunReport report =
            korv::runSummary({folder, program.path(), texts}, suiteKey());
        if (!report.written || report.distribution.count != kCandidates ||
            report.messages[0].text.contains(u"试题分析"_s))
            state.SkipWithError("not every result file was collected and analysed");
    }
}
BENCHMARK(BM_collectAndAnalyse)->Unit(benchmark::kMillisecond);

// The same click without the analysis: what the answers add is the difference.
void BM_collectWithoutAnalysis(benchmark::State& state)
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
BENCHMARK(BM_collectWithoutAnalysis)->Unit(benchmark::kMillisecond);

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
