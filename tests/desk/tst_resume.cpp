#include "desk/desk.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/ResultTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

const QString kJournalName = u"2026001张三.attempt"_s;

ShownMessage lastMessage()
{
    const QList<ShownMessage> all = MessageBox::shown();
    return all.isEmpty() ? ShownMessage{} : all.last();
}

// A close as the window system sends it (Alt+F4, the close box, the taskbar); true
// when the window accepted it.
bool closeFromWindowSystem(QWidget* window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(window, &close);
    return close.isAccepted();
}

bool isChecked(QWidget* window, const QString& name)
{
    auto* button = child<QAbstractButton>(window, name);
    return button && button->isChecked();
}

} // namespace

class TestResume : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:

    void answersReachTheJournalAsGiven();
    void resumedAttemptGoesOnWhereItStopped();
    void timeUpBeforeTheCrashIsHandedInOnResume();
    void shuffledOrderSurvivesACrash();
    void declinedJournalIsSetAside();
    void journalThatCannotGoOn_data();
    void journalThatCannotGoOn();
    void handedInAttemptIsNotContinued_data();
    void handedInAttemptIsNotContinued();
    void somethingAtTheJournalsNameIsSetAside();
    void journalHeldByAnotherDesk_data();
    void journalHeldByAnotherDesk();
    void deskWhoseAttemptIsTakenOverStops();
    void secondDeskTakesTheAttemptOver();
    void windowSystemCannotCloseAnExamWindow();
    void resultFolderIsCheckedAtSignIn();
    void resultFolderComesFromTheBank_data();
    void resultFolderComesFromTheBank();
    void lockThatCannotBeTakenIsNamed();

private:
    QString results() const { return m_folder->filePath(u"results"_s); }
    QString journalPath() const { return QDir(results()).filePath(kJournalName); }
    void startDesk(const QString& jgml = QString());
    void startDesk(const BankContent& bank);
    // Ends the running desk as a crash would: nothing is handed in or cleaned up.
    void crash();
    // `afterwards`: the answers to the boxes that follow the confirmation.
    // Signs in, takes paper 1, passes the password and enters the questions.
    QWidget* beginAttempt();
    AttemptRecord journal() const;
};

void TestResume::startDesk(const QString& jgml)
{
    BankContent bank = deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1});
    bank.settings.jgml = jgml;
    startDesk(bank);
}

void TestResume::startDesk(const BankContent& bank)
{
    QFile::remove(m_folder->filePath(u"korvane.mdb"_s));
    m_desk = test::startDesk(m_folder->path(), *m_clock, bank);
    QVERIFY(m_desk);
}

