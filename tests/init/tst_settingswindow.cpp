/*
 * Tests the settings window that SettingsTool opens on an encrypted question bank. Each test
 * writes a bank into a fresh temporary folder, starts the tool, and drives the window Form1 by
 * object name. It then checks what the window shows, which messages MessageBox recorded, whether
 * SettingsTool::finished fired, and what record the bank holds afterwards. The record is read back
 * both directly and through openQuestionBank into a DeskState. Each message the window raises must
 * have an answer queued before the click that raises it, because cleanup requires the queue and
 * the unanswered count to both end at zero.
 */
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "init/SettingsTool.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::init;
using namespace korv::bank;
using namespace korv::test;

namespace {

// A practice-mode record the window shows in a way no starting state does.
BankContent settingsBank()
{
    // Four counts of 5 give the bank 5 questions of each type; countBeyondTheBankIsRefused relies
    // on this.
    BankContent bank = bankWith({5, 5, 5, 5});
    SettingsRecord& s = bank.settings;
    s.Biaoti = u"期中考试"_s;
    s.JSsj = 45;
    s.ZNo = 2;
    s.SCNo = 4;
    s.SMNo = 3;
    s.SJNo = 2;
    s.STNo = 1;
    // Option pairs follow these values: Option5/6 show SCfs, Option7/8 SMfs, Option9/10 SJfs and
    // Option11/12 STfs, with the odd option for 1. So SJfs = 2 is what selects Option10.
    s.SCfs = s.SMfs = s.STfs = 1;
    s.SJfs = 2;
    // ZFjs false selects Option2 of the Option1/Option2 pair, and LxKs true selects Option4 of
    // Option3/Option4. A new window selects Option1 and Option3 instead.
    s.ZFjs = false;
    s.LxKs = true;
    s.mima = u"ks"_s;
    s.jgml = u"/tmp/results/"_s;
    return bank;
}

// Yields "<missing>" when no line edit has that name, so a renamed box fails the comparison
// instead of dereferencing null.
QString text(QWidget* window, const QString& box)
{
    auto* edit = child<QLineEdit>(window, box);
    return edit ? edit->text() : u"<missing>"_s;
}

// Checks Option1 to Option12 in number order, so the result is ordered and the expected lists must
// be written in the same order.
QStringList selectedOptions(QWidget* window)
{
    QStringList names;
    for (int i = 1; i <= 12; ++i) {
        const QString name = u"Option"_s + QString::number(i);
        if (auto* option = child<QRadioButton>(window, name); option && option->isChecked())
            names << name;
    }
    return names;
}

// Yields an empty string when the window is null or nothing in it has focus.
QString focusedBox(QWidget* window)
{
    return window && window->focusWidget() ? window->focusWidget()->objectName() : QString();
}

// Gives a default ShownMessage when nothing was shown, so field comparisons fail rather than
// reading past an empty list.
ShownMessage lastMessage()
{
    const QList<ShownMessage> all = MessageBox::shown();
    return all.isEmpty() ? ShownMessage{} : all.last();
}

} // namespace

// Test slots marked _data feed rows to the slot of the same name through QFETCH.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheRecord();
    void emptyTableStartsAsNewAndGetsItsFirstRecord();
    void saveReplacesTheRecordEveryReaderTakes();
    void refusalKeepsWindowAndRecord_data();
    void refusalKeepsWindowAndRecord();
    void countBeyondTheBankIsRefused_data();
    void countBeyondTheBankIsRefused();
    void shuffleChoicesLoadAndSave_data();
    void shuffleChoicesLoadAndSave();
    void noneOfATypeIsConfirmed_data();
    void noneOfATypeIsConfirmed();
    void endingWithoutSaveLeavesTheRecord_data();
    void endingWithoutSaveLeavesTheRecord();
    void deskReadsWhatWasSaved();
    void refusedSaveKeepsTheOldRecord();
    void bankThatCannotBeOpened_data();
    void bankThatCannotBeOpened();

private:
    QWidget* startOn(const BankContent& bank);
    SettingsRecord storedRecord() const;
    QStringList storedTitles() const;
    void typeValidEntries(QWidget* window);
    // Clicks 确定 on entries that pass and answers the closing message.
    void save(QWidget* window);

    // A new temporary folder is made for each test in init and holds the bank file, so no test
    // sees another's bank.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_bankPath;
    // Set by startOn or by the test itself, and destroyed in cleanup after the message checks.
    std::unique_ptr<SettingsTool> m_tool;
};

