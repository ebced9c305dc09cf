// A lab of desks handing in at the same moment into one shared result folder while
// the grading tool collects from it. Every desk is a process of its own, as on the
// real lab PCs: this executable started again with a hidden first argument.
#include "desk/flow/ResultFile.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "tally/ResultCollection.h"
#include "tests/support/BankFixture.h"
#include "tests/support/StoredRows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::desk;
using namespace korv::tally;
using namespace korv::bank;

namespace {

constexpr int kDesks = 60;
constexpr char kDeskMode[] = "--korv-desk";

// How a desk process ends, so a failure names the stage it failed in.
enum DeskExit
{
    HandedIn = 0,
    BadArguments = 2,
    JournalDiffers = 3,
    NoStartSignal = 4,
    StoreFailed = 5,
    JournalLeft = 6,
};

QString candidateNumber(int desk)
{
    return u"20260%1"_s.arg(desk, 2, 10, QChar(u'0'));
}

QString candidateName(int desk)
{
    return u"考生%1"_s.arg(desk);
}

// Scores that differ from desk to desk, so a row read from another candidate's file,
// or one put together from two files, cannot pass for the right one.
ResultRecord resultOf(int desk)
{
    const int single = desk % 7 * 2;
    const int multiple = desk % 5 * 3;
    const int trueFalse = desk % 3;
    const int fillIn = desk % 4 * 2;
    return {candidateNumber(desk),
            candidateName(desk),
            single + multiple + trueFalse + fillIn,
            single,
            multiple,
            trueFalse,
            fillIn,
            desk % 2 ? u"第1套试卷"_s : u"随机组卷"_s,
            u"2026/12/13 10:%1:07"_s.arg(desk - 1, 2, 10, QChar(u'0'))};
}

// A small paper (two single choice, one of each other type), so the desks spend their
// time on the files and not on the answers.
AttemptRecord attemptOf(int desk)
{
    AttemptRecord record{candidateNumber(desk),
                         candidateName(desk),
                         desk % 2 ? 1 : 4,
                         resultOf(desk).试卷号,
                         {2, 1, 1, 1},
                         1,
                         0,
                         {}};
    for (const QString& id : {u"10003"_s, u"10017"_s, u"20002"_s, u"30005"_s, u"40001"_s})
        record.slots.append({id, 0, {}, u"   "_s, {}});
    return record;
}

QString describe(const ResultRecord& r)
{
    return u"%1 %2 %3 (%4 %5 %6 %7) %8 %9"_s.arg(r.学号, r.姓名)
        .arg(r.总分)
        .arg(r.单选题)
        .arg(r.多选题)
        .arg(r.是非题)
        .arg(r.填空题)
        .arg(r.试卷号, r.提交时间);
}

// One desk: its attempt with a few answers in the journal, then, on the common start
// signal, the hand-in exactly as the desk does it: the result into place first, the
// journal closed and removed after.
int runDesk(const QString& folder, int desk)
{
    const DatabaseKey& key = test::suiteKey();
    const QString journalPath =
        QDir(folder).filePath(journalFileName(candidateNumber(desk), candidateName(desk)));
    try {
        AttemptRecord expected = attemptOf(desk);
        std::optional<AttemptJournal> journal;
        journal.emplace(AttemptJournal::create(journalPath, key, expected));
        const std::uint8_t single = static_cast<std::uint8_t>(1u << (desk % 4));
        journal->recordAnswer(0, single, {}, u"   "_s, 1000 + desk);
        journal->recordAnswer(2, 0b0101, {}, u"  *"_s, 2000 + desk);
        journal->recordAnswer(4, 0, u"第%1台的答案"_s.arg(desk), u"   "_s, 3000 + desk);
        journal->recordQuestion(5, 3500 + desk);
        expected.slots[0].answer = single;
        expected.slots[2].answer = 0b0101;
        expected.slots[2].mark = u"  *"_s;
        expected.slots[4].text = u"第%1台的答案"_s.arg(desk);
        expected.currentQuestion = 5;
        expected.usedMs = 3500 + desk;
        expected.answeredMs = 3000 + desk;
        if (journal->read() != expected)
            return JournalDiffers;

        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        // Blocks until the test writes the signal to every desk; end of input means
        // the test is gone, and then nothing is handed in.
        char line[8] = {};
        if (!std::fgets(line, sizeof line, stdin) || std::strcmp(line, "go\n") != 0)
            return NoStartSignal;

        storeResult(folder, resultOf(desk), {}, key);
        journal.reset();
        if (!removeJournal(journalPath))
            return JournalLeft;
    } catch (const StoreError& error) {
        std::fprintf(stderr, "desk %d: %s: %s\n", desk, qPrintable(error.path()),
                     qPrintable(error.detail()));
        return StoreFailed;
    }
    return HandedIn;
}

// The desk processes of one test; whatever is still running when the test ends,
// passed or failed, is killed and reaped.
class Desks
{
public:
    ~Desks()
    {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcess& start(const QString& folder, int desk)
    {
        auto& process = m_processes.emplace_back(std::make_unique<QProcess>());
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({QString::fromLatin1(kDeskMode), QDir::toNativeSeparators(folder),
                               QString::number(desk)});
        process->start();
        return *process;
    }

    QProcess& operator[](int desk) { return *m_processes[static_cast<std::size_t>(desk - 1)]; }

    bool allEnded()
    {
        bool ended = true;
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning && !process->waitForFinished(0))
                ended = false;
        }
        return ended;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

QString failureOf(QProcess& process, int desk)
{
    return u"desk %1: state %2, exit code %3, output: %4"_s.arg(desk)
        .arg(process.state())
        .arg(process.exitCode())
        .arg(QString::fromLocal8Bit(process.readAllStandardError()));
}

QStringList everyFileIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

class TestManyDesks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sixtyDesksHandInWhileTheTeacherCollects();
};

void TestManyDesks::sixtyDesksHandInWhileTheTeacherCollects()
{
    QElapsedTimer clock;
    clock.start();
    // Every wait below ends by this time, so a hung desk fails the test instead of
    // holding it up.
    const QDeadlineTimer giveUp(45'000);

    QTemporaryDir shared;
    QTemporaryDir program;
    QVERIFY(shared.isValid() && program.isValid());
    const QString folder = QDir(shared.path()).filePath(u"考试结果"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString summaryPath = QDir(program.path()).filePath(u"成绩汇总.mdb"_s);
    const DatabaseKey& key = test::suiteKey();

    QHash<QString, ResultRecord> handedIn;
    QStringList resultNames;
    QStringList journalNames;
    QList<ResultRecord> inNameOrder;
    for (int desk = 1; desk <= kDesks; ++desk) {
        handedIn.insert(candidateNumber(desk), resultOf(desk));
        resultNames.append(resultFileName(candidateNumber(desk), candidateName(desk)));
        journalNames.append(journalFileName(candidateNumber(desk), candidateName(desk)));
        inNameOrder.append(resultOf(desk));
    }
    resultNames.sort();
    journalNames.sort();

    Desks desks;
    for (int desk = 1; desk <= kDesks; ++desk)
        desks.start(folder, desk);
    for (int desk = 1; desk <= kDesks; ++desk) {
        QProcess& process = desks[desk];
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(static_cast<int>(giveUp.remainingTime())))
                QFAIL(qPrintable(u"not ready: "_s + failureOf(process, desk)));
        }
        QCOMPARE(process.readLine(), QByteArray("ready\n"));
    }
    const qint64 readyAfter = clock.elapsed();

    // Every attempt is running and journalled; nothing is handed in yet.
    QCOMPARE(everyFileIn(folder), journalNames);
    QVERIFY(collectResults(folder, resultFileNames(folder), summaryPath, key).records.isEmpty());

    for (int desk = 1; desk <= kDesks; ++desk)
        desks[desk].write("go\n");
    for (int desk = 1; desk <= kDesks; ++desk)
        QVERIFY(desks[desk].waitForBytesWritten(static_cast<int>(giveUp.remainingTime())));

    int rounds = 0;
    int roundsWhileHandingIn = 0;
    qsizetype collectedBefore = 0;
    Collection collection;
    for (bool lastRound = false; !lastRound;) {
        QVERIFY2(!giveUp.hasExpired(), "the desks did not all end in time");
        lastRound = desks.allEnded();
        // The journal first, then the result: a desk removes its journal only after its
        // result is in place, so the order of these two looks can never find neither.
        for (int desk = 1; desk <= kDesks; ++desk) {
            const QDir dir(folder);
            const bool journal = QFileInfo::exists(
                dir.filePath(journalFileName(candidateNumber(desk), candidateName(desk))));
            const bool result = QFileInfo::exists(
                dir.filePath(resultFileName(candidateNumber(desk), candidateName(desk))));
            QVERIFY2(journal || result,
                     qPrintable(u"desk %1 has neither journal nor result; "_s.arg(desk) +
                                failureOf(desks[desk], desk)));
        }

        collection = collectResults(folder, resultFileNames(folder), summaryPath, key);
        ++rounds;
        for (const SkippedFile& skipped : collection.skipped)
            QFAIL(qPrintable(
                u"round %1 skipped %2: %3"_s.arg(rounds).arg(skipped.name, skipped.reason)));
        // Results only ever arrive; one that was seen and is gone again was lost.
        QVERIFY2(collection.records.size() >= collectedBefore,
                 qPrintable(u"round %1 collected %2 after %3"_s.arg(rounds)
                                .arg(collection.records.size())
                                .arg(collectedBefore)));
        QSet<QString> numbers;
        for (const ResultRecord& record : collection.records) {
            QVERIFY2(handedIn.value(record.学号) == record,
                     qPrintable(u"round %1 collected %2"_s.arg(rounds).arg(describe(record))));
            QVERIFY2(!numbers.contains(record.学号), qPrintable(record.学号));
            numbers.insert(record.学号);
        }
        if (!collection.records.isEmpty() && collection.records.size() < kDesks)
            ++roundsWhileHandingIn;
        collectedBefore = collection.records.size();
    }

    for (int desk = 1; desk <= kDesks; ++desk) {
        QProcess& process = desks[desk];
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == HandedIn,
                 qPrintable(failureOf(process, desk)));
    }
    // Exactly one result file per candidate: no journal, no rollback file, no
    // half-written file and no second attempt left behind.
    QCOMPARE(everyFileIn(folder), resultNames);
    QCOMPARE(collection.records, inNameOrder);
    {
        Database summary = Database::openPlain(summaryPath);
        QCOMPARE(test::storedResults(summary), inNameOrder);
    }
    qInfo("%d desks ready after %lld ms, all handed in and collected after %lld ms; "
          "%d collections, %d of them while results were arriving",
          kDesks, readyAfter, clock.elapsed(), rounds, roundsWhileHandingIn);
}

int main(int argc, char* argv[])
{
    // A desk process never becomes a Qt application or a test run.
    if (argc >= 2 && std::strcmp(argv[1], kDeskMode) == 0) {
        bool isNumber = false;
        const int desk = argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt(&isNumber) : 0;
        if (!isNumber || desk < 1 || desk > kDesks)
            return BadArguments;
#ifdef Q_OS_UNIX
        // The desks yield to the collector, so it looks into the folder many times while
        // they hand in: the moments in which a half-written file would show.
        [[maybe_unused]] const int niceness = ::nice(19);
#endif
        return runDesk(QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[2])), desk);
    }
    QCoreApplication application(argc, argv);
    TestManyDesks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_manydesks.moc"