void TestResume::crash()
{
    m_desk.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* TestResume::beginAttempt()
{
    signIn();
    choosePaper(0);
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    return shown(u"Frm_Basic"_s);
}

AttemptRecord TestResume::journal() const
{
    return AttemptJournal::open(journalPath(), suiteKey()).read();
}

void TestResume::answersReachTheJournalAsGiven()
{
    startDesk();
    QWidget* questions = beginAttempt();
    QVERIFY(questions);
    AttemptRecord record = journal();
    QCOMPARE(record.number, u"2026001"_s);
    QCOMPARE(record.paper, u"第1套试卷"_s);
    QCOMPARE(record.perType, (std::array<int, 4>{2, 1, 1, 1}));
    QCOMPARE(record.slots.first().subjectid, u"10001"_s);
    // Named as this computer's, so no other desk takes the attempt up while it runs.
    QVERIFY(record.holder);
    QCOMPARE(record.holder->computer, QSysInfo::machineHostName());

    // A click is on disk before the candidate moves on.
    m_clock->advance(65);
    click(questions, u"OptA_1"_s);
    click(questions, u"ChkMark"_s);
    record = journal();
    QCOMPARE(record.slots[0].answer, 2);
    QCOMPARE(record.slots[0].mark, u"  *"_s);
    QCOMPARE(record.usedMs, 65000);
    QCOMPARE(record.currentQuestion, 1);

    click(questions, u"CmdNext"_s);
    click(questions, u"CmdNext"_s);
    QCOMPARE(journal().currentQuestion, 3);
    click(questions, u"ChkA_0"_s);
    click(questions, u"ChkA_3"_s);
    QCOMPARE(journal().slots[2].answer, 1 + 8);
    click(questions, u"ChkA_0"_s);
    QCOMPARE(journal().slots[2].answer, 8);

    // Typed text once the typing pauses, without leaving the box.
    click(questions, u"CmdNext"_s);
    click(questions, u"CmdNext"_s);
    type(questions, u"TCtext"_s, u"巴黎"_s);
    QCOMPARE(journal().slots[4].text, QString());
    QTRY_COMPARE(journal().slots[4].text, u"巴黎"_s);
    // Leaving the box tells it at once.
    type(questions, u"TCtext"_s, u"巴黎 Paris"_s);
    QTest::keyClick(child<QLineEdit>(questions, u"TCtext"_s), Qt::Key_Return);
    QCOMPARE(journal().slots[4].text, u"巴黎 Paris"_s);
}

void TestResume::resumedAttemptGoesOnWhereItStopped()
{
    startDesk();
    QWidget* questions = beginAttempt();
    click(questions, u"OptA_1"_s);
    click(questions, u"CmdNext"_s);
    click(questions, u"OptA_3"_s);
    click(questions, u"ChkMark"_s);
    m_clock->advance(65);
    click(questions, u"CmdNext"_s);
    crash();

    // The power comes back half an hour later.
    m_clock->advance(1800);
    startDesk();
    MessageBox::clearShown();
    signIn({QMessageBox::Yes});
    const ShownMessage question = MessageBox::shown().value(1);
    QCOMPARE(question.title, u"继续考试"_s);
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    for (const QString& part : {u"2026001"_s, u"张三"_s, u"第1套试卷"_s, u"已答：2 题（共 5 题）"_s,
                                u"已用时间：00:01:05"_s})
        QVERIFY2(question.text.contains(part), qPrintable(question.text));

    // The password is asked again; then the question the candidate was on.
    QWidget* password = shown(u"Frm_mima"_s);
    QVERIFY(password);
    type(password, u"Text1"_s, u"ks2026"_s);
    click(password, u"Command1"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Basic"_s});
    questions = shown(u"Frm_Basic"_s);
    QCOMPARE(m_desk->state().currentQuestion, 3);
    QVERIFY(child<QWidget>(questions, u"ChkA_0"_s)->isVisible());

    // The clock goes on from the time used; the half hour does not count.
    QCOMPARE(m_desk->state().attemptStart, m_clock->now().addSecs(-65));
    QTRY_VERIFY2(questions->windowTitle().contains(u"现在还剩时：00:58:55"_s),
                 qPrintable(questions->windowTitle()));

    click(questions, u"CmdPrevious"_s);
    QVERIFY(isChecked(questions, u"OptA_3"_s));
    QVERIFY(isChecked(questions, u"ChkMark"_s));

    // Handed in: the answers from before the crash are scored, the journal is gone.
    click(questions, u"CmdOver"_s);
    click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok); // the result is kept
    click(shown(u"Frm_Exam"_s), u"CmdEsc"_s);
    Database file =
        Database::openEncrypted(QDir(results()).filePath(u"2026001张三.mdb"_s), suiteKey());
    const std::optional<ResultRecord> result = test::firstStoredResult(file);
    QVERIFY(result);
    QCOMPARE(result->试卷号, u"第1套试卷"_s);
    QVERIFY(!QFile::exists(journalPath()));
}

void TestResume::timeUpBeforeTheCrashIsHandedInOnResume()
{
    // The time runs out on a desk that does not hand in then, and the desk goes down.
    startDesk();
    QWidget* questions = beginAttempt();
    QVERIFY(questions);
    click(questions, u"OptA_1"_s);
    m_clock->advance(60 * 60 + 5);
    click(questions, u"CmdNext"_s);
    QCOMPARE(journal().usedMs, 3605000);
    crash();

    // Set to hand in at the end of the time, the desk does so as soon as the attempt goes on.
    m_clock->advance(1800);
    BankContent bank = deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1});
    bank.settings.DsJj = true;
    startDesk(bank);
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    MessageBox::clearShown();
    signIn({QMessageBox::Yes});
    QWidget* password = shown(u"Frm_mima"_s);
    QVERIFY(password);
    type(password, u"Text1"_s, u"ks2026"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(password, u"Command1"_s);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 3); // the sign-in, 继续考试 and the hand-in
    QVERIFY2(MessageBox::shown().last().text.startsWith(
                 u"考试时间到，已自动交卷。\r\r你的考试结果已经保存。"_s),
             qPrintable(MessageBox::shown().last().text));
    Database file =
        Database::openEncrypted(QDir(results()).filePath(u"2026001张三.mdb"_s), suiteKey());
    const std::optional<ResultRecord> result = test::firstStoredResult(file);
    QVERIFY(result);
    QCOMPARE(result->学号, u"2026001"_s);
    QVERIFY(!QFile::exists(journalPath()));
}

