/*
 * Tests the window that edits a bank's exam-paper settings row. Each test uses openOn to write a
 * bank into a fresh temporary folder, open it and optionally alter it with SQL. The test then
 * shows the window, types into the count boxes and clicks its buttons. It checks the window's
 * state and the messages MessageBox recorded. Last, storedAfterClosing reads back the first paper
 * row through a new connection. That call destroys the window and bank, so it must come after
 * every interaction with the window. The init and cleanup slots clear the message log and require
 * every message to be answered by exactly the answers queued.
 */
#include "desk/maintenance/Frm_Paper.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/Database.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

// Needed so SettingsRecord can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(korv::store::SettingsRecord)

namespace {

// With the fill-in questions counted, a total of 19 would pass and one of 100 would not.
SettingsRecord storedSettings(bool keyDisp, bool shuffle = false, bool shuffleOptions = false)
{
    // Counts 10, 6 and 4 add up to 20, the lowest total the window accepts, so these settings pass
    // unchanged. YxCk and DsJj stay as the bank's default row has them.
    SettingsRecord s = bankWith({5, 5, 5, 5}).settings;
    s.Biaoti = u"期末考试"_s;
    s.SCNo = 10;
    s.SMNo = 6;
    s.SJNo = 4;
    s.STNo = 50;
    s.KeyDisp = keyDisp;
    s.TmLx = shuffle;
    s.XxLx = shuffleOptions;
    return s;
}

// A missing box yields a visible marker instead of a null dereference, so a renamed box fails the
// comparison readably.
QString boxText(QWidget* window, const QString& box)
{
    auto* edit = child<QLineEdit>(window, box);
    return edit ? edit->text() : u"<missing>"_s;
}

QString focused(QWidget* window)
{
    // An empty name when nothing has focus lets the focus checks fail by mismatch rather than
    // crash.
    return window && window->focusWidget() ? window->focusWidget()->objectName() : QString();
}

QStringList listEntries(QWidget* window)
{
    QStringList entries;
    // An absent list gives an empty result, which fails the comparison against the five expected
    // entries.
    if (auto* list = child<QListWidget>(window, u"LstMark"_s))
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
    return entries;
}

ShownMessage lastMessage()
{
    const QList<ShownMessage> all = MessageBox::shown();
    // With no message shown, a default ShownMessage stands in, because last() on an empty list is
    // undefined.
    return all.isEmpty() ? ShownMessage{} : all.last();
}

} // namespace

class TestFrmPaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheSettingsRow_data();
    void showsTheSettingsRow();
    void confirmStoresTheFiveFields_data();
    void confirmStoresTheFiveFields();
    void refusedEntriesStoreNothing_data();
    void refusedEntriesStoreNothing();
    void backAfterChangesStoresNothing();
    void storeFailureKeepsTheWindowOpen_data();
    void storeFailureKeepsTheWindowOpen();
    void countBeyondTheBankIsRefused_data();
    void countBeyondTheBankIsRefused();
    void foldAndUnfold();
    void enterMovesThroughTheBoxes();

private:
    // Writes a bank with `settings`, opens it as the desk does and shows the window.
    // The desk refuses a bank without counts, so a row without them is made afterwards.
    Frm_Paper* openOn(const SettingsRecord& settings, const QStringList& changesAfterOpening = {});
    // The first row as a fresh connection reads it, after the window's bank is closed.
    SettingsRecord storedAfterClosing();
    // Fills the single-choice, multiple-choice and true/false boxes in that order, replacing their
    // text.
    void typeCounts(const QString& single, const QString& multiple, const QString& trueFalse);

    // Recreated in init, so each test writes its bank to a new path.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_bankPath;
    // Optional so the bank can be opened inside openOn and closed before the file is reopened by a
    // fresh connection.
    std::optional<QuestionBank> m_bank;
    // Declared after m_bank, so it is destroyed first, since the window holds a reference to the
    // bank.
    std::unique_ptr<Frm_Paper> m_window;
};

void TestFrmPaper::initTestCase()
{
    // Runs once before all tests. Test mode makes MessageBox record each message and take queued
    // answers instead of waiting on a dialog.
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
}

