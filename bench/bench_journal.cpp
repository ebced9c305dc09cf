#include "bench/SyntheticBank.h"
#include "desk/answering/AttemptResume.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/AttemptJournal.h"
#include "store/DatabaseKey.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

namespace {

// The paper the other benchmarks compose: 40 + 30 + 15 + 15 questions.
constexpr std::array<int, 4> kPerType{40, 30, 15, 15};
const QString kNumber = u"2026001"_s;
const QString kName = u"考生"_s;

const korv::store::DatabaseKey& suiteKey()
{
    return korv::store::DatabaseKey::forPassword(
        korv::store::SuiteSettings::defaultDatabasePassword());
}

// What a candidate gives for slot `slot` of type digit `digit` on the `round`th visit,
// so the stored values keep changing as they would in an exam.
korv::store::JournalSlot answerFor(int digit, int slot, int round)
{
    korv::store::JournalSlot given;
    switch (digit) {
    case 1:
        given.answer = static_cast<std::uint8_t>(1u << ((slot + round) % 4));
        break;
    case 2:
        given.answer = static_cast<std::uint8_t>(1 + (slot + round) % 15);
        break;
    case 3:
        given.answer = static_cast<std::uint8_t>(1 + (slot + round) % 2);
        break;
    default:
        given.text = u"第%1次填写的答案：光合作用"_s.arg(round + 1);
        break;
    }
    given.mark = (slot + round) % 5 == 0 ? u"  *"_s : u"   "_s;
    return given;
}

int digitOfSlot(int slot)
{
    int end = 0;
    for (int t = 0; t < 4; ++t) {
        end += kPerType[t];
        if (slot < end)
            return t + 1;
    }
    return 4;
}

// A 100-question attempt on the synthetic bank's 4 × 9999 questions, every slot
// answered when `answered`, as a journal holds it some way into the exam.
korv::store::AttemptRecord hundredQuestionAttempt(bool answered)
{
    korv::store::AttemptRecord record{kNumber, kName, 7, u"随机组卷"_s, kPerType, 1, 0, {}};
    std::mt19937 random(20261213);
    for (int t = 0; t < 4; ++t) {
        std::vector<int> serials(9999);
        std::iota(serials.begin(), serials.end(), 1);
        std::shuffle(serials.begin(), serials.end(), random);
        for (int i = 0; i < kPerType[t]; ++i) {
            const int slot = static_cast<int>(record.slots.size());
            korv::store::JournalSlot entry =
                answered ? answerFor(t + 1, slot, 0)
                         : korv::store::JournalSlot{{}, 0, {}, u"   "_s, {}};
            entry.subjectid = u"%1%2"_s.arg(t + 1).arg(serials[i], 4, 10, QChar(u'0'));
            record.slots.append(entry);
        }
    }
    if (answered) {
        record.currentQuestion = 87;
        record.usedMs = 41LL * 60 * 1000;
    }
    return record;
}

// The nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double fraction)
{
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

korv::store::AttemptJournal newJournal(const QTemporaryDir& folder)
{
    return korv::store::AttemptJournal::create(
        QDir(folder.path()).filePath(korv::store::journalFileName(kNumber, kName)), suiteKey(),
        hundredQuestionAttempt(false));
}

// One answer as the desk stores it the moment it is given: one committed transaction
// in the journal of a 100-question attempt. The journal lives in the system's temporary
// folder, which must be a real disk for the figure to mean anything (a RAM disk skips
// the sync every commit pays); the label names its file system. The budget is on the
// slow tail, so every call is timed and median and p99 are reported beside the mean.
void storeAnswers(benchmark::State& state, korv::store::AttemptJournal& journal)
{
    const int slots = static_cast<int>(kPerType[0] + kPerType[1] + kPerType[2] + kPerType[3]);

    std::vector<double> millis;
    millis.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int64_t call = 0;
    for (auto _ : state) {
        const int slot = static_cast<int>(call % slots);
        const korv::store::JournalSlot given =
            answerFor(digitOfSlot(slot), slot, static_cast<int>(call / slots));
        const std::int64_t usedMs = 5000 + call * 1700;
        const auto start = std::chrono::steady_clock::now();
        journal.recordAnswer(slot, given.answer, given.text, given.mark, usedMs);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        millis.push_back(took.count() * 1e3);
        ++call;
    }

    // The last answer given must be the one the journal reads back.
    const int lastSlot = static_cast<int>((call - 1) % slots);
    const korv::store::JournalSlot expected =
        answerFor(digitOfSlot(lastSlot), lastSlot, static_cast<int>((call - 1) / slots));
    const korv::store::JournalSlot stored = journal.read().slots.at(lastSlot);
    if (stored.answer != expected.answer || stored.text != expected.text ||
        stored.mark != expected.mark)
        state.SkipWithError("the journal does not hold the last answer given");

    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = percentile(millis, 0.50);
    state.counters["p99_ms"] = percentile(millis, 0.99);
    state.counters["max_ms"] = millis.back();
    state.SetLabel(u"journal on %1"_s
                       .arg(QString::fromUtf8(
                           QStorageInfo(QFileInfo(journal.path()).absolutePath()).fileSystemType()))
                       .toStdString());
}

void BM_recordAnswer(benchmark::State& state)
{
    QTemporaryDir folder;
    korv::store::AttemptJournal journal = newJournal(folder);
    storeAnswers(state, journal);
}
BENCHMARK(BM_recordAnswer)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

// korvtally's invigilator's view, started as the teacher starts it, following a folder.
class RunningMonitor
{
public:
    explicit RunningMonitor(const QString& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath(u"korvtally"_s),
                        {u"--monitor"_s, u"--folder"_s, folder});
        m_process.waitForStarted();
    }
    ~RunningMonitor()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Without an event loop here, only a wait notices that it has ended.
    bool running()
    {
        return !m_process.waitForFinished(0) && m_process.state() == QProcess::Running;
    }

    // The bytes its reader process has read so far; nothing while it has none. The
    // reader starts at the first look at a folder with a file to read.
    std::optional<qint64> readerBytesRead() const
    {
        const QString process = u"/proc/%1"_s.arg(m_process.processId());
        for (const QString& task :
             QDir(process + u"/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray children = readFile(u"%1/task/%2/children"_s.arg(process, task));
            for (const QByteArray& id : children.split(' ')) {
                const QString child = QString::fromLatin1(id.trimmed());
                if (child.isEmpty() ||
                    readFile(u"/proc/%1/comm"_s.arg(child)).trimmed() != "korvreader")
                    continue;
                for (const QByteArray& line : readFile(u"/proc/%1/io"_s.arg(child)).split('\n'))
                    if (line.startsWith("rchar:"))
                        return line.mid(6).trimmed().toLongLong();
            }
        }
        return std::nullopt;
    }

    // Waits until the reader has read something: the folder has had its first look.
    bool waitUntilReading(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (!readerBytesRead()) {
            if (!running() || waited.elapsed() > timeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcess m_process;
};

// The same answers stored while the invigilator's view follows the folder. It reads
// the journal read-only and without a lock, so the figures should match
// BM_recordAnswer's. Answers stored back to back come faster than the pause the view
// waits for after a change, so it looks at its poll, every two seconds: a few looks in
// a run, each overlapping some stores; monitor_read_kB is what its reader read.
void BM_recordAnswerWhileMonitored(benchmark::State& state)
{
    QTemporaryDir folder;
    korv::store::AttemptJournal journal = newJournal(folder);
    RunningMonitor monitor(folder.path());
    if (!monitor.waitUntilReading(20000)) {
        state.SkipWithError("korvtally --monitor did not start reading the folder");
        return;
    }
    const qint64 readBefore = monitor.readerBytesRead().value_or(0);
    storeAnswers(state, journal);
    const qint64 read = monitor.readerBytesRead().value_or(0) - readBefore;
    if (!state.error_occurred() && (!monitor.running() || read <= 0))
        state.SkipWithError("the monitor did not read the journal while the answers were stored");
    state.counters["monitor_read_kB"] = double(read) / 1024;
}
BENCHMARK(BM_recordAnswerWhileMonitored)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

// Resume after a crash, from the sign-in on: open the journal, read it, check it
// against the bank and rebuild the desk's state with the questions' keys. The bank is
// already open, as the desk opened it at start-up (measured in bench_startup).
void BM_resumeAttempt(benchmark::State& state)
{
    korv::desk::DeskState signedIn;
    korv::desk::QuestionBank bank =
        korv::desk::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), signedIn);
    signedIn.candidateNumber = kNumber;
    signedIn.candidateName = kName;

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(korv::store::journalFileName(kNumber, kName));
    const korv::store::AttemptRecord written = hundredQuestionAttempt(true);
    korv::store::AttemptJournal::create(path, suiteKey(), written);

    korv::desk::DeskState resumed;
    for (auto _ : state) {
        resumed = signedIn;
        const korv::store::AttemptRecord record =
            korv::store::AttemptJournal::open(path, suiteKey()).read();
        if (const auto problem =
                korv::desk::resumeProblem(record, kNumber, kName, resumed.bankCount)) {
            state.SkipWithError(problem->toStdString().c_str());
            break;
        }
        korv::desk::restoreAttempt(record, bank, resumed);
        benchmark::DoNotOptimize(resumed.candidatePaper);
    }

    const korv::desk::CandidatePaper& paper = resumed.candidatePaper;
    const bool whole = paper.size() == written.slots.size() &&
                       paper.slotKey.size() == paper.size() &&
                       std::none_of(paper.slotKey.begin(), paper.slotKey.end(),
                                    [](const QString& key) { return key.isEmpty(); }) &&
                       resumed.currentQuestion == written.currentQuestion;
    if (!state.error_occurred() && !whole)
        state.SkipWithError("the resumed paper is not the journalled one");
}
BENCHMARK(BM_resumeAttempt)->Unit(benchmark::kMillisecond);

} // namespace