void TestResume::shuffledOrderSurvivesACrash()
{
    BankContent bank = deskBank(true, {20, 10, 10, 10}, {8, 4, 4, 2});
    bank.settings.TmLx = true;
    bank.settings.XxLx = true;
    startDesk(bank);
    QWidget* questions = beginAttempt();
    const CandidatePaper asked = m_desk->state().candidatePaper;
    // Unshuffled, paper 1 takes the first questions of each type in bank order.
    QVERIFY(!std::is_sorted(asked.slotLocator.begin(), asked.slotLocator.end()));
    QCOMPARE(asked.slotOptionOrder.value(0).size(), 4);
    // The second place holds the bank's option order[1]: that is the answer stored.
    const int chosenOption = asked.slotOptionOrder[0][1].unicode() - u'A';
    click(questions, u"OptA_1"_s);
    click(questions, u"CmdNext"_s);
    crash();

    QStringList journalled;
    for (const auto& slot : journal().slots)
        journalled << slot.subjectid;
    // The order comes back from the journal, not from a new draw: the teacher has even
    // turned shuffling off since.
    bank.settings.TmLx = false;
    bank.settings.XxLx = false;
    startDesk(bank);
    signIn({QMessageBox::Yes});
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    QVERIFY(shown(u"Frm_Basic"_s));
    const CandidatePaper resumed = m_desk->state().candidatePaper;
    QCOMPARE(resumed.slotLocator, asked.slotLocator);
    QCOMPARE(resumed.slotKey, asked.slotKey);
    QCOMPARE(resumed.slotOptionOrder, asked.slotOptionOrder);
    QCOMPARE(resumed.slotAnswer.value(0), std::uint8_t(1 << chosenOption));
    // Back on screen in the candidate's order: the second place is still the one chosen.
    click(shown(u"Frm_Basic"_s), u"CmdPrevious"_s);
    QVERIFY(child<QRadioButton>(shown(u"Frm_Basic"_s), u"OptA_1"_s)->isChecked());
    QStringList order;
    for (const auto& slot : journal().slots)
        order << slot.subjectid;
    QCOMPARE(order, journalled);
    QCOMPARE(order.size(), asked.size());
}

void TestResume::declinedJournalIsSetAside()
{
    startDesk();
    click(beginAttempt(), u"OptA_2"_s);
    crash();
    const QByteArray kept = fileBytes(journalPath());

    startDesk();
    signIn({QMessageBox::No});
    QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
    QVERIFY(!QFile::exists(journalPath()));
    QCOMPARE(fileBytes(journalPath() + u".1"_s), kept);

    // The new attempt has a journal of its own, with nothing answered.
    choosePaper(1);
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QCOMPARE(journal().paper, u"第2套试卷"_s);
    QCOMPARE(journal().slots[0].answer, 0);
}

void TestResume::journalThatCannotGoOn_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("told");
    QTest::newRow("noise") << u"noise"_s << u"已损坏"_s;
    QTest::newRow("cut short") << u"truncated"_s << u"不是本系统的数据库文件"_s;
    QTest::newRow("another bank") << u"foreign"_s << u"不是在这个题库上做的"_s;
    QTest::newRow("another candidate") << u"someone else"_s << u"与登录的考生不符"_s;
    QTest::newRow("options of another type") << u"options"_s << u"选项顺序“ABCDE”无效"_s;
}

void TestResume::journalThatCannotGoOn()
{
    QFETCH(QString, damage);
    QFETCH(QString, told);
    startDesk();
    QVERIFY(QDir().mkpath(results()));
    AttemptRecord record{u"2026001"_s, u"张三"_s, 1, u"第1套试卷"_s, {2, 1, 1, 1}, 1, 0, {}};
    for (const QString& id : {u"10001"_s, u"10002"_s, u"20001"_s, u"30001"_s, u"40001"_s})
        record.slots.append({id, 0, QString(), u"   "_s, QString()});
    if (damage == u"foreign"_s)
        record.slots[2].subjectid = u"20011"_s; // the bank holds 10 of the type
    if (damage == u"someone else"_s)
        record.number = u"2026002"_s;
    if (damage == u"options"_s)
        record.slots[0].optionOrder = u"ABCDE"_s; // five places for a single choice
    {
        AttemptJournal::create(journalPath(), suiteKey(), record);
    }
    if (damage == u"noise"_s)
        writeFile(journalPath(), QByteArray(4096, 'x'));
    if (damage == u"truncated"_s)
        writeFile(journalPath(), fileBytes(journalPath()).left(100));
    const QByteArray kept = fileBytes(journalPath());

    signIn({QMessageBox::Ok});
    QCOMPARE(lastMessage().icon, QMessageBox::Warning);
    QVERIFY2(lastMessage().text.contains(told), qPrintable(lastMessage().text));
    QVERIFY(lastMessage().text.contains(QDir::toNativeSeparators(journalPath() + u".1"_s)));
    // Kept for the teacher, untouched; the candidate starts afresh.
    QCOMPARE(fileBytes(journalPath() + u".1"_s), kept);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
}