void TestFrmPaper::init()
{
    MessageBox::clearShown();
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestFrmPaper::cleanup()
{
    // A message shown without a queued answer, or an answer queued but never used, fails the test.
    // The window is then destroyed before the bank it refers to.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    m_window.reset();
    m_bank.reset();
}

Frm_Paper* TestFrmPaper::openOn(const SettingsRecord& settings,
                                const QStringList& changesAfterOpening)
{
    // Room for every count the tests store.
    BankContent content = bankWith({50, 40, 30, 5});
    content.settings = settings;
    // Sets the given row as the bank's settings before writing, so the window starts from it.
    m_bankPath = writeBank(m_folder->path(), content);
    DeskState state;
    m_bank.emplace(openQuestionBank(m_bankPath, suiteKey(), state));
    // Runs on the bank's own open connection before the window is built, so the window reads the
    // altered table.
    for (const QString& change : changesAfterOpening)
        m_bank->database().execute(change.toStdString());
    m_window = std::make_unique<Frm_Paper>(*m_bank, u"期末考试"_s,
                                           [] { return std::optional<QString>(); });
    // Shown so visibility, focus and geometry checks reflect a real laid-out window.
    m_window->show();
    return m_window.get();
}

SettingsRecord TestFrmPaper::storedAfterClosing()
{
    // Window and bank are closed first, so only what was actually written to the file is seen. A
    // missing row comes back as a default-constructed record.
    m_window.reset();
    m_bank.reset();
    Database bank = Database::openEncrypted(m_bankPath, suiteKey());
    return readSettingsRecord(bank).value_or(SettingsRecord{});
}

void TestFrmPaper::typeCounts(const QString& single, const QString& multiple,
                              const QString& trueFalse)
{
    type(m_window.get(), u"TxtSNo"_s, single);
    type(m_window.get(), u"TxtMNo"_s, multiple);
    type(m_window.get(), u"TxtJNo"_s, trueFalse);
}

void TestFrmPaper::showsTheSettingsRow_data()
{
    QTest::addColumn<SettingsRecord>("settings");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("shuffleTicked");
    QTest::addColumn<bool>("optionsTicked");
    QTest::addColumn<bool>("retakeTicked");
    QTest::addColumn<bool>("handInTicked");

    const QStringList counts{u"10"_s, u"6"_s, u"4"_s};
    const QStringList empty{QString(), QString(), QString()};
    // Retake off and hand-in on, the reverse of what rows without values show, so a fallback to
    // defaults cannot pass by accident.
    SettingsRecord noRetake = storedSettings(true, true, true);
    noRetake.YxCk = false;
    noRetake.DsJj = true;
    QTest::newRow("answers shown") << storedSettings(true) << QStringList() << counts << true
                                   << false << false << true << false;
    QTest::newRow("answers hidden, questions shuffled")
        << storedSettings(false, true) << QStringList() << counts << false << true << false << true
        << false;
    QTest::newRow("options shuffled") << storedSettings(false, false, true) << QStringList()
                                      << counts << false << false << true << true << false;
    QTest::newRow("no retake") << noRetake << QStringList() << counts << true << true << true
                               << false << true;
    // A second attempt was always allowed before it could be forbidden.
    QTest::newRow("no values")
        << noRetake
        << QStringList{u"UPDATE paper SET SCNo = NULL, SMNo = NULL, SJNo = NULL, KeyDisp = NULL, "
                       "TmLx = NULL, XxLx = NULL, YxCk = NULL, DsJj = NULL"_s}
        << empty << false << false << false << true << false;
    // The counts and KeyDisp still show, while the four later boxes read as if their fields were
    // NULL.
    QTest::newRow("bank made before shuffling")
        << noRetake << paperTableOfOldBanks() << counts << true << false << false << true << false;
    // Question shuffling is kept from the row, and only the three later boxes fall back.
    QTest::newRow("bank made before option shuffling")
        << noRetake << paperTableBeforeOptionShuffle() << counts << true << true << false << true
        << false;
    // Without any row the window shows the same as the all-NULL row.
    QTest::newRow("no row") << noRetake << QStringList{u"DELETE FROM paper"_s} << empty << false
                            << false << false << true << false;
}

void TestFrmPaper::showsTheSettingsRow()
{
    QFETCH(SettingsRecord, settings);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, texts);
    QFETCH(bool, ticked);
    QFETCH(bool, shuffleTicked);
    QFETCH(bool, optionsTicked);
    QFETCH(bool, retakeTicked);
    QFETCH(bool, handInTicked);

    QWidget* window = openOn(settings, changes);
    QCOMPARE(window->windowTitle(), u"期末考试"_s);
    // The window is opened without a system menu or minimise and maximise buttons.
    QVERIFY(!(window->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE((QStringList{boxText(window, u"TxtSNo"_s), boxText(window, u"TxtMNo"_s),
                          boxText(window, u"TxtJNo"_s)}),
             texts);
    QCOMPARE(child<QCheckBox>(window, u"ChkAnswer"_s)->isChecked(), ticked);
    QCOMPARE(child<QCheckBox>(window, u"ChkShuffle"_s)->isChecked(), shuffleTicked);
    QCOMPARE(child<QCheckBox>(window, u"ChkShuffleOptions"_s)->isChecked(), optionsTicked);
    QCOMPARE(child<QCheckBox>(window, u"ChkRetake"_s)->isChecked(), retakeTicked);
    QCOMPARE(child<QCheckBox>(window, u"ChkHandInAtEnd"_s)->isChecked(), handInTicked);
    // Focus starts in the single-choice box.
    QCOMPARE(focused(window), u"TxtSNo"_s);

    auto* hint = child<QLabel>(window, u"LblHint"_s);
    QCOMPARE(hint->text(), u"注意事项：套卷总试题数在20~100范围之内"_s);
    QVERIFY(hint->font().bold());
    QStringList labels;
    for (int i = 0; i < 3; ++i)
        labels << child<QLabel>(window, u"LblSNo_%1"_s.arg(i))->text();
    QCOMPARE(labels, (QStringList{u"单选题数目："_s, u"多选题数目："_s, u"判断题数目："_s}));
    QCOMPARE(child<QCheckBox>(window, u"ChkAnswer"_s)->text(), u"考试中是否显示答案"_s);
    QCOMPARE(child<QCheckBox>(window, u"ChkShuffle"_s)->text(), u"题目乱序"_s);
    QCOMPARE(child<QCheckBox>(window, u"ChkShuffleOptions"_s)->text(), u"选项乱序"_s);
    QCOMPARE(child<QCheckBox>(window, u"ChkRetake"_s)->text(), u"允许重考"_s);
    QCOMPARE(child<QCheckBox>(window, u"ChkHandInAtEnd"_s)->text(), u"到时自动交卷"_s);
    QCOMPARE(child<QPushButton>(window, u"CmdSNo"_s)->text(), u"确认"_s);
    QCOMPARE(child<QPushButton>(window, u"CmdBack"_s)->text(), u"返回"_s);
}

void TestFrmPaper::confirmStoresTheFiveFields_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("storedKeyDisp");
    QTest::addColumn<bool>("storedTmLx");
    QTest::addColumn<bool>("storedXxLx");
    QTest::addColumn<bool>("withoutShuffleColumns");
    // Each expected count is the integer the matching text must be stored as.
    QTest::addColumn<QList<int>>("counts");

    // Each row flips KeyDisp, TmLx and XxLx, so both ways of writing them are seen.
    QTest::newRow("total 20, answers now shown, questions off, options on")
        << QStringList{u"20"_s, u"0"_s, u"0"_s} << false << true << false << false
        << QList<int>{20, 0, 0};
    // Totals 40 + 35 + 25 = 100, the upper edge. The leading space in " 25" must still parse as
    // 25.
    QTest::newRow("total 100, answers now hidden, questions on, options off")
        << QStringList{u"40"_s, u"35"_s, u" 25"_s} << true << false << true << false
        << QList<int>{40, 35, 25};
    // Full-width digits parse as 30, 10 and 0, a total of 40.
    QTest::newRow("full-width digits") << QStringList{u"３０"_s, u"１０"_s, u"０"_s} << false
                                       << false << false << false << QList<int>{30, 10, 0};
    // The columns are added as the row is stored.
    QTest::newRow("bank made before shuffling") << QStringList{u"10"_s, u"6"_s, u"4"_s} << false
                                                << false << false << true << QList<int>{10, 6, 4};
}

void TestFrmPaper::confirmStoresTheFiveFields()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, storedKeyDisp);
    QFETCH(bool, storedTmLx);
    QFETCH(bool, storedXxLx);
    QFETCH(bool, withoutShuffleColumns);
    QFETCH(QList<int>, counts);

    SettingsRecord before = storedSettings(storedKeyDisp, storedTmLx, storedXxLx);
    // Stored the other way from TmLx, so the two cannot be swapped unseen.
    before.YxCk = !storedTmLx;
    before.DsJj = !storedXxLx;
    QStringList changes;
    if (withoutShuffleColumns) {
        changes << paperTableOfOldBanks();
        // The old table has none of these columns, so the starting row holds no value for them.
        before.TmLx.reset();
        before.XxLx.reset();
        before.YxCk.reset();
        before.DsJj.reset();
    }
    // A second row lets the test check that confirming changes only the first row by rowid.
    changes << u"INSERT INTO paper (Biaoti, SCNo, SMNo, SJNo, KeyDisp) "
               "VALUES ('second', 1, 2, 3, 0)"_s;
    QWidget* window = openOn(before, changes);
    typeCounts(texts[0], texts[1], texts[2]);
    // Each box is clicked once, so every stored flag is expected to flip.
    click(window, u"ChkAnswer"_s);
    click(window, u"ChkShuffle"_s);
    click(window, u"ChkShuffleOptions"_s);
    click(window, u"ChkRetake"_s);
    click(window, u"ChkHandInAtEnd"_s);
    // Spying before the click catches the close signal emitted during it.
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    click(window, u"CmdSNo"_s);
    QCOMPARE(closed.size(), 1);
    QVERIFY(MessageBox::shown().isEmpty());

    SettingsRecord expected = before;
    expected.SCNo = counts[0];
    expected.SMNo = counts[1];
    expected.SJNo = counts[2];
    expected.KeyDisp = !storedKeyDisp;
    expected.TmLx = !storedTmLx;
    expected.XxLx = !storedXxLx;
    // An absent YxCk counts as allowed (true), so one click stores false. An absent DsJj counts as
    // false, so the click stores true.
    expected.YxCk = !before.YxCk.value_or(true);
    expected.DsJj = !before.DsJj.value_or(false);
    QCOMPARE(storedAfterClosing(), expected);
    Database bank = Database::openEncrypted(m_bankPath, suiteKey());
    // The second row must still hold exactly the values inserted before opening.
    Statement second = bank.prepare(
        "SELECT Biaoti, SCNo, SMNo, SJNo, KeyDisp FROM paper ORDER BY rowid LIMIT 1 OFFSET 1");
    QVERIFY(second.step());
    QCOMPARE((QStringList{second.text(0), second.text(1), second.text(2), second.text(3),
                          second.text(4)}),
             (QStringList{u"second"_s, u"1"_s, u"2"_s, u"3"_s, u"0"_s}));
}

