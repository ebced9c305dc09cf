// One candidate signed in on two real desk processes over one result folder: a desk
// on another computer is refused while the first still writes the journal, takes the
// attempt over once the first fell silent, and one on the same computer takes it over
// at once; the desk that lost the attempt stops and leaves no result.
//
// The test runs itself as the desk: with --desk it is a child process that drives
// the real Desk and its windows (offscreen), takes commands on stdin ("answer N",
// "finish") and reports on stdout. Another computer is a child under a computer name
// of its own.
#include "core/SystemClock.h"
#include "desk/answering/AttemptResume.h"
#include "desk/desk.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/ResultTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskProcess.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

const QString kJournalName = examinee::number + examinee::name + u".attempt"_s;
const QString kAnotherComputer = u"pc-b"_s;
constexpr const char* kCannotNameComputers =
    "no computer name of its own can be given to a child here (needs unshare --uts as root)";

class ChildDesk
{
public:
    ChildDesk(const QString& folder, const SystemClock& clock, const SuiteSettings& settings)
        : m_desk(settings, SuiteKey(settings.databasePassword()), clock,
                 QDir(folder).filePath(u"korvane.lock"_s))
    {
        QObject::connect(&m_desk, &Desk::finished, qApp, [this] {
            m_finished = true;
            const QList<ShownMessage> messages = MessageBox::shown();
            report(u"finished "_s + (messages.isEmpty() ? QString() : messages.last().text));
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
    }

    Desk& desk() { return m_desk; }

    // Signs the candidate in up to the questions; false, with the reason reported,
    // when the desk did not let the candidate in.
    bool signIn(bool resume)
    {
        QWidget* start = shown(u"Frm_Start"_s);
        type(start, u"Text1"_s, examinee::number);
        type(start, u"Text2"_s, examinee::name);
        MessageBox::queueAnswer(QMessageBox::Yes);
        if (resume)
            MessageBox::queueAnswer(QMessageBox::Yes); // 继续考试
        click(start, u"CmdStart"_s);
        if (!resume)
            choosePaper(0);
        QWidget* password = shown(u"Frm_mima"_s);
        if (!password) {
            const QList<ShownMessage> messages = MessageBox::shown();
            report(u"refused "_s + (messages.isEmpty() ? QString() : messages.last().text));
            return false;
        }
        type(password, u"Text1"_s, examinee::password);
        click(password, u"Command1"_s);
        if (!resume)
            click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
        m_questions = shown(u"Frm_Basic"_s);
        if (!m_questions || MessageBox::unansweredCount() != 0)
            return false;
        report(u"at %1"_s.arg(m_desk.state().currentQuestion));
        return true;
    }

    void obey(const QString& command)
    {
        if (command.startsWith(u"answer "_s))
            answer(command.mid(7).toInt());
        else if (command == u"finish"_s)
            handIn();
    }

private:
    // Goes forward to the question and answers it; reported only when the desk took it.
    void answer(int questionNumber)
    {
        while (!m_finished && m_questions && m_desk.state().currentQuestion < questionNumber)
            click(m_questions, u"CmdNext"_s);
        if (m_finished || !m_questions)
            return;
        answerCorrectly(m_questions, m_desk.state());
        if (!m_finished)
            report(u"given %1"_s.arg(questionNumber));
    }

    void handIn()
    {
        click(m_questions, u"CmdOver"_s);
        click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
        MessageBox::queueAnswer(QMessageBox::Yes);
        MessageBox::queueAnswer(QMessageBox::Ok); // the result is kept
        click(shown(u"Frm_Exam"_s), u"CmdEsc"_s);
    }

    Desk m_desk;
    QPointer<QWidget> m_questions;
    bool m_finished = false;
};

// argv: programFolder, "new" or "resume".
int runDesk(const QStringList& args)
{
    const QString folder = args.value(0);
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
    const SystemClock clock;
    ChildDesk child(folder, clock, SuiteSettings(folder));
    if (!child.desk().start())
        return 2;
    if (!child.signIn(args.value(1) == u"resume"_s))
        return 0;

    // Commands arrive while the desk runs, so its heartbeat goes on between them.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            child.obey(command);
        }
    });
    return QApplication::exec();
}

} // namespace

class TestTwoDesks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void anotherComputerIsRefusedWhileTheDeskWrites();
    void attemptIsTakenOver_data();
    void attemptIsTakenOver();

private:
    QString programFolder(const QString& name) const { return m_folder->filePath(name); }
    QString results() const { return m_folder->filePath(u"results"_s); }
    QString journal() const { return QDir(results()).filePath(kJournalName); }
    void setSilentSeconds(const QString& folder, int seconds);
    QDateTime heartbeat() const;
    QStringList resultFolderEntries() const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestTwoDesks::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    for (const QString& name : {u"pc1"_s, u"pc2"_s}) {
        QVERIFY(QDir().mkpath(programFolder(name)));
        writeBank(programFolder(name), examBank(results()));
    }
}

void TestTwoDesks::setSilentSeconds(const QString& folder, int seconds)
{
    QSettings(QDir(programFolder(folder)).filePath(u"korv.ini"_s), QSettings::IniFormat)
        .setValue(u"monitor/silentSeconds"_s, seconds);
}

QDateTime TestTwoDesks::heartbeat() const
{
    const AttemptRecord record = AttemptJournal::readUntrusted(journal(), suiteKey(), 2000);
    return record.holder ? QDateTime::fromMSecsSinceEpoch(record.holder->heartbeatMs) : QDateTime();
}

