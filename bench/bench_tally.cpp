#include "core/SystemClock.h"
#include "reader/IsolatedResultReader.h"
#include "reader/ResultFileReading.h"
#include "store/AnswerTable.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/QuestionTable.h"
#include "store/ResultFolder.h"
#include "store/ResultTable.h"
#include "store/SuiteSettings.h"
#include "store/Transaction.h"
#include "tally/LabMonitor.h"
#include "tally/ResultCollection.h"
#include "tally/SummaryExport.h"
#include "tally/SummaryRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

using namespace korv::store;
using namespace korv::core;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::tally;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCandidates = 2000;

const korv::store::DatabaseKey& suiteKey()
{
    return korv::store::DatabaseKey::forPassword(
        korv::store::SuiteSettings::defaultDatabasePassword());
}

// A paper of 100 questions, 40 single-choice, 20 multiple-choice, 20 true/false and
// 20 fill-in, answered by candidate `i` so that answers and totals vary.
QList<korv::store::AnswerRow> answersOf(int i)
{
    using T = korv::store::QuestionType;
    QList<korv::store::AnswerRow> rows;
    for (int q = 0; q < 100; ++q) {
        const T type = q < 40   ? T::SingleChoice
                       : q < 60 ? T::MultipleChoice
                       : q < 80 ? T::TrueFalse
                                : T::FillIn;
        const bool right = (i * 7 + q * 3) % 10 < 6;
        const QString given = (i + q) % 13 == 0 ? QString() : QString(QChar(u'A' + (i + q) % 4));
        rows.append({q + 1, type, korv::store::subjectIdFor(type, q + 1), right ? u"A"_s : given,
                     u"A"_s, right, right ? 1 : 0});
    }
    return rows;
}

// Candidate `i`'s result file of 100 answers, in `folder`.
void writeResultFile(const QString& folder, int i)
{
    const QString number = u"2026%1"_s.arg(i, 5, 10, QChar(u'0'));
    korv::store::Database file = korv::store::Database::createEncrypted(
        QDir(folder).filePath(number + u"考生.mdb"_s), suiteKey());
    korv::store::Transaction change(file);
    const QList<korv::store::AnswerRow> answers = answersOf(i);
    const auto total = static_cast<std::int32_t>(
        std::count_if(answers.begin(), answers.end(),
                      [](const korv::store::AnswerRow& row) { return row.right; }));
    korv::store::createResultTable(file);
    korv::store::appendResult(
        file, {number, u"考生"_s, total, 0, 0, 0, 0, u"第1套试卷"_s, u"2026/12/13 09:05:03"_s});
    korv::store::createAnswerTable(file);
    korv::store::appendAnswers(file, answers);
    change.commit();
}

// A result folder of kCandidates result files of 100 answers each, made once per process.
const QTemporaryDir& resultFolder()
{
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        for (int i = 0; i < kCandidates; ++i)
            writeResultFile(made.path(), i);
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
    for (const korv::store::AnswerRow& row : answersOf(0))
        texts.insert(row.subjectid, u"题目"_s + row.subjectid);
    for (auto _ : state) {
        const korv::tally::SummaryRunReport report =
            korv::tally::runSummary({folder, program.path(), texts, std::nullopt}, suiteKey());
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
        const QStringList names = korv::tally::resultFileNames(folder);
        const korv::tally::Collection collection = korv::tally::collectResults(
            folder, names, programDir.filePath(u"成绩汇总.mdb"_s), suiteKey());
        if (collection.records.size() != kCandidates)
            state.SkipWithError("not every result file was collected");
        korv::tally::exportSummary(programDir.filePath(u"成绩汇总.xls"_s),
                                   korv::tally::summaryWorkbook(collection.records));
    }
}
BENCHMARK(BM_collectWithoutAnalysis)->Unit(benchmark::kMillisecond);

// Reading every result file through the reader process, against reading them in this
// process with the same code: the price of isolating the engine from forged files.
void BM_readThroughReader(benchmark::State& state)
{
    const QDir folder(resultFolder().path());
    QStringList paths;
    for (const QString& name : korv::tally::resultFileNames(folder.path()))
        paths.append(folder.filePath(name));
    korv::reader::IsolatedResultReader reader(suiteKey());
    qsizetype records = 0;
    for (auto _ : state) {
        records = 0;
        for (const korv::reader::ResultFileOutcome& outcome : reader.readAll(paths))
            records += std::holds_alternative<korv::reader::ResultFileContent>(outcome) ? 1 : 0;
    }
    if (records != kCandidates)
        state.SkipWithError("not every result file was read");
}
BENCHMARK(BM_readThroughReader)->Unit(benchmark::kMillisecond);

void BM_readInThisProcess(benchmark::State& state)
{
    const QDir folder(resultFolder().path());
    const QStringList names = korv::tally::resultFileNames(folder.path());
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(
                korv::reader::readUntrustedResultFile(folder.filePath(name), suiteKey(), 1500));
    }
}
BENCHMARK(BM_readInThisProcess)->Unit(benchmark::kMillisecond);

