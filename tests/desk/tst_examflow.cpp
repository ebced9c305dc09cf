/*
 * Drives the exam desk end to end through its windows, located by object name, for both
 * examination and practice modes, checking every message box it raises. Each test builds a desk
 * over a bank in a temporary folder with a manual clock, using the fixture's m_desk, m_folder and
 * m_clock. Message box answers must be queued before the click that raises the box, and they are
 * consumed in order. The private helpers chain sign-in, paper choice and password so that later
 * tests can start at the step they examine.
 */
#include "desk/desk.h"
#include "store/Database.h"
#include "store/SuiteSettings.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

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

// Returns an empty ShownMessage when no box has appeared yet, so that a comparison against its
// fields fails the test instead of reading past an empty list.
ShownMessage lastMessage()
{
    const QList<ShownMessage> all = MessageBox::shown();
    return all.isEmpty() ? ShownMessage{} : all.last();
}

} // namespace

// Tests run in the private slot order below. Each one starts its own desk, so no state carries
// over between them.
class TestExamFlow : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:

    void bankItCannotRunOn_data();
    void bankItCannotRunOn();
    void examinationPath();
    void signInAgainStartsAfresh();
    void practicePath();
    void typedPaper_data();
    void typedPaper();
    void bankTooSmallForThePaper_data();
    void bankTooSmallForThePaper();
    void settingsChangedSinceStartUp_data();
    void settingsChangedSinceStartUp();
    void bankFailingWhileComposing_data();
    void bankFailingWhileComposing();
    void paperChoiceByKeyboard();
    void secondCopyEndsItself();
    void practicalTasks();

private:
    // The four bank counts pair with the per-paper counts {10, 5, 5, 5} passed below. The second
    // slot is the multiple-choice count, as bankTooSmallForThePaper's message shows. With the
    // default bank, paper 2 draws single-choice positions 11 to 20 of the 20 available.
    void startDesk(bool examMode, std::array<int, 4> bank = {20, 10, 10, 10});
    // Queues Yes for the confirmation box that sign-in raises, so the click goes straight through
    // to the paper choice.
    void signIn(const QString& number, const QString& name);
    // From the start of either mode to the paper choice; in examination mode, a paper
    // chosen there then asks for the password.
    void reachPaperChoice(bool examMode);
    void enterPassword();
    // Picks entry `index` of the paper choice, confirms it and answers the box that
    // follows with OK.
    void choosePaperThenAcknowledge(int index);
    void changeBank(const char* statement);
};

// QVERIFY returns only from this helper, so callers carry on even when the desk failed to start.
void TestExamFlow::startDesk(bool examMode, std::array<int, 4> bank)
{
    m_desk =
        test::startDesk(m_folder->path(), *m_clock, test::deskBank(examMode, bank, {10, 5, 5, 5}));
    QVERIFY(m_desk);
}

void TestExamFlow::signIn(const QString& number, const QString& name)
{
    QWidget* start = shown(u"Frm_Start"_s);
    QVERIFY(start);
    type(start, u"Text1"_s, number);
    type(start, u"Text2"_s, name);
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(start, u"CmdStart"_s);
}

// Practice mode opens directly at Frm_Index, so only examination mode needs a sign-in first.
void TestExamFlow::reachPaperChoice(bool examMode)
{
    if (examMode)
        signIn(u"2026001"_s, u"张三"_s);
    QVERIFY(shown(u"Frm_Index"_s));
}

// Types the password exactly. examinationPath shows that surrounding blanks are accepted but a
// change of letter case is not.
void TestExamFlow::enterPassword()
{
    QWidget* password = shown(u"Frm_mima"_s);
    QVERIFY(password);
    type(password, u"Text1"_s, u"ks2026"_s);
    click(password, u"Command1"_s);
}

// Yes answers the paper confirmation. Ok answers whichever box comes next, such as the composition
// failure.
void TestExamFlow::choosePaperThenAcknowledge(int index)
{
    QWidget* choice = shown(u"Frm_Index"_s);
    child<QComboBox>(choice, u"CboChoose"_s)->setCurrentIndex(index);
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(choice, u"CmdEnter"_s);
}

