/*
 * Drives a desk through whole examinations and checks how an attempt ends. The checks cover the
 * confirmation boxes and the score and answers written to an encrypted result file named after the
 * candidate's number and name. They also cover a second attempt, the hand-in when time runs out, a
 * result folder that cannot be written, practice mode, and the number and name rules at sign-in.
 * Each test starts a Desk over scoredBank on the fixture's manual clock, so stored hand-in times
 * follow the time set in init plus any advance. Boxes take queued answers in the order they
 * appear, so each answer is queued before the click that raises its box. answerTheExample gives
 * the same five answers everywhere, scoring 5 of 7 marks.
 */
#include "desk/desk.h"
#include "store/AnswerTable.h"
#include "store/Database.h"
#include "store/ResultTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "tests/support/Xlrd.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// Two single-choice questions at 1 mark, one multiple-choice at 2, one true/false
// at 1 and one fill-in at 2, keyed B, D, AC, Y and Paris.
BankContent scoredBank(bool examMode)
{
    // Keys are set on the first five questions by position, and the four settings give the marks
    // per type: 1, 1, 2, 1 and 2, so 7 in all.
    BankContent bank = deskBank(examMode, {2, 1, 1, 1}, {2, 1, 1, 1});
    const QStringList keys{u"B"_s, u"D"_s, u"AC"_s, u"Y"_s, u"Paris"_s};
    for (int i = 0; i < keys.size(); ++i)
        bank.questions[i].SubjectKey = keys[i];
    bank.settings.SCfs = 1;
    bank.settings.SMfs = 2;
    bank.settings.SJfs = 1;
    bank.settings.STfs = 2;
    return bank;
}

// Gives an empty ShownMessage when no box was raised, so field comparisons fail instead of calling
// last() on an empty list.
ShownMessage lastMessage()
{
    const QList<ShownMessage> all = MessageBox::shown();
    return all.isEmpty() ? ShownMessage{} : all.last();
}

} // namespace

class TestEndAttempt : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void examinationIsScoredAndStored();
    void answersReachTheGradingTool();
    void secondAttemptKeepsBothResults();
    void handedInNumberIsAskedAtSignIn_data();
    void handedInNumberIsAskedAtSignIn();
    void endOfTheTime_data();
    void endOfTheTime();
    void unwritableFolderKeepsTheAttemptOpen();
    void practiceWritesNothing();
    void unsafeNamesAreRefusedAtSignIn_data();
    void unsafeNamesAreRefusedAtSignIn();

private:
    // init writes this path to korv.ini but never creates the folder; practiceWritesNothing relies
    // on it staying absent.
    QString resultFolder() const { return m_folder->filePath(u"results"_s); }
    void setResultFolder(const QString& folder);
    // Signs in, chooses paper 1, answers as the example does and returns the control window.
    // `afterSignIn`: the answers to the boxes between the sign-in and the paper choice.
    QWidget* answerTheExample(const QList<QMessageBox::StandardButton>& afterSignIn = {});
    // Hands the example in and starts a fresh desk over the same bank an hour later.
    void handInAndRestart(const BankContent& bank);
    ResultRecord readResult(const QString& fileName) const;
};

void TestEndAttempt::init()
{
    DeskTest::init();
    // Stored hand-in times are this time plus any later advance of the manual clock.
    m_clock->set(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3)));
    // Written before any startDesk, so every desk in the tests reads the same result folder from
    // korv.ini.
    setResultFolder(resultFolder());
}

void TestEndAttempt::setResultFolder(const QString& folder)
{
    QSettings(QDir(m_folder->path()).filePath(u"korv.ini"_s), QSettings::IniFormat)
        .setValue(u"desk/resultFolder"_s, folder);
}