void TestSettingsWindow::initTestCase()
{
    // The save message text and title are both built from this name.
    QCoreApplication::setApplicationName(u"korvinit"_s);
    // In test mode the tests read shown messages through MessageBox::shown and answer them through
    // queueAnswer.
    MessageBox::setTestMode(true);
}

void TestSettingsWindow::init()
{
    MessageBox::clearShown();
    m_folder = std::make_unique<QTemporaryDir>();
    m_bankPath = m_folder->filePath(u"korvane.mdb"_s);
}

void TestSettingsWindow::cleanup()
{
    // Every message must have been answered and every queued answer used. A test that queues one
    // answer too many or too few fails here.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    m_tool.reset();
}

QWidget* TestSettingsWindow::startOn(const BankContent& bank)
{
    writeBank(m_folder->path(), bank);
    m_tool = std::make_unique<SettingsTool>(m_bankPath, suiteKey());
    // Yields null when start fails, so callers QVERIFY the window before using it.
    return m_tool->start() ? shown(u"Form1"_s) : nullptr;
}

SettingsRecord TestSettingsWindow::storedRecord() const
{
    Database bank = Database::openEncrypted(m_bankPath, suiteKey());
    // A bank with no readable record compares as a default SettingsRecord.
    return readSettingsRecord(bank).value_or(SettingsRecord{});
}

QStringList TestSettingsWindow::storedTitles() const
{
    Database bank = Database::openEncrypted(m_bankPath, suiteKey());
    // Ordering by rowid keeps rows in insertion order, which saveReplacesTheRecordEveryReaderTakes
    // uses to check that the saved row stays first.
    Statement rows = bank.prepare("SELECT Biaoti FROM paper ORDER BY rowid");
    QStringList titles;
    while (rows.step())
        titles << rows.text(0);
    return titles;
}

void TestSettingsWindow::typeValidEntries(QWidget* window)
{
    // These values all pass: the counts 5, 4, 3 and 2 are within the bank's 5 per type. Text7
    // carries surrounding spaces that the save trims.
    type(window, u"Text1"_s, u"60"_s);
    type(window, u"Text7"_s, u"  期末考试 "_s);
    type(window, u"Text2"_s, u"3"_s);
    type(window, u"Text3"_s, u"5"_s);
    type(window, u"Text4"_s, u"4"_s);
    type(window, u"Text5"_s, u"3"_s);
    type(window, u"Text6"_s, u"2"_s);
}

void TestSettingsWindow::save(QWidget* window)
{
    // The spy must exist before the click, or the finished signal emitted during it would be
    // missed.
    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    // Queued before the click because the completion message is answered during the click itself.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"Command1"_s);
    QCOMPARE(lastMessage().text, u"korvinit完成！"_s);
    QCOMPARE(lastMessage().title, u"korvinit"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::NoIcon);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!shown(u"Form1"_s));
}

void TestSettingsWindow::loadsTheRecord()
{
    QWidget* window = startOn(settingsBank());
    QVERIFY(window);
    // Text1 to Text9 show JSsj, ZNo, SCNo, SMNo, SJNo, STNo, Biaoti, mima and jgml, in that order.
    const QStringList boxes{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s,
                            u"Text6"_s, u"Text7"_s, u"Text8"_s, u"Text9"_s};
    QStringList texts;
    for (const QString& box : boxes)
        texts << text(window, box);
    QCOMPARE(texts, (QStringList{u"45"_s, u"2"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s, u"期中考试"_s,
                                 u"ks"_s, u"/tmp/results/"_s}));
    QCOMPARE(selectedOptions(window), (QStringList{u"Option2"_s, u"Option4"_s, u"Option5"_s,
                                                   u"Option7"_s, u"Option10"_s, u"Option11"_s}));
}

void TestSettingsWindow::emptyTableStartsAsNewAndGetsItsFirstRecord()
{
    writeBank(m_folder->path(), settingsBank());
    // With the paper table emptied, the window has no record to load and must show its starting
    // values.
    Database::openEncrypted(m_bankPath, suiteKey()).execute("DELETE FROM paper");
    m_tool = std::make_unique<SettingsTool>(m_bankPath, suiteKey());
    QVERIFY(m_tool->start());
    QWidget* window = shown(u"Form1"_s);
    QVERIFY(window);
    // Text1 starts at 30 and the other boxes start blank, while every odd option is selected.
    QCOMPARE(text(window, u"Text1"_s), u"30"_s);
    for (const QString& box : {u"Text2"_s, u"Text3"_s, u"Text7"_s, u"Text8"_s, u"Text9"_s})
        QCOMPARE(text(window, box), QString());
    QCOMPARE(selectedOptions(window), (QStringList{u"Option1"_s, u"Option3"_s, u"Option5"_s,
                                                   u"Option7"_s, u"Option9"_s, u"Option11"_s}));

    typeValidEntries(window);
    save(window);
    // One title proves the save added a single row to the empty table, with Text7's spaces
    // trimmed.
    QCOMPARE(storedTitles(), QStringList{u"期末考试"_s});
}