// The statement runs on its own connection opened with the suite key, while the desk keeps its
// connection open.
void TestExamFlow::changeBank(const char* statement)
{
    // As another program would, beside the desk's own connection.
    Database::openEncrypted(m_folder->filePath(u"korvane.mdb"_s), suiteKey()).execute(statement);
}

// Each row names a cause that must appear in the critical box alongside the bank's path.
void TestExamFlow::bankItCannotRunOn_data()
{
    QTest::addColumn<bool>("bankThere");
    QTest::addColumn<QString>("password"); // in korv.ini; empty: no file
    QTest::addColumn<QString>("cause");
    QTest::newRow("no bank") << false << QString() << u"不存在"_s;
    QTest::newRow("other password") << true << u"000000"_s << u"密码"_s;
}

// Builds the Desk directly rather than through startDesk, because start() is expected to fail
// here. It must raise exactly one Critical box and open no window.
void TestExamFlow::bankItCannotRunOn()
{
    QFETCH(bool, bankThere);
    QFETCH(QString, password);
    QFETCH(QString, cause);
    if (bankThere)
        test::writeBank(m_folder->path(), test::bankWith({1, 0, 0, 0}));
    // Writing a password that differs from the bank's makes the bank exist but stay unreadable.
    if (!password.isEmpty())
        QSettings(QDir(m_folder->path()).filePath(SuiteSettings::fileName()), QSettings::IniFormat)
            .setValue(u"database/password"_s, password);

    const SuiteSettings settings(m_folder->path());
    Desk desk(settings, SuiteKey(settings.databasePassword()), *m_clock,
              m_folder->filePath(u"korvane.lock"_s));
    MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(!desk.start());
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QVERIFY(lastMessage().text.contains(QDir::toNativeSeparators(settings.bankPath())));
    QVERIFY2(lastMessage().text.contains(cause), qPrintable(lastMessage().text));
    QVERIFY(shownWindows().isEmpty());
}