QWidget* TestEndAttempt::answerTheExample(const QList<QMessageBox::StandardButton>& afterSignIn)
{
    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, u"2026001"_s);
    type(start, u"Text2"_s, u"张三"_s);
    // Yes answers the sign-in confirmation and is queued first; afterSignIn then covers boxes
    // raised after it, such as the retake question.
    MessageBox::queueAnswer(QMessageBox::Yes);
    for (const QMessageBox::StandardButton answer : afterSignIn)
        MessageBox::queueAnswer(answer);
    click(start, u"CmdStart"_s);
    // Index 0 is the paper stored as 第1套试卷 in the result.
    choosePaper(0);
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);

    QWidget* questions = shown(u"Frm_Basic"_s);
    // Option 1 is B, right for 1 mark; option 0 on the next question is A, wrong against D.
    click(questions, u"OptA_1"_s); // B
    click(questions, u"CmdNext"_s);
    click(questions, u"OptA_0"_s); // A
    click(questions, u"CmdNext"_s);
    // Boxes 0 and 2 give AC, matching the key for 2 marks.
    click(questions, u"ChkA_0"_s);
    click(questions, u"ChkA_2"_s); // A and C
    click(questions, u"CmdNext"_s);
    // Option 1 of the true/false is stored as N, wrong against Y.
    click(questions, u"OptJA_1"_s); // 错误
    click(questions, u"CmdNext"_s);
    // Kept with its spaces and lower case in the stored answer, yet counted right against Paris
    // for 2 marks, as answersReachTheGradingTool shows.
    type(questions, u"TCtext"_s, u" paris  "_s);
    // CmdOver opens the answer sheet; leaving it returns to the control window, which the caller
    // receives.
    click(questions, u"CmdOver"_s);
    click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
    return shown(u"Frm_Exam"_s);
}

void TestEndAttempt::handInAndRestart(const BankContent& bank)
{
    m_desk = startDesk(m_folder->path(), *m_clock, bank);
    QWidget* control = answerTheExample();
    QVERIFY(control);
    // Yes confirms the end and Ok closes the result box.
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(control, u"CmdEsc"_s);
    m_desk.reset();
    // The desk's objects are deleted now, so the old windows are gone before the second desk
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(QDir(m_folder->path()).filePath(u"korvane.mdb"_s));
    // A second hand-in on the new desk is stored one hour after the first.
    m_clock->advance(3600);
    m_desk = startDesk(m_folder->path(), *m_clock, bank);
    QVERIFY(m_desk);
}

ResultRecord TestEndAttempt::readResult(const QString& fileName) const
{
    // Result files are encrypted with the suite key; a file with no result yields a default
    // record, so the comparison fails rather than throwing.
    Database file = Database::openEncrypted(QDir(resultFolder()).filePath(fileName), suiteKey());
    return test::firstStoredResult(file).value_or(ResultRecord{});
}