void TestResume::handedInAttemptIsNotContinued_data()
{
    QTest::addColumn<bool>("retakeAllowed");
    QTest::newRow("retake allowed") << true;
    QTest::newRow("no retake") << false;
}

void TestResume::handedInAttemptIsNotContinued()
{
    // A desk went down after its result was in place and before it deleted the journal.
    QFETCH(bool, retakeAllowed);
    QVERIFY(QDir().mkpath(results()));
    AttemptRecord record{u"2026001"_s, u"张三"_s, 0, u"第1套试卷"_s, {2, 1, 1, 1}, 1, 0, {}};
    for (const QString& id : {u"10001"_s, u"10002"_s, u"20001"_s, u"30001"_s, u"40001"_s})
        record.slots.append({id, 0, QString(), u"   "_s, QString()});
    {
        AttemptJournal::create(journalPath(), suiteKey(), record);
    }
    const QByteArray kept = fileBytes(journalPath());
    const QDateTime journalWritten = QFileInfo(journalPath()).lastModified();
    QFile result(QDir(results()).filePath(u"2026001张三.mdb"_s));
    QVERIFY(result.open(QIODevice::WriteOnly));
    result.write("x");
    QVERIFY(result.setFileTime(journalWritten.addSecs(1), QFileDevice::FileModificationTime));
    result.close();
    BankContent bank = deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1});
    bank.settings.YxCk = retakeAllowed;
    startDesk(bank);

    signIn({retakeAllowed ? QMessageBox::Yes : QMessageBox::Ok});
    QCOMPARE(lastMessage().title, u"重新考试"_s);
    QVERIFY2(lastMessage().text.contains(u"已经交卷"_s), qPrintable(lastMessage().text));
    QCOMPARE(fileBytes(journalPath() + u".1"_s), kept);
    QVERIFY(!QFile::exists(journalPath()));
    QCOMPARE(shownWindows(), QStringList{retakeAllowed ? u"Frm_Index"_s : u"Frm_Start"_s});
}

void TestResume::somethingAtTheJournalsNameIsSetAside()
{
    // Put there after the sign-in looked: the attempt still gets a journal.
    startDesk();
    signIn();
    choosePaper(0);
    QVERIFY(QFile::link(m_folder->filePath(u"nowhere"_s), journalPath()));
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QVERIFY(shown(u"Frm_Basic"_s));
    QCOMPARE(MessageBox::shown().size(), 2); // sign-in and paper confirmation only
    QCOMPARE(journal().paper, u"第1套试卷"_s);
    QVERIFY(QFileInfo(journalPath() + u".1"_s).isSymLink());
}

void TestResume::journalHeldByAnotherDesk_data()
{
    // The holder's computer, how long ago it last said it was writing, and the minutes
    // the candidate is told to wait; -1: the attempt is offered to continue.
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("silentFor");
    QTest::addColumn<int>("minutes");
    QTest::newRow("another computer, just now") << u"PC-07"_s << 10 << 3;
    QTest::newRow("another computer, nearly silent") << u"PC-07"_s << 179 << 1;
    QTest::newRow("another computer, gone silent") << u"PC-07"_s << 181 << -1;
    QTest::newRow("this computer, just now") << QSysInfo::machineHostName() << 10 << -1;
    QTest::newRow("a desk that named none") << QString() << 0 << -1;
}