// Walks the whole examination route: sign-in, paper choice, password, and the control window with
// its timer.
void TestExamFlow::examinationPath()
{
    startDesk(true);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    QWidget* start = shown(u"Frm_Start"_s);
    QCOMPARE(start->windowTitle(), m_desk->state().paperSettings.Biaoti);
    QCOMPARE(child<QLabel>(start, u"Label2"_s)->text(), m_desk->state().paperSettings.Biaoti);

    // An empty name is refused with the box the candidate knows.
    type(start, u"Text1"_s, u"2026001"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(start, u"CmdStart"_s);
    QCOMPARE(lastMessage().text, u"请键入你的学号和姓名！"_s);
    QCOMPARE(lastMessage().title, u"键入学号和姓名，登录考试"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);

    // No at the confirmation keeps the candidate here.
    type(start, u"Text2"_s, u"张三"_s);
    MessageBox::queueAnswer(QMessageBox::No);
    click(start, u"CmdStart"_s);
    QCOMPARE(lastMessage().text, u"请核对键入的学号和姓名，确认是正确的吗？"_s);
    QCOMPARE(lastMessage().title, u"确认试题"_s);
    QCOMPARE(lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});

    // With the leading blank kept, the tip and the state both carry " 张三" unchanged.
    signIn(u"2026001"_s, u" 张三"_s); // blanks are kept as typed
    QCOMPARE(m_desk->state().candidateName, u" 张三"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
    QWidget* choice = shown(u"Frm_Index"_s);
    QVERIFY(child<QLabel>(choice, u"LblTip"_s)->text().startsWith(u" 张三同学，你已进入"_s));
    // The limit is shown as 01:00:00 before any paper is chosen.
    QCOMPARE(m_desk->state().timeLimitText, u"01:00:00"_s);

    // Enter with nothing chosen raises a box asking for a paper number and stays on this window.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(choice, u"CmdEnter"_s);
    QCOMPARE(lastMessage().text, u"请选择试题号"_s);
    QCOMPARE(lastMessage().title, u"选择试题"_s);

    // Index 1 is the second entry, so chosenPaper becomes 2 and the confirmation names paper 02.
    choosePaper(1);
    QCOMPARE(MessageBox::shown().last().text, u"你选择了第02套试卷，是选这套吗？"_s);
    QCOMPARE(MessageBox::shown().last().title, u"确认试题号"_s);
    QCOMPARE(m_desk->state().chosenPaper, 2);
    QCOMPARE(shownWindows(), QStringList{u"Frm_mima"_s});
    QWidget* password = shown(u"Frm_mima"_s);
    QVERIFY(child<QLabel>(password, u"Label1"_s)->text().contains(u"你选的是第2套试卷；"_s));

    // Both an uppercase password and an empty one are refused with the same box, and the password
    // window stays.
    for (const QString& wrong : {u"KS2026"_s, QString()}) {
        type(password, u"Text1"_s, wrong);
        MessageBox::queueAnswer(QMessageBox::Ok);
        click(password, u"Command1"_s);
        QCOMPARE(lastMessage().text, u"密码输入错误，请重新驶入！"_s);
        QCOMPARE(lastMessage().title, u"korvane"_s);
        QCOMPARE(lastMessage().icon, QMessageBox::NoIcon);
        QCOMPARE(shownWindows(), QStringList{u"Frm_mima"_s});
    }
    type(password, u"Text1"_s, u"  ks2026 "_s);
    click(password, u"Command1"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});

    QWidget* control = shown(u"Frm_Exam"_s);
    QCOMPARE(control->windowTitle(), m_desk->state().paperSettings.Biaoti);
    // 25 is the sum of the per-paper counts 10 + 5 + 5 + 5 given in startDesk.
    QCOMPARE(m_desk->state().candidatePaper.size(), 25);
    QCOMPARE(m_desk->state().candidatePaper.slotLocator.first(), 10011); // paper 2, positions 11…20
    auto* enter = child<QPushButton>(control, u"CmdBasic"_s);
    QCOMPARE(enter->text(), u"进入考试"_s);
    QCOMPARE(child<QPushButton>(control, u"CmdEsc"_s)->text(), u"结束考试"_s);
    QCOMPARE(child<QLabel>(control, u"Label3"_s)->text(), u"（进入考试并计时）"_s);

    // Opening the control window does not start the attempt. Only the first CmdBasic click does,
    // and that click stamps the manual clock's time.
    QVERIFY(!m_desk->state().attemptStarted);
    click(control, u"CmdBasic"_s);
    QVERIFY(m_desk->state().attemptStarted);
    const QDateTime started = m_desk->state().attemptStart;
    QCOMPARE(started, m_clock->now());
    QCOMPARE(enter->text(), u"继续考试"_s);
    QVERIFY(child<QLabel>(control, u"Label3"_s)->text().isEmpty());
    // After the clock advances by 75, a second click only resumes the attempt; attemptStart keeps
    // its first value.
    m_clock->advance(75);
    click(control, u"CmdBasic"_s);
    QCOMPARE(m_desk->state().attemptStart, started);
    // The first tick shows the time at the previous one: still the start.
    QTRY_COMPARE(control->windowTitle(),
                 u"2026001  张三   总共时间为：60分钟 现在还剩时：01:00:00"_s);
}