void TestEndAttempt::examinationIsScoredAndStored()
{
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QVERIFY(m_desk);
    QWidget* control = answerTheExample();
    QVERIFY(control);
    QSignalSpy finished(m_desk.get(), &Desk::finished);

    // No keeps the attempt open: nothing finishes, and only the in-progress .attempt file exists.
    MessageBox::queueAnswer(QMessageBox::No);
    click(control, u"CmdEsc"_s);
    QCOMPARE(lastMessage().text, u"你确定要结束考试，是吗？"_s);
    QCOMPARE(lastMessage().title, u"确定是否结束考试"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(QDir(resultFolder()).entryList(QDir::Files), QStringList{u"2026001张三.attempt"_s});

    // The candidate is told the result is kept, under whose number and name, before
    // the desk goes.
    qsizetype boxesAtTheEnd = -1;
    // Records the box count at the moment finished is emitted; if it equals the final count, the
    // result box came before the desk finished.
    connect(m_desk.get(), &Desk::finished, this,
            [&boxesAtTheEnd] { boxesAtTheEnd = MessageBox::shown().size(); });
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(control, u"CmdEsc"_s);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(boxesAtTheEnd, MessageBox::shown().size());
    QCOMPARE(lastMessage().text, u"你的考试结果已经保存。\r\r学号：2026001\r姓名：张三"_s);
    QCOMPARE(lastMessage().title, u"考试结果"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Information);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    // Total 5, then 1, 2, 0 and 2, which equal the sums for single choice, multiple choice,
    // true/false and fill-in traced in answerTheExample; the time is the clock unadvanced.
    const ResultRecord expected{
        u"2026001"_s, u"张三"_s, 5, 1, 2, 0, 2, u"第1套试卷"_s, u"2024/03/05 09:05:03"_s};
    QCOMPARE(readResult(u"2026001张三.mdb"_s), expected);
    // The finished attempt leaves only its result.
    QCOMPARE(QDir(resultFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"2026001张三.mdb"_s});
}

void TestEndAttempt::answersReachTheGradingTool()
{
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QWidget* control = answerTheExample();
    QVERIFY(control);
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(control, u"CmdEsc"_s);

    using T = QuestionType;
    // Each row holds the position, type, question code, answer as clicked, key, whether right, and
    // marks; the fill-in answer is kept as typed.
    const QList<AnswerRow> clicked{{1, T::SingleChoice, u"10001"_s, u"B"_s, u"B"_s, true, 1},
                                   {2, T::SingleChoice, u"10002"_s, u"A"_s, u"D"_s, false, 0},
                                   {3, T::MultipleChoice, u"20001"_s, u"AC"_s, u"AC"_s, true, 2},
                                   {4, T::TrueFalse, u"30001"_s, u"N"_s, u"Y"_s, false, 0},
                                   {5, T::FillIn, u"40001"_s, u" paris  "_s, u"Paris"_s, true, 2}};
    {
        Database file = Database::openEncrypted(QDir(resultFolder()).filePath(u"2026001张三.mdb"_s),
                                                suiteKey());
        // std::get throws if the variant does not hold the answer rows.
        QCOMPARE(std::get<QList<AnswerRow>>(readAnswersChecked(file)), clicked);
    }

    // The grading tool beside this desk's bank and settings, run from a terminal: its
    // summary goes to its own folder unless told otherwise.
    for (const QString& program : {u"korvtally"_s, u"korvreader"_s})
        QVERIFY(
            QFile::copy(QStringLiteral(KORV_BIN_DIR "/") + program, m_folder->filePath(program)));
    QProcess tally;
    tally.start(m_folder->filePath(u"korvtally"_s), {u"--folder"_s, resultFolder()});
    // Waits up to 60 seconds for the tool to exit.
    QVERIFY(tally.waitForFinished(60000));
    QCOMPARE(tally.exitCode(), 0);
    QJsonObject book;
    readWithXlrd(m_folder->filePath(u"成绩汇总.xls"_s), book);
    const QJsonArray sheets = book[u"sheets"_s].toArray();
    QCOMPARE(sheets.size(), 4);
    // Returns the texts of one row of one sheet, each cell's value converted to a string.
    const auto cells = [&sheets](int sheet, int row) {
        QStringList texts;
        for (const QJsonValue& cell : sheets[sheet][u"cells"_s].toArray()[row].toArray())
            texts.append(cell[u"value"_s].toVariant().toString());
        return texts;
    };
    // One candidate: each question had once, right as clicked, the wrong answers named.
    QCOMPARE(sheets[1][u"cells"_s].toArray().size(), 6);
    // Row 2 is the second question, 10002, answered A; mid(3, 6) takes six cells from index 3,
    // ending with the wrong answer A given once.
    QCOMPARE(cells(1, 2).mid(0, 2), (QStringList{u"单选题"_s, u"10002"_s}));
    QCOMPARE(cells(1, 2).mid(3, 6), (QStringList{u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"A"_s, u"1"_s}));
    QCOMPARE(cells(1, 5).mid(3, 4), (QStringList{u"1"_s, u"1"_s, u"1"_s, u"0"_s}));
    // The candidate's row holds score 5, then per question a tick when right, or else the wrong
    // answer given: A for question 2 and N for question 4.
    QCOMPARE(cells(2, 1), (QStringList{u"2026001"_s, u"张三"_s, u"5"_s, u"√"_s, u"A"_s, u"√"_s,
                                       u"N"_s, u"√"_s}));
    // The totals sheet shows one candidate and a highest score of 5.
    QCOMPARE(cells(3, 0), (QStringList{u"人数"_s, u"1"_s}));
    QCOMPARE(cells(3, 4), (QStringList{u"最高分"_s, u"5"_s}));
}

void TestEndAttempt::secondAttemptKeepsBothResults()
{
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QWidget* firstControl = answerTheExample();
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(firstControl, u"CmdEsc"_s);
    const QString first = QDir(resultFolder()).filePath(u"2026001张三.mdb"_s);
    const QByteArray firstBytes = fileBytes(first);
    // Compared after the second hand-in to show the first result file is left byte for byte.
    QVERIFY(!firstBytes.isEmpty());

    // The same candidate again, on a fresh desk over the same bank.
    m_desk.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(QDir(m_folder->path()).filePath(u"korvane.mdb"_s));
    m_clock->advance(3600);
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QVERIFY(m_desk);
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // This Yes answers the retake question raised for a number already handed in.
    QWidget* control = answerTheExample({QMessageBox::Yes});
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(control, u"CmdEsc"_s);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(fileBytes(first), firstBytes);
    QVERIFY2(
        lastMessage().text.startsWith(u"你的考试结果已经保存。\r\r学号：2026001\r姓名：张三\r"_s),
        qPrintable(lastMessage().text));
    // The second result takes the same name with .2 appended, and the box names that file.
    QVERIFY2(lastMessage().text.contains(u"2026001张三.mdb.2"_s), qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().icon, QMessageBox::Information);
    // Stored one hour after the first, following the clock advance.
    QCOMPARE(readResult(u"2026001张三.mdb.2"_s).提交时间, u"2024/03/05 10:05:03"_s);
}

void TestEndAttempt::handedInNumberIsAskedAtSignIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<bool>>("storedRetake");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("window");
    const std::optional<bool> allowed(true);
    const std::optional<bool> forbidden(false);
    QTest::newRow("same name, declined")
        << u"张三"_s << allowed << QMessageBox::No << u"Frm_Start"_s;
    QTest::newRow("same name, again") << u"张三"_s << allowed << QMessageBox::Yes << u"Frm_Index"_s;
    QTest::newRow("other name, declined")
        << u"李四"_s << allowed << QMessageBox::No << u"Frm_Start"_s;
    QTest::newRow("other name, again")
        << u"李四"_s << allowed << QMessageBox::Yes << u"Frm_Index"_s;
    // A bank from before the setting allows it, as every desk did.
    QTest::newRow("setting never stored")
        << u"张三"_s << std::optional<bool>() << QMessageBox::No << u"Frm_Start"_s;
    QTest::newRow("retake forbidden")
        << u"张三"_s << forbidden << QMessageBox::Ok << u"Frm_Start"_s;
    QTest::newRow("retake forbidden, other name")
        << u"李四"_s << forbidden << QMessageBox::Ok << u"Frm_Start"_s;
}