void TestResume::journalHeldByAnotherDesk()
{
    QFETCH(QString, computer);
    QFETCH(int, silentFor);
    QFETCH(int, minutes);
    QVERIFY(QDir().mkpath(results()));
    AttemptRecord record{u"2026001"_s, u"张三"_s, 0, u"第1套试卷"_s, {2, 1, 1, 1}, 1, 0, {}};
    for (const QString& id : {u"10001"_s, u"10002"_s, u"20001"_s, u"30001"_s, u"40001"_s})
        record.slots.append({id, 0, QString(), u"   "_s, QString()});
    const QDateTime heartbeat = m_clock->now().addSecs(-silentFor);
    if (!computer.isEmpty())
        record.holder = JournalHolder{computer, 4242, u"token"_s, heartbeat.toMSecsSinceEpoch()};
    {
        AttemptJournal::create(journalPath(), suiteKey(), record);
    }
    startDesk();
    MessageBox::clearShown();
    if (minutes < 0) {
        signIn({QMessageBox::No});
        QCOMPARE(MessageBox::shown().value(1).title, u"继续考试"_s);
        QCOMPARE(MessageBox::shown().value(1).icon, QMessageBox::Question);
        return;
    }
    signIn({QMessageBox::Ok});
    QCOMPARE(lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(lastMessage().text,
             u"该考生正在另一台电脑上考试（计算机：PC-07，最后操作：%1）。如果那台电脑已经关机，"
             "请在 %2 分钟后再登录，或请老师处理。"_s.arg(heartbeat.toString(u"HH:mm:ss"_s))
                 .arg(minutes));
    // Nothing is set aside or started: the other desk goes on.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    QVERIFY(!QFile::exists(journalPath() + u".1"_s));
    QCOMPARE(journal().holder, record.holder);
}

void TestResume::deskWhoseAttemptIsTakenOverStops()
{
    startDesk();
    QWidget* questions = beginAttempt();
    QVERIFY(questions);
    click(questions, u"OptA_1"_s);
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // Another desk takes the attempt up after this one fell silent.
    AttemptRecord found = AttemptJournal::readUntrusted(journalPath(), suiteKey(), 2000);
    found.holder = JournalHolder{u"PC-07"_s, 4242, u"other"_s, m_clock->now().toMSecsSinceEpoch()};
    {
        AttemptJournal::continueFound(journalPath(), suiteKey(), found);
    }

    MessageBox::queueAnswer(QMessageBox::Ok);
    click(questions, u"CmdNext"_s);
    click(questions, u"OptA_0"_s);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(lastMessage().text, u"本次考试已在另一台电脑上继续，此电脑上的作答已停止。"_s);
    // The other desk's journal as it took it up; no result from this desk.
    QCOMPARE(journal(), found);
    QCOMPARE(QDir(results()).entryList({u"*.mdb*"_s}, QDir::Files), QStringList());
    // Nor does its time run on under the message.
    const QString caption = questions->windowTitle();
    auto* clock = questions->findChild<QTimer*>(u"Tmr2"_s);
    QVERIFY(clock);
    QSignalSpy ticks(clock, &QTimer::timeout);
    m_clock->advance(10);
    QVERIFY(ticks.wait());
    QCOMPARE(questions->windowTitle(), caption);
}

void TestResume::secondDeskTakesTheAttemptOver()
{
    // Two desks over one result folder, as two computers of the lab.
    const BankContent bank = deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1});
    const auto deskAt = [&](const QString& name) {
        const QString folder = m_folder->filePath(name);
        QDir().mkpath(folder);
        QSettings(QDir(folder).filePath(u"korv.ini"_s), QSettings::IniFormat)
            .setValue(u"desk/resultFolder"_s, results());
        return test::startDesk(folder, *m_clock, bank);
    };
    std::unique_ptr<Desk> first = deskAt(u"pc1"_s);
    QVERIFY(first);
    QSignalSpy firstFinished(first.get(), &Desk::finished);
    m_desk.swap(first); // beginAttempt() drives m_desk
    QWidget* firstQuestions = beginAttempt();
    m_desk.swap(first);
    QVERIFY(firstQuestions);
    click(firstQuestions, u"OptA_1"_s);

    // The first desk falls silent; the candidate continues on the second.
    m_clock->advance(600);
    m_desk = deskAt(u"pc2"_s);
    QVERIFY(m_desk);
    signIn({QMessageBox::Yes});
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    QCOMPARE(m_desk->state().candidatePaper.slotAnswer.value(0), 2);

    // The first desk comes back to life and is stopped at its next change.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(firstQuestions, u"CmdNext"_s);
    click(firstQuestions, u"OptA_0"_s);
    QCOMPARE(firstFinished.size(), 1);
    QCOMPARE(lastMessage().text, u"本次考试已在另一台电脑上继续，此电脑上的作答已停止。"_s);
    first.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QWidget* questions = shown(u"Frm_Basic"_s);
    QVERIFY(questions);
    click(questions, u"CmdNext"_s);
    click(questions, u"OptA_1"_s);
    const AttemptRecord kept = journal();
    QCOMPARE(kept.slots[0].answer, 2);
    QCOMPARE(kept.slots[1].answer, 2);
    QCOMPARE(kept.holder->computer, QSysInfo::machineHostName());
    // The journal the first desk wrote is kept aside as it was when taken over.
    QCOMPARE(
        AttemptJournal::readUntrusted(journalPath() + u".1"_s, suiteKey(), 2000).slots[1].answer,
        0);
}