void TestSettingsWindow::saveReplacesTheRecordEveryReaderTakes()
{
    writeBank(m_folder->path(), settingsBank());
    // A second row holding only Biaoti is added after the settings row, so the bank has two
    // records.
    Database::openEncrypted(m_bankPath, suiteKey())
        .prepare("INSERT INTO paper (Biaoti) VALUES (?)")
        .bind(1, u"第二条"_s)
        .run();
    m_tool = std::make_unique<SettingsTool>(m_bankPath, suiteKey());
    QVERIFY(m_tool->start());
    QWidget* window = shown(u"Form1"_s);
    type(window, u"Text7"_s, u"新标题"_s);
    // Option12 sets STfs to 2, which the desk must then read back.
    click(window, u"Option12"_s);
    save(window);
    // Only the first record is replaced, and the new one stays first.
    QCOMPARE(storedTitles(), (QStringList{u"新标题"_s, u"第二条"_s}));
    // The desk reads the first row, so its title and STfs show which row the save replaced.
    DeskState state;
    openQuestionBank(m_bankPath, suiteKey(), state);
    QCOMPARE(state.paperSettings.Biaoti, u"新标题"_s);
    QCOMPARE(state.paperSettings.STfs, 2);
}

void TestSettingsWindow::refusalKeepsWindowAndRecord_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row names a box to spoil, an option to click first or an empty string for none, and the
    // exact message expected. Some messages end in a space.
    QTest::newRow("minutes 0") << QString() << u"Text1"_s << u" 0 "_s
                               << u"计时时间不能为空或为0！ "_s;
    QTest::newRow("papers too large")
        << QString() << u"Text2"_s << u"40000"_s << u"套数必须在 0～32767 之间！"_s;
    QTest::newRow("exam without password")
        << u"Option4"_s << u"Text8"_s << QString() << u"考试模式下密码不能为空！"_s;
    QTest::newRow("single choice empty")
        << QString() << u"Text3"_s << QString() << u"单选题不能为空或为0！ "_s;
    // "00" is refused like 0, so the check compares the number, not the text.
    QTest::newRow("single choice 00")
        << QString() << u"Text3"_s << u"00"_s << u"单选题不能为空或为0！ "_s;
    // Letters are refused with the empty-or-zero message, not a range message.
    QTest::newRow("papers in letters")
        << QString() << u"Text2"_s << u"abc"_s << u"套数不能为空或为0！ "_s;
}

void TestSettingsWindow::refusalKeepsWindowAndRecord()
{
    QFETCH(QString, option);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QWidget* window = startOn(settingsBank());
    const SettingsRecord before = storedRecord();
    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    if (!option.isEmpty())
        click(window, option);
    // An empty typed value clears the box.
    type(window, box, typed);
    // The value 7 is also more than the bank's 5 fill-in questions. Since exactly one message is
    // expected, each row's check is reached before the bank-count check.
    type(window, u"Text6"_s, u"7"_s); // typed last, so the focus did not stay in the box
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"Command1"_s);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().text, message);
    QCOMPARE(lastMessage().icon, QMessageBox::NoIcon);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    // Focus was left in Text6, so finding it in the spoiled box shows the window moved focus back
    // there.
    QCOMPARE(focusedBox(window), box);
    // The refused text is left as typed, not reset.
    QCOMPARE(text(window, box), typed);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(shown(u"Form1"_s), window);
    QCOMPARE(storedRecord(), before);
}