// Command2 on the password window sends the candidate back to an empty sign-in. A new candidate
// then replaces the stored number and gets a fresh time limit.
void TestExamFlow::signInAgainStartsAfresh()
{
    startDesk(true);
    signIn(u"2026002"_s, u"李四"_s);
    choosePaper(0);
    click(shown(u"Frm_mima"_s), u"Command2"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    QWidget* start = shown(u"Frm_Start"_s);
    QVERIFY(child<QLineEdit>(start, u"Text1"_s)->text().isEmpty());
    QVERIFY(child<QLineEdit>(start, u"Text2"_s)->text().isEmpty());
    signIn(u"2026003"_s, u"王五"_s);
    QCOMPARE(m_desk->state().candidateNumber, u"2026003"_s);
    QCOMPARE(m_desk->state().timeLimitText, u"01:00:00"_s);
}

// Practice mode skips sign-in and password. The fourth list entry is the random paper, and it
// opens the control window directly.
void TestExamFlow::practicePath()
{
    startDesk(false);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
    QWidget* choice = shown(u"Frm_Index"_s);
    QVERIFY(
        child<QLabel>(choice, u"LblTip"_s)->text().startsWith(u"\n 欢迎你进入练习模式进行练习"_s));
    auto* papers = child<QComboBox>(choice, u"CboChoose"_s);
    QCOMPARE(papers->itemText(0), u"第01套练习卷"_s);
    QCOMPARE(papers->itemText(3), u"随机组卷"_s);
    choosePaper(3);
    QCOMPARE(m_desk->state().chosenPaper, 4);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});
    QWidget* control = shown(u"Frm_Exam"_s);
    QCOMPARE(child<QLabel>(control, u"Label2"_s)->text(),
             m_desk->state().paperSettings.Biaoti + u"(练习模式)"_s);
    QCOMPARE(child<QPushButton>(control, u"CmdBasic"_s)->text(), u"进入练习"_s);
    QCOMPARE(child<QLabel>(control, u"Label3"_s)->text(), u"（进入练习并计时）"_s);

    // CmdEsc ends practice at once: finished fires once and raises no extra box.
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    click(control, u"CmdEsc"_s);
    QCOMPARE(finished.size(), 1);
    QVERIFY(MessageBox::shown().size() == 1); // only the paper confirmation
}

// Typed text is parsed as a paper number after trimming blanks, with leading zeros and full-width
// digits accepted, or matched against an entry's full text. Any other text gets the refusal that
// quotes it.
void TestExamFlow::typedPaper_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("paper");     // 0: refused
    QTest::addColumn<QString>("asked"); // the confirmation, or the refusal

    QTest::newRow("number") << u"3"_s << 3 << u"你选择了第03套试卷，是选这套吗？"_s;
    QTest::newRow("number with a leading zero and blanks")
        << u" 02 "_s << 2 << u"你选择了第02套试卷，是选这套吗？"_s;
    QTest::newRow("full-width number of the random paper")
        << u"４"_s << 4 << u"你选择了随机组卷，是选这套吗？"_s;
    QTest::newRow("entry typed out")
        << u"第01套试卷"_s << 1 << u"你选择了第01套试卷，是选这套吗？"_s;
    const QString refusal = u"没有“%1”这套试卷。请从列表中选择试题号，或键入 1～4 之间的题号。"_s;
    QTest::newRow("number past the papers") << u"5"_s << 0 << refusal.arg(u"5"_s);
    QTest::newRow("zero") << u"0"_s << 0 << refusal.arg(u"0"_s);
    QTest::newRow("text naming no paper") << u"第9套"_s << 0 << refusal.arg(u"第9套"_s);
    QTest::newRow("negative") << u"-1"_s << 0 << refusal.arg(u"-1"_s);
}

// Text inserted into the combo box's line edit, with no list index chosen, must reach the same
// confirmation as a list pick.
void TestExamFlow::typedPaper()
{
    QFETCH(QString, typed);
    QFETCH(int, paper);
    QFETCH(QString, asked);
    startDesk(true);
    signIn(u"1"_s, u"赵六"_s);
    QWidget* choice = shown(u"Frm_Index"_s);
    child<QComboBox>(choice, u"CboChoose"_s)->lineEdit()->insert(typed);
    // An accepted paper raises a Yes/No confirmation. A refused one raises an Ok warning, so the
    // queued answer has to match.
    MessageBox::queueAnswer(paper ? QMessageBox::Yes : QMessageBox::Ok);
    click(choice, u"CmdEnter"_s);
    QCOMPARE(MessageBox::shown().size(), 2); // the sign-in's, then this one
    QCOMPARE(lastMessage().text, asked);
    if (!paper) {
        QCOMPARE(lastMessage().title, u"选择试题"_s);
        QCOMPARE(lastMessage().icon, QMessageBox::Warning);
        QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
        QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
        return;
    }
    QCOMPARE(m_desk->state().chosenPaper, paper);
    // The random paper is named by its list text. Numbered papers use the plain number with no
    // leading zero, matching "你选的是第2套试卷；" in examinationPath.
    const QString named = paper == 4 ? u"随机组卷"_s : u"第%1套试卷"_s.arg(paper);
    QVERIFY(child<QLabel>(shown(u"Frm_mima"_s), u"Label1"_s)->text().contains(named + u"；"_s));
    enterPassword();
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});
    QCOMPARE(m_desk->state().paperName, named);
}