void TestFrmPaper::refusedEntriesStoreNothing_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");

    const QString total = u"所确认输入的题目总数要在20~100的范围之内！"_s;
    // 9 + 6 + 4 = 19 and, in the next row, 50 + 30 + 21 = 101. Both fail the total check, which
    // sends focus to the single-choice box.
    QTest::newRow("total 19") << QStringList{u"9"_s, u"6"_s, u"4"_s} << u"TxtSNo"_s << total;
    QTest::newRow("total 101") << QStringList{u"50"_s, u"30"_s, u"21"_s} << u"TxtSNo"_s << total;
    // Each per-box refusal names the box whose text is not an integer in range.
    QTest::newRow("decimal") << QStringList{u"10"_s, u"12.5"_s, u"4"_s} << u"TxtMNo"_s
                             << u"多选题数目要填0~32767之间的整数，请重新输入！"_s;
    QTest::newRow("empty") << QStringList{u"10"_s, u"6"_s, QString()} << u"TxtJNo"_s
                           << u"判断题数目要填0~32767之间的整数，请重新输入！"_s;
    QTest::newRow("beyond 16-bit") << QStringList{u"10"_s, u"40000"_s, u"4"_s} << u"TxtMNo"_s
                                   << u"多选题数目要填0~32767之间的整数，请重新输入！"_s;
    const QString noSingle = u"单选题数目要填1~32767之间的整数，请重新输入！"_s;
    // 0 + 10 + 10 = 20 passes the total, yet single choice must be at least 1, so its own range
    // 1~32767 is reported.
    QTest::newRow("no single choice")
        << QStringList{u"0"_s, u"10"_s, u"10"_s} << u"TxtSNo"_s << noSingle;
    QTest::newRow("single choice beyond 16-bit")
        << QStringList{u"40000"_s, u"6"_s, u"4"_s} << u"TxtSNo"_s << noSingle;
}