void BM_exportOnly(benchmark::State& state)
{
    QList<korv::store::ResultRecord> records;
    for (int i = 0; i < kCandidates; ++i)
        records.append({u"2026%1"_s.arg(i), u"考生"_s, 90, 40, 20, 20, 10, u"第1套试卷"_s,
                        u"2026/12/13 09:05:03"_s});
    QTemporaryDir program;
    const QString path = QDir(program.path()).filePath(u"成绩汇总.xls"_s);
    for (auto _ : state)
        korv::tally::exportSummary(path, korv::tally::summaryWorkbook(records));
}
BENCHMARK(BM_exportOnly)->Unit(benchmark::kMillisecond);

// A lab in the middle of an exam, as the invigilator's view finds it: kLabDesks
// candidates answering, their journals of the same 100-question paper some way in,
// and kLabDesks who have handed in. Made once per process; the journals stay open, so
// a benchmark can answer on every desk.
constexpr int kLabDesks = 60;

struct Lab
{
    QTemporaryDir folder;
    std::vector<korv::store::AttemptJournal> journals;
    std::int64_t round = 0; // answers given on every desk since the journals were made
};

korv::store::AttemptRecord attemptOf(int desk)
{
    korv::store::AttemptRecord record{u"2027%1"_s.arg(desk, 5, 10, QChar(u'0')),
                                      u"考生"_s,
                                      1,
                                      u"第1套试卷"_s,
                                      {40, 20, 20, 20},
                                      1,
                                      0,
                                      {}};
    for (const korv::store::AnswerRow& row : answersOf(desk))
        record.slots.append({row.subjectid, 0, {}, u"   "_s, {}});
    // Desks are between a third and two thirds through.
    const int answered = 33 + desk % 34;
    for (int slot = 0; slot < answered; ++slot) {
        if (slot >= 80)
            record.slots[slot].text = u"光合作用"_s;
        else
            record.slots[slot].answer = static_cast<std::uint8_t>(1u << (slot + desk) % 4);
    }
    record.currentQuestion = answered + 1;
    record.usedMs = 60'000LL * answered / 2;
    return record;
}

Lab& lab()
{
    static Lab made = [] {
        Lab lab;
        for (int desk = 0; desk < kLabDesks; ++desk) {
            writeResultFile(lab.folder.path(), desk);
            const korv::store::AttemptRecord record = attemptOf(desk);
            lab.journals.push_back(korv::store::AttemptJournal::create(
                QDir(lab.folder.path())
                    .filePath(korv::store::journalFileName(record.number, record.name)),
                suiteKey(), record));
        }
        return lab;
    }();
    return made;
}

// What every desk's journal says about the time used after `round` answers each.
std::int64_t usedMsAfter(int desk, std::int64_t round)
{
    return attemptOf(desk).usedMs + round * 1000;
}

// One more answer on every desk, on the question after those already answered.
void answerOnEveryDesk(Lab& lab)
{
    ++lab.round;
    for (int desk = 0; desk < kLabDesks; ++desk) {
        const int slot = static_cast<int>((attemptOf(desk).currentQuestion - 1 + lab.round) % 80);
        lab.journals[desk].recordAnswer(slot, 2, {}, u"   "_s, usedMsAfter(desk, lab.round));
    }
}

// Every candidate in a row, each running desk's showing the time its journal holds.
bool showsTheLab(const QList<korv::tally::LabRow>& rows, const Lab& lab)
{
    if (rows.size() != 2 * kLabDesks)
        return false;
    int running = 0;
    int finished = 0;
    for (const korv::tally::LabRow& row : rows) {
        if (row.state == korv::tally::LabState::Finished) {
            ++finished;
        } else if (row.state == korv::tally::LabState::Answering) {
            const int desk = row.number.mid(4).toInt();
            if (row.usedMs != usedMsAfter(desk, lab.round))
                return false;
            ++running;
        }
    }
    return running == kLabDesks && finished == kLabDesks;
}

enum class LabLook
{
    EveryJournalChanged, // the lab's steady state: each desk has written since the last look
    NothingChanged,
    FirstLook, // a monitor just opened: every file read, the reader process started
};

// One look of the invigilator's view at the lab's folder, through the real reader
// process. Budget: 50 ms for a look over 60 journals and 60 result files.
void BM_monitorRefresh(benchmark::State& state, LabLook look)
{
    Lab& folder = lab();
    const korv::core::SystemClock clock;
    std::optional<korv::tally::LabMonitor> monitor;
    monitor.emplace(folder.folder.path(), suiteKey(), clock, korv::tally::LabLimits{});
    monitor->refresh();
    for (auto _ : state) {
        if (look == LabLook::EveryJournalChanged)
            answerOnEveryDesk(folder);
        if (look == LabLook::FirstLook)
            monitor.emplace(folder.folder.path(), suiteKey(), clock, korv::tally::LabLimits{});
        const auto start = std::chrono::steady_clock::now();
        monitor->refresh();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (!showsTheLab(monitor->rows(), folder)) {
            state.SkipWithError("the view does not show every desk as its files hold it");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_monitorRefresh, everyJournalChanged, LabLook::EveryJournalChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_monitorRefresh, nothingChanged, LabLook::NothingChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_monitorRefresh, firstLook, LabLook::FirstLook)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