void TestExamFlow::bankTooSmallForThePaper_data()
{
    QTest::addColumn<bool>("examMode");
    QTest::newRow("examination") << true;
    QTest::newRow("practice") << false;
}

void TestExamFlow::bankTooSmallForThePaper()
{
    // No candidate can make the bank give 5 multiple-choice questions per paper: the
    // desk says why and ends, rather than keep the candidate at the paper choice.
    QFETCH(bool, examMode);
    // Only 3 multiple-choice questions exist against 5 needed per paper. The failure therefore
    // shows in both modes, with chosenPaper left at 0.
    startDesk(examMode, {20, 3, 10, 10});
    reachPaperChoice(examMode);
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    choosePaperThenAcknowledge(0);
    QCOMPARE(lastMessage().text,
             u"题库中的多选题只有 3 道，少于每套试卷要求的 5 道，无法组卷。请与老师联系。"_s);
    QCOMPARE(lastMessage().title, u"无法组卷"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_desk->state().chosenPaper, 0);
}

// Reuses the examination and practice rows.
void TestExamFlow::settingsChangedSinceStartUp_data()
{
    bankTooSmallForThePaper_data();
}

void TestExamFlow::settingsChangedSinceStartUp()
{
    // The paper is composed on the counts of the settings row as it is by then.
    QFETCH(bool, examMode);
    // The default bank holds 20 single-choice questions. Raising the required count to 50 after
    // start-up makes composition fail, and the message quotes both numbers.
    startDesk(examMode);
    reachPaperChoice(examMode);
    changeBank("UPDATE paper SET SCNo = 50");
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // In examination mode the paper is composed only after the password. The failure box therefore
    // appears after enterPassword, and its Ok is queued just before.
    if (examMode)
        choosePaper(1);
    else
        choosePaperThenAcknowledge(1);
    if (examMode) {
        MessageBox::queueAnswer(QMessageBox::Ok);
        enterPassword();
    }
    QCOMPARE(lastMessage().text,
             u"题库中的单选题只有 20 道，少于每套试卷要求的 50 道，无法组卷。请与老师联系。"_s);
    QCOMPARE(lastMessage().title, u"无法组卷"_s);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!shown(u"Frm_Exam"_s));
}

void TestExamFlow::bankFailingWhileComposing_data()
{
    bankTooSmallForThePaper_data();
}

