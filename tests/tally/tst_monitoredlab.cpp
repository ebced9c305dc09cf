// The invigilator's view over a lab of real desk processes sharing one result folder:
// it follows them answering, notices the one that was killed and shows the hand-in
// of the other with the score the desk gave.
//
// The test runs itself as the desks: with --desk it is a child process that drives
// the real Desk and its windows (offscreen) through an examination, takes commands on
// stdin ("answer", "finish") and reports on stdout once each has been carried out.
#include "bank/BankContent.h"
#include "core/SystemClock.h"
#include "desk/desk.h"
#include "store/Database.h"
#include "store/ResultFolder.h"
#include "store/ResultTable.h"
#include "tally/LabMonitor.h"
#include "tally/LabTexts.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::desk;
using namespace korv::tally;
using namespace korv::bank;
using namespace korv::test;

namespace {

const QString kPassword = u"ks2026"_s;
constexpr int kSingleChoiceMarks = 3;
// Longer than the five seconds within which a running desk writes to its journal,
// so only a desk that stopped can pass it.
constexpr int kSilentSeconds = 8;
constexpr int kIdleSeconds = 4;

void report(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// ---- the desk side --------------------------------------------------------------

// Gives the correct answer of the current question, a single choice, as a candidate
// would by mouse, and moves on to the next question.
bool answerCurrentQuestion(QWidget* questions, const DeskState& state)
{
    const int n = state.currentQuestion;
    if (n > state.paperSettings.SCNo)
        return false;
    const QString key = state.candidatePaper.slotKey[n - 1].trimmed().toUpper();
    click(questions, u"OptA_%1"_s.arg(key.front().unicode() - u'A'));
    click(questions, u"CmdNext"_s);
    return true;
}

void handIn(QWidget* questions)
{
    click(questions, u"CmdOver"_s);
    click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok); // the result is kept
    click(shown(u"Frm_Exam"_s), u"CmdEsc"_s);
}

// argv: program folder, 学号, 姓名.
int runDesk(const QStringList& args)
{
    const QString folder = args.value(0);
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
    const SystemClock clock;
    const SuiteSettings settings(folder);
    Desk desk(settings, SuiteKey(settings.databasePassword()), clock,
              QDir(folder).filePath(u"korvane.lock"_s));
    if (!desk.start())
        return 2;
    QObject::connect(&desk, &Desk::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, args.value(1));
    type(start, u"Text2"_s, args.value(2));
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(start, u"CmdStart"_s);
    choosePaper(0);
    type(shown(u"Frm_mima"_s), u"Text1"_s, kPassword);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QWidget* questions = shown(u"Frm_Basic"_s);
    if (!questions || MessageBox::unansweredCount() != 0)
        return 3;
    report(u"ready"_s);

    // Commands arrive while the desk runs its event loop, journal timer included.
    QByteArray pending;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // The test is gone.
            commands.setEnabled(false);
            QCoreApplication::exit(5);
            return;
        }
        pending.append(buffer, got);
        while (pending.contains('\n')) {
            const QByteArray command = pending.left(pending.indexOf('\n'));
            pending.remove(0, command.size() + 1);
            if (command == "answer") {
                const int n = desk.state().currentQuestion;
                report(answerCurrentQuestion(questions, desk.state())
                           ? u"answered %1"_s.arg(n)
                           : u"no single choice at %1"_s.arg(n));
            } else if (command == "finish") {
                handIn(questions);
                if (MessageBox::unansweredCount() != 0)
                    QCoreApplication::exit(4);
            }
        }
    });
    return QApplication::exec();
}

// ---- the test side --------------------------------------------------------------