void TestResume::windowSystemCannotCloseAnExamWindow()
{
    startDesk();
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    const auto staysOpen = [](const QString& name) {
        QWidget* window = shown(name);
        return window && !closeFromWindowSystem(window) && shown(name) == window;
    };
    QVERIFY(staysOpen(u"Frm_Start"_s));
    signIn();
    QVERIFY(staysOpen(u"Frm_Index"_s));
    choosePaper(0);
    QVERIFY(staysOpen(u"Frm_mima"_s));
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    QVERIFY(staysOpen(u"Frm_Exam"_s));
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    click(shown(u"Frm_Basic"_s), u"OptA_0"_s);
    QVERIFY(staysOpen(u"Frm_Basic"_s));
    click(shown(u"Frm_Basic"_s), u"CmdOver"_s);
    QVERIFY(staysOpen(u"Frm_Answer"_s));
    QCOMPARE(finished.size(), 0);
    QCOMPARE(MessageBox::shown().size(), 2); // sign-in and paper confirmation only
    QCOMPARE(journal().slots[0].answer, 1);
    // The desk's own closing at its end still goes through.
    QVERIFY(shown(u"Frm_Answer"_s)->close());
}

void TestResume::resultFolderIsCheckedAtSignIn()
{
    writeFile(m_folder->filePath(u"blocker"_s), "not a folder");
    const QString folder = m_folder->filePath(u"blocker/results"_s);
    startDesk(folder + u"/"_s);
    signIn({QMessageBox::Ok});
    QCOMPARE(lastMessage().title, u"考试结果文件夹"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QVERIFY2(lastMessage().text.contains(QDir::toNativeSeparators(folder)),
             qPrintable(lastMessage().text));
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    QVERIFY(m_desk->state().candidateNumber.isEmpty());
}

void TestResume::resultFolderComesFromTheBank_data()
{
    QTest::addColumn<QString>("jgml");
    QTest::addColumn<QString>("used"); // relative to the test's folder
    QTest::newRow("jgml with separator") << u"teacher/"_s << u"teacher"_s;
    QTest::newRow("jgml without") << u"teacher"_s << u"teacher"_s;
    QTest::newRow("no jgml: korv.ini") << QString() << u"results"_s;
    QTest::newRow("blank jgml: korv.ini") << u"  "_s << u"results"_s;
}

void TestResume::resultFolderComesFromTheBank()
{
    QFETCH(QString, jgml);
    QFETCH(QString, used);
    startDesk(jgml.trimmed().isEmpty() ? jgml : m_folder->filePath(jgml));
    QVERIFY(beginAttempt());
    QVERIFY(QFile::exists(QDir(m_folder->filePath(used)).filePath(kJournalName)));
}

void TestResume::lockThatCannotBeTakenIsNamed()
{
    writeFile(m_folder->filePath(u"blocker"_s), "not a folder");
    test::writeBank(m_folder->path(), deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1}));
    QSettings(m_folder->filePath(u"korv.ini"_s), QSettings::IniFormat)
        .setValue(u"desk/resultFolder"_s, results());
    const QString lockPath = m_folder->filePath(u"blocker/korvane.lock"_s);
    const SuiteSettings settings(m_folder->path());
    Desk desk(settings, SuiteKey(settings.databasePassword()), *m_clock, lockPath);
    QSignalSpy finished(&desk, &Desk::finished);
    QVERIFY(desk.start());
    signIn({QMessageBox::Ok});
    QCOMPARE(finished.size(), 1);
    QVERIFY2(lastMessage().text.contains(QDir::toNativeSeparators(lockPath)),
             qPrintable(lastMessage().text));
    QVERIFY(!lastMessage().text.contains(u"程序已经运行"_s));
}

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