// A trigger aborting every UPDATE on subjects makes the random paper (index 3) fail while it is
// being composed.
void TestExamFlow::bankFailingWhileComposing()
{
    // The random paper marks its questions in the bank; here the bank refuses.
    QFETCH(bool, examMode);
    startDesk(examMode);
    reachPaperChoice(examMode);
    changeBank("CREATE TRIGGER refuse BEFORE UPDATE ON subjects BEGIN SELECT RAISE(ABORT, "
               "'refused'); END");
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    if (examMode)
        choosePaper(3);
    else
        choosePaperThenAcknowledge(3);
    if (examMode) {
        MessageBox::queueAnswer(QMessageBox::Ok);
        enterPassword();
    }
    QVERIFY2(lastMessage().text.startsWith(u"无法读取题库"_s), qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    // Examination mode returns to an empty sign-in and keeps running. Practice mode ends the desk.
    if (examMode) {
        // Perhaps it reads again later: the next sign-in tries anew, and 退出 is there.
        QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
        QVERIFY(m_desk->state().candidateNumber.isEmpty());
        QCOMPARE(finished.size(), 0);
    } else {
        QCOMPARE(finished.size(), 1);
    }
}

// Enter in the combo box acts like CmdEnter, and the window cannot be closed from outside.
void TestExamFlow::paperChoiceByKeyboard()
{
    startDesk(false);
    QWidget* choice = shown(u"Frm_Index"_s);
    // Keys go where the window system sends them: to the focus, which the list has.
    auto* papers = child<QComboBox>(choice, u"CboChoose"_s);
    QCOMPARE(choice->focusWidget(), papers);
    QSignalSpy finished(m_desk.get(), &Desk::finished);

    // Neither Escape nor the window system puts the paper choice aside.
    QTest::keyClick(papers, Qt::Key_Escape);
    // The close event is marked spontaneous so the window treats it as coming from the window
    // system, and the window must refuse it.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(choice, &close); // sendEvent would make it our own
    QVERIFY(!close.isAccepted());
    QCOMPARE(shown(u"Frm_Index"_s), choice);
    QVERIFY(MessageBox::shown().isEmpty());

    // Enter on nothing typed, on a number of no paper, then on a paper's number.
    MessageBox::queueAnswer(QMessageBox::Ok);
    QTest::keyClick(papers, Qt::Key_Return);
    QCOMPARE(lastMessage().text, u"请选择试题号"_s);
    // 7 is past the four papers, so it draws the same refusal as typedPaper's "5" row.
    QTest::keyClicks(papers, u"7"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    QTest::keyClick(papers, Qt::Key_Return);
    QCOMPARE(lastMessage().title, u"选择试题"_s);
    QCOMPARE(shown(u"Frm_Index"_s), choice);
    // Clears the 7 first so that only "2" is parsed.
    papers->clearEditText();
    QTest::keyClicks(papers, u"2"_s);
    MessageBox::queueAnswer(QMessageBox::No); // changed one's mind: still here
    QTest::keyClick(papers, Qt::Key_Return);
    QCOMPARE(shown(u"Frm_Index"_s), choice);
    MessageBox::queueAnswer(QMessageBox::Yes);
    QTest::keyClick(papers, Qt::Key_Return);
    QCOMPARE(lastMessage().text, u"你选择了第02套练习卷，是选这套吗？"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});
    QCOMPARE(m_desk->state().chosenPaper, 2);
    // The four boxes come from the empty Enter, the 7, the No, and the final Yes.
    QCOMPARE(MessageBox::shown().size(), 4); // one box for each Enter
    QCOMPARE(finished.size(), 0);
}

// The second desk shares the first desk's lock file. Its start() still returns true, but it warns,
// emits finished once and opens nothing.
void TestExamFlow::secondCopyEndsItself()
{
    startDesk(false);
    // A separate clock set to the same time, so the second desk does not share the fixture's
    // clock.
    const ManualClock clock(m_clock->now());
    const SuiteSettings settings(m_folder->path());
    Desk second(settings, SuiteKey(settings.databasePassword()), clock,
                m_folder->filePath(u"korvane.lock"_s));
    QSignalSpy finished(&second, &Desk::finished);
    MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(second.start());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(lastMessage().text, u"程序已经运行，不能再次装载，请用任务管理器退出。"_s);
    QCOMPARE(lastMessage().title, u"korvane"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Warning);
}

void TestExamFlow::practicalTasks()
{
    {
        QSettings ini(QDir(m_folder->path()).filePath(SuiteSettings::fileName()),
                      QSettings::IniFormat);
        // The task number and ending are appended: here they become sh's $0.
        ini.setValue(u"tasks/word"_s, u"sh -c \"sleep 1\" "_s);
        // A path to a program that does not exist, so launching the Excel task fails.
        ini.setValue(u"tasks/excel"_s, m_folder->filePath(u"no-such-program"_s));
    }
    startDesk(false);
    choosePaper(0);
    QWidget* control = shown(u"Frm_Exam"_s);

    // A failed launch raises a box naming the program with the task number 0 and ".xls" appended,
    // and the control window stays visible.
    MessageBox::queueAnswer(QMessageBox::Ok);
    control->findChild<QAction*>(u"MnuExcel"_s)->trigger();
    QVERIFY(lastMessage().text.contains(u"no-such-program0.xls"_s));
    QVERIFY(control->isVisible());

    // The control window hides while the Word task runs and shows again once the one-second sleep
    // exits. The 10-second timeout allows for a slow start.
    control->findChild<QAction*>(u"MnuWord"_s)->trigger();
    QVERIFY(!control->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(control->isVisible(), 10000);
}

// moc output is included because TestExamFlow declares Q_OBJECT in this source file.
QTEST_MAIN(TestExamFlow)
#include "tst_examflow.moc"