// Runs the event loop until `done` holds, looking again each time `signal` comes;
// false when it does not hold by the deadline.
template <typename Sender, typename Signal>
bool waitOn(const Sender* sender, Signal signal, const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

class DeskProcess
{
public:
    DeskProcess(const QString& programFolder, const QString& number, const QString& name)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({u"--desk"_s, programFolder, number, name});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.start();
    }
    ~DeskProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    void send(const QByteArray& command) { m_process.write(command + '\n'); }
    bool waitFor(const QString& line, int timeoutMs = 60000)
    {
        return waitOn(
                   &m_process, &QProcess::readyReadStandardOutput,
                   [&] {
                       return m_lines.contains(line) || m_process.state() == QProcess::NotRunning;
                   },
                   timeoutMs) &&
               m_lines.contains(line);
    }
    QString lines() const { return m_lines.join(u" | "_s); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool exitedNormally(int timeoutMs = 60000)
    {
        return waitOn(
                   &m_process, &QProcess::finished,
                   [&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

struct Candidate
{
    QString number;
    QString name;
};
const Candidate kFirst{u"2026101"_s, u"李雷"_s};
const Candidate kSecond{u"2026102"_s, u"韩梅梅"_s};

std::optional<LabRow> rowOf(const LabMonitor& monitor, const Candidate& candidate)
{
    for (const LabRow& row : monitor.rows())
        if (row.number == candidate.number && row.name == candidate.name)
            return row;
    return std::nullopt;
}

bool inState(const LabMonitor& monitor, const Candidate& candidate, LabState state)
{
    const std::optional<LabRow> row = rowOf(monitor, candidate);
    return row && row->state == state;
}

// A program folder of its own for a desk, its bank naming the lab's shared folder.
QString makeProgramFolder(const QTemporaryDir& lab, const QString& name)
{
    BankContent bank = deskBank(true, {10, 5, 5, 5}, {3, 1, 1, 1});
    bank.settings.jgml = lab.filePath(u"results"_s);
    bank.settings.SCfs = kSingleChoiceMarks;
    const QString folder = lab.filePath(name);
    QDir().mkpath(folder);
    writeBank(folder, bank);
    return folder;
}

QString describe(const LabMonitor& monitor)
{
    QStringList rows;
    for (const LabRow& row : monitor.rows())
        rows << u"%1 %2 %3, answered %4 %5"_s.arg(row.number, row.name, labStateText(row.state))
                    .arg(row.answered.value_or(-1))
                    .arg(row.problem);
    return rows.join(u"; "_s);
}

} // namespace

class TestMonitoredLab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsALabOfRealDesks();
};

void TestMonitoredLab::followsALabOfRealDesks()
{
    QTemporaryDir lab;
    const QString results = lab.filePath(u"results"_s);
    QVERIFY(QDir().mkpath(results));
    DeskProcess first(makeProgramFolder(lab, u"pc1"_s), kFirst.number, kFirst.name);
    DeskProcess second(makeProgramFolder(lab, u"pc2"_s), kSecond.number, kSecond.name);
    QVERIFY2(first.waitFor(u"ready"_s), qPrintable(first.lines()));
    QVERIFY2(second.waitFor(u"ready"_s), qPrintable(second.lines()));

    const SystemClock clock;
    LabMonitor monitor(results, suiteKey(), clock,
                       LabLimits{.silentSeconds = kSilentSeconds, .idleSeconds = kIdleSeconds});
    const auto waitForRows = [&](const std::function<bool()>& done, int timeoutMs) {
        return waitOn(&monitor, &LabMonitor::refreshed, done, timeoutMs);
    };
    monitor.follow();

    // Both attempts under way, as their journals tell.
    QVERIFY2(waitForRows(
                 [&] {
                     return inState(monitor, kFirst, LabState::Answering) &&
                            inState(monitor, kSecond, LabState::Answering);
                 },
                 10000),
             qPrintable(describe(monitor)));
    QCOMPARE(monitor.rows().size(), 2);
    for (const Candidate& candidate : {kFirst, kSecond}) {
        const LabRow row = *rowOf(monitor, candidate);
        QCOMPARE(row.answered, 0);
        QCOMPARE(row.total, 6);
        QCOMPARE(row.paper, u"第1套试卷"_s);
    }

    // An answer shows within the few seconds the view promises.
    first.send("answer");
    QVERIFY2(first.waitFor(u"answered 1"_s), qPrintable(first.lines()));
    QVERIFY2(waitForRows(
                 [&] {
                     const std::optional<LabRow> row = rowOf(monitor, kFirst);
                     return row && row->answered == 1;
                 },
                 5000),
             qPrintable(describe(monitor)));

    // The killed desk goes silent once the limit has passed. The other one keeps
    // writing to its journal and stays answering, also once its last answer is older
    // than the limit.
    second.kill();
    QElapsedTimer sinceKill;
    sinceKill.start();
    bool firstAnswering = true;
    QVERIFY2(waitForRows(
                 [&] {
                     firstAnswering =
                         firstAnswering && inState(monitor, kFirst, LabState::Answering);
                     return !firstAnswering || (inState(monitor, kSecond, LabState::Silent) &&
                                                sinceKill.elapsed() > (kSilentSeconds + 4) * 1000);
                 },
                 (kSilentSeconds + 30) * 1000) &&
                 firstAnswering,
             qPrintable(describe(monitor)));
    // Its desk went on saving the time, but no answer came since: idle, and the time of
    // that answer shows as its last action.
    const std::optional<LabRow> idle = rowOf(monitor, kFirst);
    QVERIFY2(idle && idle->idle, qPrintable(describe(monitor)));
    QVERIFY(idle->lastChange.secsTo(clock.now()) >= kIdleSeconds);

    // The hand-in: the row shows the score the result file holds.
    first.send("finish");
    QVERIFY2(first.exitedNormally(), qPrintable(first.lines()));
    Database file = Database::openEncrypted(
        QDir(results).filePath(resultFileName(kFirst.number, kFirst.name)), suiteKey());
    const std::optional<ResultRecord> result = test::firstStoredResult(file);
    QVERIFY(result);
    QCOMPARE(result->总分, kSingleChoiceMarks);
    QVERIFY2(waitForRows([&] { return inState(monitor, kFirst, LabState::Finished); }, 10000),
             qPrintable(describe(monitor)));
    const LabRow handedIn = *rowOf(monitor, kFirst);
    QCOMPARE(handedIn.score, result->总分);
    QCOMPARE(handedIn.answered, 1);
    QCOMPARE(handedIn.total, 6);
    QVERIFY(inState(monitor, kSecond, LabState::Silent));
    QCOMPARE(monitor.rows().size(), 2);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--desk"_s)
        return runDesk(args.mid(2));
    TestMonitoredLab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monitoredlab.moc"