void TestEndAttempt::handedInNumberIsAskedAtSignIn()
{
    QFETCH(QString, name);
    QFETCH(std::optional<bool>, storedRetake);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, window);
    BankContent bank = scoredBank(true);
    bank.settings.YxCk = storedRetake;
    handInAndRestart(bank);
    // After the restart there is one handed-in result for 2026001 张三; the sign-in below reuses the
    // number with the row's name.
    const QFileInfo handedIn(QDir(resultFolder()).filePath(u"2026001张三.mdb"_s));
    QVERIFY(handedIn.exists());

    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, u"2026001"_s);
    type(start, u"Text2"_s, name);
    // Cleared so that the two boxes counted below are the sign-in confirmation and the retake box.
    MessageBox::clearShown();
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(answer);
    click(start, u"CmdStart"_s);

    QCOMPARE(MessageBox::shown().size(), 2);
    // The box names the earlier hand-in's name, whatever name is typed now, and the result file's
    // modification time rather than the manual clock.
    const QString told = u"学号 2026001 已经交卷（姓名 张三，交卷时间 "_s +
                         handedIn.lastModified().toString(u"yyyy/MM/dd HH:mm:ss"_s) + u"）。"_s;
    QCOMPARE(lastMessage().title, u"重新考试"_s);
    // value_or(true) makes an unset setting ask the question like an allowed retake; a forbidden
    // retake only informs the candidate and offers Ok.
    if (storedRetake.value_or(true)) {
        QCOMPARE(lastMessage().text, told + u"是否重新考试？"_s);
        QCOMPARE(lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QCOMPARE(lastMessage().text, told + u"如需重考，请与老师联系。"_s);
        QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    }
    // Yes moves on to Frm_Index, while No or a forbidden retake leaves the candidate at sign-in.
    QCOMPARE(shownWindows(), QStringList{window});
}