void TestFrmPaper::refusedEntriesStoreNothing()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, box);
    QFETCH(QString, message);

    const SettingsRecord before = storedSettings(false);
    QWidget* window = openOn(before);
    typeCounts(texts[0], texts[1], texts[2]);
    click(window, u"ChkAnswer"_s);
    click(window, u"ChkShuffle"_s);
    // As after tabbing to the button, so the focus has to be moved back.
    child<QPushButton>(window, u"CmdSNo"_s)->setFocus();
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    // Queued before the click because the message is shown during it, and cleanup requires the
    // queue to be used up.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"CmdSNo"_s);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().text, message);
    QCOMPARE(lastMessage().title, u"注意事项"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(lastMessage().buttons, QMessageBox::Ok);
    QCOMPARE(closed.size(), 0);
    QVERIFY(window->isVisible());
    // After the message, focus returns to the offending box with all its text selected, so typing
    // replaces it.
    QCOMPARE(focused(window), box);
    auto* edit = child<QLineEdit>(window, box);
    QCOMPARE(edit->selectedText(), edit->text());
    // Nothing is written, not even the two check boxes that were clicked.
    QCOMPARE(storedAfterClosing(), before);
}

void TestFrmPaper::backAfterChangesStoresNothing()
{
    const SettingsRecord before = storedSettings(true);
    QWidget* window = openOn(before);
    typeCounts(u"30"_s, u"30"_s, u"30"_s);
    click(window, u"ChkAnswer"_s);
    click(window, u"ChkShuffle"_s);
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    click(window, u"CmdBack"_s);
    QCOMPARE(closed.size(), 1);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(storedAfterClosing(), before);
}