void TestSettingsWindow::countBeyondTheBankIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // The bank holds 5 of each type.
    QTest::newRow("single choice 50")
        << u"Text3"_s << u"50"_s
        << u"题库中的单选题只有 5 道，少于每套试卷要求的 50 道，请重新输入！"_s;
    QTest::newRow("multiple choice 6")
        << u"Text4"_s << u"6"_s
        << u"题库中的多选题只有 5 道，少于每套试卷要求的 6 道，请重新输入！"_s;
    QTest::newRow("true/false 6")
        << u"Text5"_s << u"6"_s
        << u"题库中的是非题只有 5 道，少于每套试卷要求的 6 道，请重新输入！"_s;
    QTest::newRow("fill-in 6")
        << u"Text6"_s << u"6"_s
        << u"题库中的填空题只有 5 道，少于每套试卷要求的 6 道，请重新输入！"_s;
}

void TestSettingsWindow::countBeyondTheBankIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QWidget* window = startOn(settingsBank());
    const SettingsRecord before = storedRecord();
    // Valid entries first, so the only failing check is the bank count of the box under test.
    typeValidEntries(window);
    type(window, box, typed);
    // Typing into Text1 last moves focus away, so the later focus check proves the window moved it
    // back.
    type(window, u"Text1"_s, u"60"_s); // away from the box under test
    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"Command1"_s);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().text, message);
    // For this refusal the title repeats the message text.
    QCOMPARE(lastMessage().title, message);
    QCOMPARE(lastMessage().icon, QMessageBox::NoIcon);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    QCOMPARE(focusedBox(window), box);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(shown(u"Form1"_s), window);
    QCOMPARE(storedRecord(), before);

    // The count the bank can give is taken.
    type(window, box, u"5"_s);
    save(window);
    DeskState state;
    openQuestionBank(m_bankPath, suiteKey(), state);
    // Box names map to perType indexes by their digit minus 3; for example, Text3 gives index 0
    // and Text6 gives index 3.
    QCOMPARE(state.paperSettings.perType()[box.mid(4).toInt() - 3], 5);
}

void TestSettingsWindow::shuffleChoicesLoadAndSave_data()
{
    // The first two columns are the stored shuffle flags. The last two are optional, so a row can
    // leave YxCk and DsJj unstored.
    QTest::addColumn<bool>("questions"); // as stored before
    QTest::addColumn<bool>("options");
    QTest::addColumn<std::optional<bool>>("retake");
    QTest::addColumn<std::optional<bool>>("handInAtEnd");
    const std::optional<bool> notStored;
    QTest::newRow("neither") << false << false << notStored << notStored;
    QTest::newRow("questions, hand in at the end")
        << true << false << std::optional(true) << std::optional(true);
    QTest::newRow("options, no retake")
        << false << true << std::optional(false) << std::optional(false);
}

void TestSettingsWindow::shuffleChoicesLoadAndSave()
{
    QFETCH(bool, questions);
    QFETCH(bool, options);
    QFETCH(std::optional<bool>, retake);
    QFETCH(std::optional<bool>, handInAtEnd);
    BankContent bank = settingsBank();
    bank.settings.TmLx = questions;
    bank.settings.XxLx = options;
    bank.settings.YxCk = retake;
    bank.settings.DsJj = handInAtEnd;
    // Nor did one run out of time handed in.
    const bool handInShown = handInAtEnd.value_or(false);
    // A bank that never stored it allows a second attempt, as every desk did.
    const bool retakeShown = retake.value_or(true);
    // KeyDisp has no box in the window; after the save it must still read true.
    bank.settings.KeyDisp = true;
    QWidget* window = startOn(bank);
    auto* shuffleQuestions = child<QCheckBox>(window, u"Check1"_s);
    auto* shuffleOptions = child<QCheckBox>(window, u"Check2"_s);
    QVERIFY(shuffleQuestions && shuffleOptions);
    QCOMPARE(shuffleQuestions->text(), u"题目乱序"_s);
    QCOMPARE(shuffleOptions->text(), u"选项乱序"_s);
    QCOMPARE(shuffleQuestions->isChecked(), questions);
    QCOMPARE(shuffleOptions->isChecked(), options);
    auto* allowRetake = child<QCheckBox>(window, u"Check3"_s);
    QVERIFY(allowRetake);
    QCOMPARE(allowRetake->text(), u"允许重考"_s);
    QCOMPARE(allowRetake->isChecked(), retakeShown);
    auto* handIn = child<QCheckBox>(window, u"Check4"_s);
    QVERIFY(handIn);
    QCOMPARE(handIn->text(), u"到时自动交卷"_s);
    QCOMPARE(handIn->isChecked(), handInShown);
    // Tab reaches them in reading order: after the marks of the last type, before the
    // buttons.
    QStringList tabbed;
    // Starting from Option12, five Tab presses should visit the four check boxes and then
    // Command1.
    child<QWidget>(window, u"Option12"_s)->setFocus();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        tabbed << focusedBox(window);
    }
    QCOMPARE(tabbed,
             (QStringList{u"Check1"_s, u"Check2"_s, u"Check3"_s, u"Check4"_s, u"Command1"_s}));

    // A quiz of 14 questions, which the desk's paper settings window would not take.
    typeValidEntries(window);
    // Clicking all four boxes flips every shown state, so the expected saved values are the
    // negations of what was shown.
    click(window, u"Check1"_s);
    click(window, u"Check2"_s);
    click(window, u"Check3"_s);
    click(window, u"Check4"_s);
    save(window);
    const SettingsRecord saved = storedRecord();
    // Values that were unstored before are written explicitly after the save, which is why each is
    // compared as an engaged optional.
    QCOMPARE(saved.YxCk, std::optional(!retakeShown));
    QCOMPARE(saved.DsJj, std::optional(!handInShown));
    QCOMPARE(saved.TmLx, std::optional(!questions));
    QCOMPARE(saved.XxLx, std::optional(!options));
    QCOMPARE(saved.KeyDisp, std::optional(true));
    DeskState state;
    openQuestionBank(m_bankPath, suiteKey(), state);
    QCOMPARE(state.paperSettings.TmLx, !questions);
    QCOMPARE(state.paperSettings.XxLx, !options);
    QCOMPARE(state.paperSettings.YxCk, !retakeShown);
    QCOMPARE(state.paperSettings.DsJj, !handInShown);
}