void TestEndAttempt::endOfTheTime_data()
{
    QTest::addColumn<std::optional<bool>>("handInAtEnd");
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("score"); // -1: nothing handed in
    const std::optional<bool> on(true);
    // On a question, the answer on screen counts though the candidate never left it.
    QTest::newRow("question window") << on << false << u"Frm_Basic"_s << 3;
    QTest::newRow("answer sheet") << on << false << u"Frm_Answer"_s << 5;
    QTest::newRow("control window") << on << false << u"Frm_Exam"_s << 5;
    // Banks from before the setting go on past the time, as every desk did.
    QTest::newRow("setting never stored") << std::optional<bool>() << false << u"Frm_Basic"_s << -1;
    QTest::newRow("setting off") << std::optional<bool>(false) << false << u"Frm_Exam"_s << -1;
    // A clock counting up never hands in, even with the setting on.
    QTest::newRow("counted up") << on << true << u"Frm_Exam"_s << -1;
}

void TestEndAttempt::endOfTheTime()
{
    QFETCH(std::optional<bool>, handInAtEnd);
    QFETCH(bool, countUp);
    QFETCH(QString, window);
    QFETCH(int, score);
    BankContent bank = scoredBank(true);
    bank.settings.DsJj = handInAtEnd;
    bank.settings.ZFjs = countUp;
    m_desk = startDesk(m_folder->path(), *m_clock, bank);
    QWidget* control = answerTheExample();
    QVERIFY(control);
    // Ends on another window: the answer sheet via CmdOver, or the fill-in question with London
    // typed over the right answer, which drops its 2 marks and gives that row 3.
    if (window != u"Frm_Exam"_s) {
        click(control, u"CmdBasic"_s);
        QWidget* questions = shown(u"Frm_Basic"_s);
        QVERIFY(questions);
        if (window == u"Frm_Answer"_s)
            click(questions, u"CmdOver"_s);
        else
            type(questions, u"TCtext"_s, u"London"_s);
    }
    QCOMPARE(shownWindows(), QStringList{window});
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // The desk's hand-in timer; its next timeout after the clock jump is where the end of the time
    // is checked.
    auto* handInCheck = m_desk->findChild<QTimer*>(u"TmrHandIn"_s);
    QVERIFY(handInCheck);
    QSignalSpy checks(handInCheck, &QTimer::timeout);
    MessageBox::clearShown();
    // Only a hand-in raises a box, so Ok is queued just for those rows.
    if (score >= 0)
        MessageBox::queueAnswer(QMessageBox::Ok);

    m_clock->advance(60 * 60); // the whole hour the paper allows
    // Returns once the timer fires with the manual clock past the hour, or fails after the spy's
    // default wait.
    QVERIFY(checks.wait());

    // Rows that go on past the time: nothing finishes, no box appears, and the attempt file
    // remains.
    if (score < 0) {
        QCOMPARE(finished.size(), 0);
        QCOMPARE(MessageBox::shown().size(), 0);
        QCOMPARE(QDir(resultFolder()).entryList(QDir::Files),
                 QStringList{u"2026001张三.attempt"_s});
        return;
    }
    // Handed in without a question, and told so with the usual confirmation.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().text,
             u"考试时间到，已自动交卷。\r\r你的考试结果已经保存。\r\r学号：2026001\r姓名：张三"_s);
    QCOMPARE(lastMessage().title, u"考试结果"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Information);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    const ResultRecord result = readResult(u"2026001张三.mdb"_s);
    QCOMPARE(result.总分, score);
    // The hour's advance makes the stored time one hour after the start.
    QCOMPARE(result.提交时间, u"2024/03/05 10:05:03"_s);
    QCOMPARE(QDir(resultFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"2026001张三.mdb"_s});

    // Handed in, the time on screen no longer runs into the overtime.
    QWidget* last = shown(window);
    const QString caption = last->windowTitle();
    // Each window's own clock: Tmr1 on the control window, Tmr2 on the questions, Tmr3 on
    // the sheet.
    const QString clockName = window == u"Frm_Exam"_s    ? u"Tmr1"_s
                              : window == u"Frm_Basic"_s ? u"Tmr2"_s
                                                         : u"Tmr3"_s;
    auto* windowClock = last->findChild<QTimer*>(clockName);
    QVERIFY(windowClock);
    // After ten more seconds and one tick of that window's clock, an unchanged caption shows the
    // time stopped at hand-in.
    QSignalSpy ticks(windowClock, &QTimer::timeout);
    m_clock->advance(10);
    QVERIFY(ticks.wait());
    QCOMPARE(last->windowTitle(), caption);
}