void TestFrmPaper::storeFailureKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("cause");

    // The desk opened on a settings row that is gone by the time of 确认.
    QTest::newRow("no settings row") << u"DELETE FROM paper"_s << u"题库中没有设置记录"_s;
    QTest::newRow("update refused")
        << u"CREATE TRIGGER refuse BEFORE UPDATE ON paper BEGIN SELECT RAISE(ABORT, 'no'); END"_s
        << u"数据库操作失败"_s;
}

void TestFrmPaper::storeFailureKeepsTheWindowOpen()
{
    QFETCH(QString, change);
    QFETCH(QString, cause);

    QWidget* window = openOn(storedSettings(true), {change});
    // Read through the window's own connection after the change, so the comparison after the
    // failure covers the same state. With the row deleted, both reads are empty.
    const std::optional<SettingsRecord> before = readSettingsRecord(m_bank->database());
    typeCounts(u"10"_s, u"5"_s, u"5"_s);
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"CmdSNo"_s);

    QCOMPARE(closed.size(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(MessageBox::shown().size(), 1);
    // Only the prefix and cause are fixed, and further detail may follow them.
    QVERIFY2(lastMessage().text.startsWith(u"试卷设置没有保存："_s + cause),
             qPrintable(lastMessage().text));
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    // The typed counts survive the failure, so the entry can be retried.
    QCOMPARE(boxText(window, u"TxtSNo"_s), u"10"_s);
    QCOMPARE(readSettingsRecord(m_bank->database()), before);
}

void TestFrmPaper::countBeyondTheBankIsRefused_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");

    // The bank holds 50, 40 and 30, less what was deleted after the window opened.
    QTest::newRow("single choice")
        << QStringList{u"50"_s, u"0"_s, u"0"_s} << u"TxtSNo"_s
        << u"题库中的单选题只有 49 道，少于每套试卷要求的 50 道，请重新输入！"_s;
    QTest::newRow("multiple choice")
        << QStringList{u"10"_s, u"41"_s, u"0"_s} << u"TxtMNo"_s
        << u"题库中的多选题只有 40 道，少于每套试卷要求的 41 道，请重新输入！"_s;
    QTest::newRow("true/false")
        << QStringList{u"10"_s, u"0"_s, u"31"_s} << u"TxtJNo"_s
        << u"题库中的是非题只有 30 道，少于每套试卷要求的 31 道，请重新输入！"_s;
}

void TestFrmPaper::countBeyondTheBankIsRefused()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, box);
    QFETCH(QString, message);

    const SettingsRecord before = storedSettings(false);
    QWidget* window = openOn(before);
    // Done after the window opened and leaves 49 single-choice questions, so a message of 49 shows
    // the bank is counted at confirm time rather than at opening.
    m_bank->database().execute("DELETE FROM subjects WHERE subjectid = '10050'");
    typeCounts(texts[0], texts[1], texts[2]);
    child<QPushButton>(window, u"CmdSNo"_s)->setFocus();
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window, u"CmdSNo"_s);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(lastMessage().text, message);
    QCOMPARE(lastMessage().title, u"注意事项"_s);
    QCOMPARE(lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(focused(window), box);
    auto* edit = child<QLineEdit>(window, box);
    QCOMPARE(edit->selectedText(), edit->text());
    QCOMPARE(storedAfterClosing(), before);
}