void TestSettingsWindow::noneOfATypeIsConfirmed_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("yes");
    // Each row holds the box set to 0, the question text and the title shown for that type; the
    // single-choice box is absent because 0 there is refused outright.
    const QString texts[][3] = {
        {u"Text4"_s, u"没有多选题,是吗？ "_s, u"确认是否没有多选题？"_s},
        {u"Text5"_s, u"没有是非题,是吗？ "_s, u"确认是否没有是非题？"_s},
        {u"Text6"_s, u"没有填空题,是吗？ "_s, u"确认是否没有填空题？"_s},
    };
    for (const auto& [box, message, title] : texts) {
        // Every type gets a yes row and a no row.
        QTest::addRow("%s yes", qPrintable(box)) << box << message << title << true;
        QTest::addRow("%s no", qPrintable(box)) << box << message << title << false;
    }
}

void TestSettingsWindow::noneOfATypeIsConfirmed()
{
    QFETCH(QString, box);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(bool, yes);
    QWidget* window = startOn(settingsBank());
    const SettingsRecord before = storedRecord();
    typeValidEntries(window);
    // 0 is the only count under test; the other counts stay valid.
    type(window, box, u"0"_s);
    type(window, u"Text1"_s, u"60"_s); // away from the box under test

    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    // The second answer is queued only for yes, because only then does the save go on to its
    // completion message.
    MessageBox::queueAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    if (yes)
        MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"Command1"_s);

    // value(0) gives a default message when nothing was shown, so the following compares fail
    // cleanly.
    const ShownMessage asked = MessageBox::shown().value(0);
    QCOMPARE(asked.text, message);
    QCOMPARE(asked.title, title);
    QCOMPARE(asked.icon, QMessageBox::NoIcon);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    if (yes) {
        QCOMPARE(lastMessage().text, u"korvinit完成！"_s);
        QCOMPARE(finished.size(), 1);
        const SettingsRecord saved = storedRecord();
        const std::array<std::optional<std::int64_t>, 3> counts{saved.SMNo, saved.SJNo, saved.STNo};
        // Box names map to counts by their digit minus 4; for example, Text4 gives SMNo and Text6
        // gives STNo.
        QCOMPARE(counts[box.mid(4).toInt() - 4], std::optional<std::int64_t>(0));
        // Exactly one stored count is zero, so the other types kept their typed values.
        QCOMPARE(std::count(counts.begin(), counts.end(), std::optional<std::int64_t>(0)), 1);
    } else {
        // Answering no leaves the window open with focus on the zero box, and nothing is saved.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(focusedBox(window), box);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(storedRecord(), before);
    }
}

void TestSettingsWindow::endingWithoutSaveLeavesTheRecord_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("取消") << false;
    QTest::newRow("close box") << true;
}