QStringList TestTwoDesks::resultFolderEntries() const
{
    return QDir(results()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void TestTwoDesks::anotherComputerIsRefusedWhileTheDeskWrites()
{
    if (!DeskProcess::canNameComputers())
        QSKIP(kCannotNameComputers);
    setSilentSeconds(u"pc2"_s, 600);
    DeskProcess first({programFolder(u"pc1"_s), u"new"_s});
    QVERIFY(first.waitFor(u"at 1"_s));
    first.send(u"answer 1"_s);
    QVERIFY(first.waitFor(u"given 1"_s));
    const QDateTime before = heartbeat();

    DeskProcess second({programFolder(u"pc2"_s), u"resume"_s}, kAnotherComputer);
    QVERIFY(second.exitedNormally());
    const QDateTime after = heartbeat();
    const QString refusal = second.lineAfter(u"refused "_s);
    // The time named is the first desk's heartbeat as the second desk read it.
    const QRegularExpressionMatch time =
        QRegularExpression(u"最后操作：(\\d\\d:\\d\\d:\\d\\d)"_s).match(refusal);
    QVERIFY2(time.hasMatch(), qPrintable(refusal));
    QCOMPARE(refusal,
             u"该考生正在另一台电脑上考试（计算机：%1，最后操作：%2）。如果那台电脑已经关机，"
             "请在 10 分钟后再登录，或请老师处理。"_s.arg(QSysInfo::machineHostName(),
                                                          time.captured(1)));
    const QDateTime named(before.toLocalTime().date(),
                          QTime::fromString(time.captured(1), u"HH:mm:ss"_s));
    QVERIFY2(named.secsTo(before.toLocalTime()) < 1 && named <= after.toLocalTime(),
             qPrintable(time.captured(1)));

    // The first desk goes on with its journal, which nobody set aside.
    first.send(u"answer 2"_s);
    QVERIFY(first.waitFor(u"given 2"_s));
    QCOMPARE(resultFolderEntries(), QStringList{kJournalName});
}

void TestTwoDesks::attemptIsTakenOver_data()
{
    QTest::addColumn<QString>("computer"); // of the second desk; empty: the first's
    QTest::addColumn<int>("silentSeconds");

    QTest::newRow("another computer once the first is silent") << kAnotherComputer << 2;
    QTest::newRow("same computer at once") << QString() << 600;
}

void TestTwoDesks::attemptIsTakenOver()
{
    QFETCH(QString, computer);
    QFETCH(int, silentSeconds);
    if (!computer.isEmpty() && !DeskProcess::canNameComputers())
        QSKIP(kCannotNameComputers);
    setSilentSeconds(u"pc2"_s, silentSeconds);
    DeskProcess first({programFolder(u"pc1"_s), u"new"_s});
    QVERIFY(first.waitFor(u"at 1"_s));
    for (const int n : {1, 2, 3})
        first.send(u"answer %1"_s.arg(n));
    QVERIFY(first.waitFor(u"given 3"_s));

    const bool anotherComputer = !computer.isEmpty();
    if (anotherComputer) {
        // The first desk stops writing. The age of its heartbeat is what lets the
        // other computer in, so here time itself must pass: the few seconds set above.
        QVERIFY(::kill(static_cast<pid_t>(first.processId()), SIGSTOP) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            heartbeat().msecsTo(QDateTime::currentDateTime()) > silentSeconds * 1000, 20000);
    }
    DeskProcess second({programFolder(u"pc2"_s), u"resume"_s}, computer);
    QVERIFY2(second.waitFor(u"at 3"_s), qPrintable(second.lineAfter(u"refused "_s)));
    second.send(u"answer 4"_s);
    second.send(u"answer 5"_s);
    QVERIFY(second.waitFor(u"given 5"_s));

    // The first desk wakes up and gives one more answer: the attempt is no longer its.
    first.send(u"answer 8"_s);
    if (anotherComputer)
        QVERIFY(::kill(static_cast<pid_t>(first.processId()), SIGCONT) == 0);
    QVERIFY(first.exitedNormally());
    QCOMPARE(first.lineAfter(u"finished "_s), takenOverText());
    QCOMPARE(first.given(), (QList<int>{1, 2, 3}));

    second.send(u"finish"_s);
    QVERIFY(second.exitedNormally());
    QVERIFY(!second.lineAfter(u"finished "_s).isNull());

    // The result holds the first desk's answers up to the take-over and the second's.
    const QString setAside = kJournalName + u".1"_s;
    const QString resultName = examinee::number + examinee::name + u".mdb"_s;
    QCOMPARE(resultFolderEntries(), (QStringList{setAside, resultName}));
    const AttemptRecord taken =
        AttemptJournal::readUntrusted(QDir(results()).filePath(setAside), suiteKey(), 2000);
    const std::array<int, 4> points = pointsFor({1, 2, 3, 4, 5}, countsOf(taken));
    Database file = Database::openEncrypted(QDir(results()).filePath(resultName), suiteKey());
    const ResultRecord result = test::firstStoredResult(file).value_or(ResultRecord{});
    QCOMPARE(result.学号, examinee::number);
    QCOMPARE((std::array<int, 4>{result.单选题, result.多选题, result.是非题, result.填空题}),
             points);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--desk"_s)
        return runDesk(args.mid(2));
    TestTwoDesks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twodesks.moc"