void TestFrmPaper::foldAndUnfold()
{
    QWidget* window = openOn(storedSettings(false));
    auto* list = child<QListWidget>(window, u"LstMark"_s);
    auto* toggle = child<QPushButton>(window, u"CmdMarkDisp"_s);
    auto* confirm = child<QPushButton>(window, u"CmdSNo"_s);
    auto* back = child<QPushButton>(window, u"CmdBack"_s);
    auto* answer = child<QCheckBox>(window, u"ChkAnswer"_s);
    auto* shuffle = child<QCheckBox>(window, u"ChkShuffle"_s);
    auto* retake = child<QCheckBox>(window, u"ChkRetake"_s);
    auto* handIn = child<QCheckBox>(window, u"ChkHandInAtEnd"_s);
    // Checks the whole layout for one state. Button tops sit at 5980 or 7440 twips, and the client
    // height is the form height less the non-client height, in twips.
    const auto expectFolded = [&](bool folded) {
        QCOMPARE(list->isVisible(), !folded);
        QCOMPARE(toggle->text(), folded ? u"显示最近考试成绩 >>"_s : u"显示最近考试成绩 <<"_s);
        QCOMPARE(confirm->y(), twips(folded ? 5980 : 7440));
        QCOMPARE(back->y(), confirm->y());
        const int height = folded ? Frm_Paper::kFoldedHeight : Frm_Paper::kUnfoldedHeight;
        QCOMPARE(window->height(), twips(height - Frm_Paper::kNonClientHeight));
        // The buttons stay inside the window, below every other control.
        QVERIFY(confirm->geometry().bottom() < window->height());
        QVERIFY(confirm->y() > toggle->geometry().bottom());
        QVERIFY(toggle->y() > handIn->geometry().bottom());
        QVERIFY(handIn->y() > retake->geometry().bottom());
        QVERIFY(retake->y() > shuffle->geometry().bottom());
        QVERIFY(shuffle->y() > answer->geometry().bottom());
        if (!folded)
            QVERIFY(confirm->y() > list->geometry().bottom());
    };

    expectFolded(true);
    // The list starts empty and is filled only when unfolded.
    QCOMPARE(list->count(), 0);
    const QStringList five{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    click(window, u"CmdMarkDisp"_s);
    expectFolded(false);
    QCOMPARE(listEntries(window), five);
    click(window, u"CmdMarkDisp"_s);
    expectFolded(true);
    click(window, u"CmdMarkDisp"_s);
    expectFolded(false);
    // Unfolding a second time still shows five entries, so refilling must replace the entries
    // rather than append to them.
    QCOMPARE(listEntries(window), five);
}

void TestFrmPaper::enterMovesThroughTheBoxes()
{
    QWidget* window = openOn(storedSettings(false));
    QSignalSpy closed(m_window.get(), &Frm_Paper::closed);
    const QStringList order{u"TxtSNo"_s, u"TxtMNo"_s, u"TxtJNo"_s, u"CmdSNo"_s};
    // The loop stops before the button, so Return is never pressed on it. Pressing Return in the
    // true/false box moves focus to the confirm button.
    for (int i = 0; i + 1 < order.size(); ++i) {
        auto* edit = child<QLineEdit>(window, order[i]);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(focused(window), order[i + 1]);
    }
    // Other keys type as usual, and Enter on the last box only moves on.
    auto* single = child<QLineEdit>(window, u"TxtSNo"_s);
    single->setFocus();
    // Moves the cursor to the end without selecting, so the typed 7 appends to "10" instead of
    // replacing it.
    single->end(false);
    QTest::keyClicks(single, u"7"_s);
    QCOMPARE(single->text(), u"107"_s);
    // No Return press confirmed, showed a message or wrote to the bank.
    QCOMPARE(closed.size(), 0);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(storedAfterClosing(), storedSettings(false));
}

// Creates the application and runs every private slot, with init and cleanup around each. The moc
// include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestFrmPaper)
#include "tst_frm_paper.moc"