void TestSettingsWindow::endingWithoutSaveLeavesTheRecord()
{
    QFETCH(bool, closeBox);
    QWidget* window = startOn(settingsBank());
    const SettingsRecord before = storedRecord();
    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    typeValidEntries(window);
    // The changes are real, so an unchanged record shows that nothing was written.
    click(window, u"Option1"_s);
    if (closeBox)
        window->close();
    else
        click(window, u"Command2"_s);
    // Both ways of ending emit finished once and raise no message.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!shown(u"Form1"_s));
    QCOMPARE(MessageBox::shown().size(), 0);
    QCOMPARE(storedRecord(), before);
}

void TestSettingsWindow::deskReadsWhatWasSaved()
{
    QWidget* window = startOn(settingsBank());
    typeValidEntries(window);
    // The surrounding spaces are trimmed before saving, as the expected mima shows.
    type(window, u"Text8"_s, u" ks2026 "_s);
    // Option1 sets ZFjs true, and Option6 sets SCfs to 2.
    click(window, u"Option1"_s);
    click(window, u"Option6"_s);
    save(window);

    DeskState state;
    openQuestionBank(m_bankPath, suiteKey(), state);
    PaperSettings expected;
    expected.Biaoti = u"期末考试"_s;
    expected.JSsj = 60;
    // ZNo and the per-type counts come from Text2 to Text6 as typed in typeValidEntries.
    expected.ZNo = 3;
    expected.SCNo = 5;
    expected.SMNo = 4;
    expected.SJNo = 3;
    expected.STNo = 2;
    expected.SCfs = 2;
    expected.SMfs = 1;
    expected.SJfs = 2; // as loaded
    expected.STfs = 1;
    expected.ZFjs = true;
    expected.LxKs = true;
    expected.mima = u"ks2026"_s;
    QCOMPARE(state.paperSettings, expected);
}

void TestSettingsWindow::refusedSaveKeepsTheOldRecord()
{
    writeBank(m_folder->path(), settingsBank());
    // The old row is deleted before the new one is added; this makes the adding fail.
    Database::openEncrypted(m_bankPath, suiteKey())
        .execute("CREATE TRIGGER refuse BEFORE INSERT ON paper BEGIN SELECT RAISE(ABORT, "
                 "'refused'); END");
    m_tool = std::make_unique<SettingsTool>(m_bankPath, suiteKey());
    QVERIFY(m_tool->start());
    // Read after start, so the trigger itself has no effect on the comparison.
    const SettingsRecord before = storedRecord();
    QWidget* window = shown(u"Form1"_s);
    typeValidEntries(window);
    QSignalSpy finished(m_tool.get(), &SettingsTool::finished);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"Command1"_s);

    QCOMPARE(MessageBox::shown().size(), 1);
    // The error message says that the original settings are unchanged, and the window stays open
    // without finishing.
    QVERIFY2(lastMessage().text.contains(u"原来的设置没有改变"_s), qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(shown(u"Form1"_s), window);
    QCOMPARE(storedRecord(), before);
}

void TestSettingsWindow::bankThatCannotBeOpened_data()
{
    // The value "bank" is a sentinel that writes a real bank instead of raw bytes; the row pairs
    // it with a wrong password.
    QTest::addColumn<QByteArray>("file"); // written at the bank's place; empty: no file
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing") << QByteArray() << QString() << u"文件不存在"_s;
    QTest::newRow("not a database")
        << QByteArray("just some text") << QString() << u"不是本系统的数据库文件"_s;
    QTest::newRow("other password") << QByteArray("bank") << u"other"_s << u"数据库密码不正确"_s;
}

void TestSettingsWindow::bankThatCannotBeOpened()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, password);
    QFETCH(QString, cause);
    if (file == "bank") {
        writeBank(m_folder->path(), settingsBank());
    } else if (!file.isEmpty()) {
        QFile stray(m_bankPath);
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write(file);
    }
    // An empty password keeps the suite's key; any other builds a key that does not match the
    // written bank.
    const DatabaseKey& key = password.isEmpty() ? suiteKey() : DatabaseKey::forPassword(password);
    m_tool = std::make_unique<SettingsTool>(m_bankPath, key);
    // start raises one critical message before returning false, so its answer must be queued
    // first.
    MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(!m_tool->start());
    QCOMPARE(MessageBox::shown().size(), 1);
    // The path must appear with native separators, and the cause text must follow the row.
    QVERIFY2(lastMessage().text.contains(QDir::toNativeSeparators(m_bankPath)),
             qPrintable(lastMessage().text));
    QVERIFY2(lastMessage().text.contains(cause), qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QVERIFY(!shown(u"Form1"_s));
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