void TestEndAttempt::unwritableFolderKeepsTheAttemptOpen()
{
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QWidget* control = answerTheExample();
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // The folder goes away during the exam and a file takes its name.
    const QString moved = m_folder->filePath(u"moved"_s);
    // With the folder renamed and a file at its path, the desk has no folder to write into.
    QVERIFY(QDir().rename(resultFolder(), moved));
    QFile blocker(resultFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    // Yes confirms the end, and Ok answers the critical box raised in place of the result box.
    click(control, u"CmdEsc"_s);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QVERIFY(lastMessage().text.contains(u"你的答案都还在"_s));
    // The attempt stays open on the control window, so the same answers can be handed in again.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});

    // Once the folder is back, the same attempt is handed in.
    QVERIFY(blocker.remove());
    QVERIFY(QDir().rename(moved, resultFolder()));
    MessageBox::queueAnswer(QMessageBox::Yes);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(control, u"CmdEsc"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Information);
    QCOMPARE(finished.size(), 1);
    // The retried hand-in stores the same score of 5.
    QCOMPARE(readResult(u"2026001张三.mdb"_s).总分, 5);
}

void TestEndAttempt::practiceWritesNothing()
{
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(false));
    // This test does no sign-in and goes straight to choosing the paper.
    choosePaper(0);
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    // In practice, CmdEsc finishes at once with no end confirmation and writes no result, so the
    // folder named in korv.ini is never created.
    click(shown(u"Frm_Exam"_s), u"CmdEsc"_s);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 1); // only the paper confirmation
    QVERIFY(!QDir(resultFolder()).exists());
}

void TestEndAttempt::unsafeNamesAreRefusedAtSignIn_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    const QString character =
        u"学号和姓名中不能含有 \\ / : * ? \" < > | 和“..”等字符，请重新键入。"_s;
    const QString dot = u"学号不能以“.”开头，学号和姓名也都不能以“.”结尾，请重新键入。"_s;
    // Path separators, "..", and the other listed characters all share one message.
    QTest::newRow("path in the number") << u"../../etc"_s << u"张三"_s << character;
    QTest::newRow("separator in the name") << u"1"_s << u"张\\三"_s << character;
    // Seventeen characters, one past the limit of 16.
    QTest::newRow("too long") << u"12345678901234567"_s << u"张三"_s
                              << u"学号和姓名都不能超过 16 个字符，请重新键入。"_s;
    // A leading dot on the number, or a trailing dot on either field, gets the dot message.
    QTest::newRow("hidden file") << u".2026001"_s << u"张三"_s << dot;
    QTest::newRow("trailing dot in the number") << u"2026001."_s << u"张三"_s << dot;
    QTest::newRow("trailing dot in the name") << u"2026001"_s << u"张三."_s << dot;
}

void TestEndAttempt::unsafeNamesAreRefusedAtSignIn()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    m_desk = startDesk(m_folder->path(), *m_clock, scoredBank(true));
    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, number);
    type(start, u"Text2"_s, name);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(start, u"CmdStart"_s);
    QCOMPARE(lastMessage().title, u"键入学号和姓名，登录考试"_s);
    QCOMPARE(lastMessage().text, problem);
    QCOMPARE(MessageBox::shown().size(), 1); // refused before the confirmation
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    // After a refusal, no candidate number is kept.
    QVERIFY(m_desk->state().candidateNumber.isEmpty());
}

QTEST_MAIN(TestEndAttempt)
#include "tst_endattempt.moc"
