/*
 * Drives the desk's maintenance side through its real windows in a temporary program folder:
 * signing in with a role, the editor and the windows it opens, search and replace, paper settings,
 * import, export and printing. Each test starts a desk on a generated bank that has one extra
 * user, then presses controls found by object name and checks which windows are shown, which
 * message boxes appeared, and what the bank file holds when opened again through a connection of
 * its own. Message boxes and file dialogs take their replies from queued answers, so each step
 * that would ask the user comes after a queueAnswer. Import reading, import adding and printing
 * finish later, so their checks poll with the QTRY macros.
 */
#include "desk/desk.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/GridSearch.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/maintenance/SearchPage.h"
#include "desk/maintenance/UserNameCombo.h"
#include "desk/state/QuestionBank.h"
#include "store/Database.h"
#include "store/PasswordHash.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Windows.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/ProgramStartup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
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

// Each test gets the folder, clock and m_desk of DeskTest, and the helpers below find windows by
// object name. Tests that start in maintenance see Frm_Access first.
class TestMaintenance : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:

    void onlyTheStartOptionLeadsToTheSignIn();
    void signInAgainWithAnotherRole();
    void editorExitEndsTheProgram_data();
    void editorExitEndsTheProgram();
    void unreadableQuestionsAreReportedNotFatal_data();
    void unreadableQuestionsAreReportedNotFatal();
    void paperAssemblyAfterEditsUsesTheNewNumbering();
    void paperSettingsReturnToTheEditor();
    void settingsWindowPagesAndSearch();
    void oldSearchWindowCannotActForTheNextMaintainer();
    void searchOnAnotherTabStartsAtItsEdge_data();
    void searchOnAnotherTabStartsAtItsEdge();
    void signInAgainClosesEveryWindowOfTheEditor_data();
    void signInAgainClosesEveryWindowOfTheEditor();
    void cellBeingEditedIsStoredForTheMaintainerWhoTypedIt();
    void deskRefusesChangesOfABrowsingMaintainer_data();
    void deskRefusesChangesOfABrowsingMaintainer();
    void importShowsWhatItWouldAddAndAddsOnlyWhenAsked();
    void importKnowsGiftAndAikenTextFilesByWhatTheyHold_data();
    void importKnowsGiftAndAikenTextFilesByWhatTheyHold();
    void importCancelledWhileAddingLeavesTheBankAsItWas();
    void printedPaperGoesToTheChosenFile();

private:
    // examMode is passed through to deskBank. The desk starts at DeskEntry::Maintenance, so it
    // opens on the maintainers' sign-in rather than the candidates' Frm_Start.
    void startMaintenance(bool examMode = true);
    // entry is an index into the user name combo; a negative entry leaves the combo as it stands.
    void signIn(int entry, const QString& password);
    // Returns null when the editor is not shown, so it may only be called while Frm_Edit is on
    // screen.
    QAction* editorAction(const QString& name);
    // What the bank file holds now, read through a connection of its own.
    QList<Question> storedQuestions();
    // Falls back to a default SettingsRecord when the bank holds no settings row, so comparing two
    // reads still works.
    SettingsRecord storedSettings();
};

void TestMaintenance::startMaintenance(bool examMode)
{
    // The bank holds 10, 5, 5 and 5 questions of the four types, and papers ask for 4, 2, 2 and 2.
    // Deleting three single-choice rows later leaves the 7 that the tests expect.
    BankContent bank = deskBank(examMode, {10, 5, 5, 5}, {4, 2, 2, 2});
    // Adds user 2, named teacher, with a hashed password and the role 管理员. In these tests combo
    // entry 1 signs in as this user, while entry 0, or no choice at all, with an empty password
    // signs in as Guest.
    bank.users.append({2, u"teacher"_s, hashPassword(u"Lehrer7"_s), u"管理员"_s});
    m_desk = test::startDesk(m_folder->path(), *m_clock, bank, DeskEntry::Maintenance);
    QVERIFY(m_desk);
}

void TestMaintenance::signIn(int entry, const QString& password)
{
    QWidget* access = shown(u"Frm_Access"_s);
    QVERIFY(access);
    // Entry -1 keeps whatever the combo already shows. In signInAgainWithAnotherRole that is how
    // Guest is reached.
    if (entry >= 0)
        child<UserNameCombo>(access, u"CboName"_s)->choose(entry);
    type(access, u"TxtPwd"_s, password);
    click(access, u"CmdEnter"_s);
}

QAction* TestMaintenance::editorAction(const QString& name)
{
    QWidget* editor = shown(u"Frm_Edit"_s);
    // findChild searches the editor's whole child tree, so this finds menu actions at any depth.
    return editor ? editor->findChild<QAction*>(name) : nullptr;
}

QList<Question> TestMaintenance::storedQuestions()
{
    // A fresh DeskState, so nothing the running desk knows is reused. openQuestionBank fills it as
    // it opens the file.
    DeskState fresh;
    QuestionBank bank =
        openQuestionBank(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey(), fresh);
    return listQuestions(bank.database());
}

SettingsRecord TestMaintenance::storedSettings()
{
    DeskState fresh;
    QuestionBank bank =
        openQuestionBank(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey(), fresh);
    return readSettingsRecord(bank.database()).value_or(SettingsRecord{});
}

void TestMaintenance::onlyTheStartOptionLeadsToTheSignIn()
{
    // This first desk uses the default entry. Only Frm_Start is shown, which is the contrast with
    // the maintenance start below.
    m_desk =
        test::startDesk(m_folder->path(), *m_clock, deskBank(true, {10, 5, 5, 5}, {4, 2, 2, 2}));
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    m_desk.reset();
    // The desk's windows may be removed through deleteLater. Delivering the deferred deletes now
    // makes sure none of them is still counted by shownWindows, and the new temporary folder gives
    // the second desk a bank of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder = std::make_unique<QTemporaryDir>();

    startMaintenance();
    QCOMPARE(shownWindows(), QStringList{u"Frm_Access"_s});
    // 返回 leads to the exam flow's first window, here the candidates' sign-in.
    click(shown(u"Frm_Access"_s), u"CmdBack"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
}

void TestMaintenance::signInAgainWithAnotherRole()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    QCOMPARE(m_desk->maintenance().state().maintainer.name, u"teacher"_s);
    // The 管理员 role gets the user settings entry; for Guest it is disabled further down.
    QVERIFY(editorAction(u"MnuAddUser"_s)->isEnabled());

    editorAction(u"MnuLogin"_s)->trigger();
    QCOMPARE(shownWindows(), QStringList{u"Frm_Access"_s});
    // Nothing chosen and an empty password: Guest, who may only browse.
    signIn(-1, QString());
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    QCOMPARE(m_desk->maintenance().state().maintainer.name, u"Guest"_s);
    QCOMPARE(m_desk->maintenance().state().maintainer.role, u"一般用户"_s);
    QVERIFY(!child<QPushButton>(shown(u"Frm_Edit"_s), u"CmdAdd"_s)->isEnabled());
    QVERIFY(!editorAction(u"MnuAddUser"_s)->isEnabled());

    // Counts emissions, so the two exits below must each emit finished exactly once. 1 after the
    // menu and 2 after the close box.
    QSignalSpy finished(m_desk.get(), &Desk::finished);
    editorAction(u"MnuESC"_s)->trigger();
    QCOMPARE(finished.size(), 1);
    shown(u"Frm_Edit"_s)->close(); // the close box does the same
    QCOMPARE(finished.size(), 2);
}

void TestMaintenance::editorExitEndsTheProgram_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("退出") << false;
    QTest::newRow("close box") << true;
}

void TestMaintenance::editorExitEndsTheProgram()
{
    QFETCH(bool, closeBox);
    // Each row ends the program by one path; endProgramOn ties Desk::finished to leaving the event
    // loop run below.
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    endProgramOn(m_desk.get(), &Desk::finished);
    QWidget* editor = shown(u"Frm_Edit"_s);
    QAction* exit = editorAction(u"MnuESC"_s);
    // Deferred with a zero timer, so the exit happens inside the exec call below rather than
    // before any loop is running.
    QTimer::singleShot(0, editor, [=] { closeBox ? (void)editor->close() : exit->trigger(); });
    // A program still running by then is caught in asking its windows to close.
    QTimer stuck;
    stuck.setSingleShot(true);
    // Exit code 1 marks the timeout, so the QCOMPARE below fails instead of the test hanging for
    // ever.
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    // 0 is only expected when finished led the loop to quit normally within the five seconds.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestMaintenance::unreadableQuestionsAreReportedNotFatal_data()
{
    // false damages the bank before the editor first loads its grid; true damages it after, so the
    // reload on a tab change meets it.
    QTest::addColumn<bool>("editorShownFirst");
    QTest::newRow("showing the editor") << false;
    QTest::newRow("changing tab") << true;
}

// The questions become unreadable behind the desk's back (a damaged or replaced
// file): the editor says so and the desk stays.
void TestMaintenance::unreadableQuestionsAreReportedNotFatal()
{
    QFETCH(bool, editorShownFirst);
    startMaintenance();
    if (editorShownFirst)
        signIn(1, u"Lehrer7"_s);
    // Renaming the table goes through a separate connection, so the desk learns of it only when it
    // next reads the questions.
    Database::openEncrypted(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey())
        .execute("ALTER TABLE subjects RENAME TO gone");

    // One Ok for the single error box expected; the count check below would catch a second one.
    MessageBox::queueAnswer(QMessageBox::Ok);
    // Switching to tab 1 makes the editor read that tab's questions, which now fails.
    if (editorShownFirst)
        child<QTabWidget>(shown(u"Frm_Edit"_s), u"SST1"_s)->setCurrentIndex(1);
    else
        signIn(1, u"Lehrer7"_s);

    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().title, u"题库错误"_s);
    QVERIFY(MessageBox::shown().first().text.contains(u"korvane.mdb"_s));
}

void TestMaintenance::paperAssemblyAfterEditsUsesTheNewNumbering()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QWidget* editor = shown(u"Frm_Edit"_s);
    // The grid under test is the editor's MFGList.
    auto* grid = child<QuestionGrid>(editor, u"MFGList"_s);
    // Single-choice rows 1 to 3 chosen whole, as dragging over their serials does.
    grid->selectWholeRow(1);
    // Adds model rows 1 and 2 to the first whole row chosen above, so three whole rows are chosen
    // in all.
    for (int row = 1; row < 3; ++row)
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->setBlock(1, 3);
    // Yes confirms the deletion prompt that CmdDel shows.
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(editor, u"CmdDel"_s);
    // 10 single-choice questions less the 3 deleted leaves 7.
    QCOMPARE(m_desk->maintenance().state().bankCount[0], 7);

    // 返回主界面 both leaves the editor and signs the maintainer out, as the next check shows.
    editorAction(u"MnuBack"_s)->trigger();
    QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
    QVERIFY(!maintainerSignedIn(m_desk->maintenance().state().maintainer));
    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, u"2026001"_s);
    type(start, u"Text2"_s, u"李雷"_s);
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(start, u"CmdStart"_s);
    test::choosePaper(1); // fixed paper 2
    QWidget* password = shown(u"Frm_mima"_s);
    type(password, u"Text1"_s, u"ks2026"_s);
    click(password, u"Command1"_s);
    // The candidate has got past paper choice and password, so the desk has built the candidate
    // paper compared below.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});

    // The same paper drawn from the stored bank by a desk that never saw the edit.
    DeskState fresh;
    QuestionBank bank =
        openQuestionBank(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey(), fresh);
    // Only the single-choice count changed; the other types keep their 5.
    QCOMPARE(fresh.bankCount, (std::array<int, 4>{7, 5, 5, 5}));
    // Fixed paper 2, assembled from the stored bank with its new counts and the paper's 4, 2, 2,
    // 2. If the desk were still using the numbering from before the deletion, slot locators and
    // keys would differ from these.
    const CandidatePaper expected =
        assembleFixedPaper(bank.database(), 2, fresh.bankCount, {4, 2, 2, 2});
    QCOMPARE(m_desk->state().candidatePaper.slotLocator, expected.slotLocator);
    QCOMPARE(m_desk->state().candidatePaper.slotKey, expected.slotKey);
    // Multiple-choice question 1 is the bank's 8th row now, three earlier than before.
    QCOMPARE(bank.questionAt(8).subjectid, u"20001"_s);
}

void TestMaintenance::paperSettingsReturnToTheEditor()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    editorAction(u"MnuPaper"_s)->trigger();
    // Paper settings replace the editor on screen instead of opening beside it.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Paper"_s});
    QWidget* paper = shown(u"Frm_Paper"_s);
    type(paper, u"TxtSNo"_s, u"10"_s); // every single-choice question of the bank
    type(paper, u"TxtMNo"_s, u"5"_s);
    type(paper, u"TxtJNo"_s, u"5"_s);
    // CmdSNo stores the counts and goes back to the editor.
    click(paper, u"CmdSNo"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});

    DeskState fresh;
    QuestionBank bank =
        openQuestionBank(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey(), fresh);
    // TxtSNo is stored as SCNo and TxtMNo as SMNo, read back through a connection that never saw
    // the window.
    QCOMPARE(fresh.paperSettings.SCNo, 10);
    QCOMPARE(fresh.paperSettings.SMNo, 5);

    editorAction(u"MnuPaper"_s)->trigger();
    // CmdBack returns to the editor as well, here without anything typed.
    click(shown(u"Frm_Paper"_s), u"CmdBack"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
}

void TestMaintenance::settingsWindowPagesAndSearch()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QWidget* editor = shown(u"Frm_Edit"_s);

    editorAction(u"MnuPWDModify"_s)->trigger();
    // One Frm_Setting window serves password change, user settings and search; the menu entry
    // chooses the page and the title.
    QWidget* settings = shown(u"Frm_Setting"_s);
    QVERIFY(settings);
    QCOMPARE(settings->windowTitle(), u"密码修改"_s);
    // While the password page is up the editor is disabled, so both cannot be changed at once.
    QVERIFY(!editor->isEnabled());
    QVERIFY(child<QWidget>(settings, u"Pic1"_s)->isVisible());
    // Cancelling hides the window and turns the editor back on.
    click(settings, u"CmdUserCancel_3"_s);
    QVERIFY(!settings->isVisible());
    QVERIFY(editor->isEnabled());

    editorAction(u"MnuAddUser"_s)->trigger();
    // The same window object comes back with the user settings page and without the password page.
    QCOMPARE(settings->windowTitle(), u"高级用户设置"_s);
    QVERIFY(child<QWidget>(settings, u"SST2"_s)->isVisible());
    QVERIFY(!child<QWidget>(settings, u"Pic1"_s)->isVisible());
    // Closed by the window system instead of 返回: the editor is usable again too.
    settings->close();
    QVERIFY(!settings->isVisible());
    QVERIFY(editor->isEnabled());

    // The search works on the editor, which stays usable meanwhile.
    static_cast<QTabWidget*>(child<QWidget>(editor, u"SST1"_s))->setCurrentIndex(1);
    editorAction(u"MnuQuery"_s)->trigger();
    QCOMPARE(settings->windowTitle(), u"记录查询"_s);
    QVERIFY(editor->isEnabled());
    // The search scope starts at the tab the editor shows, index 1.
    QVERIFY(child<QAbstractButton>(settings, u"OptS_1"_s)->isChecked());
    auto* grid = child<QuestionGrid>(editor, u"MFGList"_s);
    type(settings, u"TxtQuery"_s, u"第2类第4题"_s);
    click(settings, u"CmdFind"_s);
    // The text is found on the tab 1 grid at model row 3, column 1, which becomes the grid's
    // current cell.
    QCOMPARE(grid->currentIndex(), grid->model()->index(3, 1));

    type(settings, u"TxtQuery"_s, u"不在题库里的话"_s);
    // One Ok for the not-found message checked next.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(settings, u"CmdFind"_s);
    QCOMPARE(MessageBox::shown().constLast().text, u"没找到相关内容！"_s);

    click(settings, u"CmdBack"_s);
    QVERIFY(!settings->isVisible());
    // Leaving the search puts the editor back on its first tab.
    QCOMPARE(static_cast<QTabWidget*>(child<QWidget>(editor, u"SST1"_s))->currentIndex(), 0);
}

// The administrator leaves the search and replace window open and signs in again;
// Guest, who may only browse, signs in next. Nothing of the old window may act:
// neither bring the editor back while the sign-in is up nor replace for Guest.
void TestMaintenance::oldSearchWindowCannotActForTheNextMaintainer()
{
    startMaintenance();
    QPointer<QWidget> access = shown(u"Frm_Access"_s);
    signIn(1, u"Lehrer7"_s);
    QPointer<QWidget> editor = shown(u"Frm_Edit"_s);
    // A snapshot of the stored bank; neither the administrator's prepared replacement nor Guest's
    // presses may change it.
    const QList<Question> before = storedQuestions();

    editorAction(u"MnuQuery"_s)->trigger();
    QPointer<QWidget> search = shown(u"Frm_Setting"_s);
    QVERIFY(search);
    type(search, u"TxtQuery"_s, u"第1类"_s);
    // CmdReplace1 opens the replacing part. With replacement text typed, CmdReplace3 becomes
    // enabled for the administrator.
    click(search, u"CmdReplace1"_s);
    type(search, u"TxtReplace"_s, u"泄漏"_s);
    QVERIFY(child<QWidget>(search, u"CmdReplace3"_s)->isEnabled());

    // Signing in again from the editor itself, while the search window is still open.
    editor->findChild<QAction*>(u"MnuLogin"_s)->trigger();
    // Pressed before the old window has gone, as a quick hand might. Nothing here
    // lets deleted windows go, so the old one is still there to be pressed.
    QVERIFY(access->isVisible());
    QVERIFY(!search || !search->isVisible());
    // Had this press reached the old window, CmdBack would bring the editor back over the sign-in;
    // the checks next show it did not.
    click(search, u"CmdBack"_s);
    if (search)
        search->close();
    QVERIFY(access->isVisible());
    QVERIFY(!editor->isVisible());
    // No maintainer is signed in while the sign-in window is up.
    QCOMPARE(m_desk->maintenance().state().maintainer.name, QString());

    // Guest: the first entry with its empty password.
    child<UserNameCombo>(access, u"CboName"_s)->choose(0);
    type(access, u"TxtPwd"_s, QString());
    click(access, u"CmdEnter"_s);
    QVERIFY(editor->isVisible());
    QCOMPARE(m_desk->maintenance().state().maintainer.role, u"一般用户"_s);
    // Replace and back pressed on the old window after Guest is in. The checks below find it gone,
    // no message shown and the stored questions unchanged.
    click(search, u"CmdReplace3"_s);
    click(search, u"CmdReplace2"_s);
    click(search, u"CmdBack"_s);

    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    QVERIFY(!search);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(storedQuestions() == before);
    // Guest still gets no adding in the editor.
    QVERIFY(!child<QPushButton>(editor, u"CmdAdd"_s)->isEnabled());

    // Opened anew, the search offers Guest no replacing.
    editorAction(u"MnuQuery"_s)->trigger();
    QWidget* fresh = shown(u"Frm_Setting"_s);
    QVERIFY(fresh);
    for (const QString& name : {u"CmdReplace1"_s, u"CmdReplace2"_s, u"CmdReplace3"_s})
        QVERIFY2(!child<QWidget>(fresh, name)->isEnabled(), qPrintable(name));
    QVERIFY(storedQuestions() == before);
}

void TestMaintenance::searchOnAnotherTabStartsAtItsEdge_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Only the first multiple-choice question is in chapter 2, only the last in 6.
    QTest::newRow("down finds (1, 1)") << false << u"第2章"_s << 0 << 0;
    QTest::newRow("up finds the last row") << true << u"第6章"_s << 4 << 0;
}

// The scope names another tab than the editor shows: the search brings that tab up
// and starts at its edge, so no cell is skipped.
void TestMaintenance::searchOnAnotherTabStartsAtItsEdge()
{
    QFETCH(bool, up);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    // The cast holds because the window named Frm_Edit is a Frm_Edit.
    auto* editor = static_cast<Frm_Edit*>(shown(u"Frm_Edit"_s));
    editorAction(u"MnuQuery"_s)->trigger();
    auto* search = child<SearchPage>(shown(u"Frm_Setting"_s), u"Pic2"_s);
    QVERIFY(search);

    GridSearchOptions options;
    options.text = text;
    options.direction = up ? GridSearchOptions::Direction::Up : GridSearchOptions::Direction::Down;
    // Emitted as the search page would, with scope 1 while the editor still shows tab 0.
    Q_EMIT search->findRequested(options, 1);

    // The search brought tab 1 up before looking, and found its match without any not-found
    // message.
    QCOMPARE(editor->currentTab(), 1);
    const auto* grid = child<QAbstractItemView>(editor, u"MFGList"_s);
    QCOMPARE(grid->currentIndex(), grid->model()->index(row, column));
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestMaintenance::signInAgainClosesEveryWindowOfTheEditor_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("leaving");
    // Six windows the editor can open, each left by 重新登录 and by 返回主界面: twelve rows.
    const QList<std::pair<QString, QString>> windows{
        {u"MnuQuery"_s, u"Frm_Setting"_s},   {u"MnuPWDModify"_s, u"Frm_Setting"_s},
        {u"MnuAddUser"_s, u"Frm_Setting"_s}, {u"MnuPaper"_s, u"Frm_Paper"_s},
        {u"MnuPrint"_s, u"Frm_Print"_s},     {u"MnuImport"_s, u"ImportPreview"_s},
    };
    for (const auto& [opening, window] : windows) {
        for (const QString& leaving : {u"MnuLogin"_s, u"MnuBack"_s}) {
            QTest::addRow("%s then %s", qPrintable(opening), qPrintable(leaving))
                << opening << window << leaving;
        }
    }
}

// Only the search leaves 重新登录 and 返回主界面 within reach on screen; the others are
// closed by them all the same.
void TestMaintenance::signInAgainClosesEveryWindowOfTheEditor()
{
    QFETCH(QString, opening);
    QFETCH(QString, window);
    QFETCH(QString, leaving);
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QPointer<QWidget> editor = shown(u"Frm_Edit"_s);
    // Import needs a readable file and a file dialog answer before it can show its preview; the
    // other windows open at once.
    if (opening == u"MnuImport"_s) {
        const QString file = QDir(m_folder->path()).filePath(u"新题.csv"_s);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(u"题型,题目,选项A,选项B,答案\n单选题,新的单选题,甲,乙,b\n"_s.toUtf8());
        csv.close();
        FileDialog::queueAnswer(file);
    }
    editorAction(opening)->trigger();
    QPointer<QWidget> opened;
    // QTRY, because the import preview only appears once the file has been read.
    QTRY_VERIFY((opened = shown(window)));

    editor->findChild<QAction*>(leaving)->trigger();
    // 返回主界面 deletes both the opened window and the editor itself, so both QPointers are null.
    if (leaving == u"MnuBack"_s) {
        QCOMPARE(shownWindows(), QStringList{u"Frm_Start"_s});
        QVERIFY(!opened);
        QVERIFY(!editor);
        return;
    }
    // 重新登录 keeps the editor object and deletes only the opened window.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Access"_s});
    QVERIFY(!opened);

    signIn(0, QString());
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    // Windows such as the password page disable the editor; after signing in again it must be
    // enabled whichever window was open.
    QVERIFY(editor->isEnabled());
    QCOMPARE(m_desk->maintenance().state().maintainer.name, u"Guest"_s);
}

void TestMaintenance::cellBeingEditedIsStoredForTheMaintainerWhoTypedIt()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QWidget* editor = shown(u"Frm_Edit"_s);
    auto* grid = child<QuestionGrid>(editor, u"MFGList"_s);
    // CmdModify makes cells editable; openEditorAtEnd then opens the cell editor on row 0, column
    // 1.
    click(editor, u"CmdModify"_s);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QVERIFY(grid->openEditorAtEnd());
    // The text sits in the open cell editor and has not been committed when the teacher signs out.
    grid->cellEditor().openEditor()->setText(u"老师改的题目"_s);

    editorAction(u"MnuLogin"_s)->trigger();
    signIn(0, QString());
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
    // Guest is not told of a change Guest never made.
    QVERIFY(MessageBox::shown().isEmpty());
    // The pending text was stored on leaving, under the teacher, and reached the bank's first
    // question.
    QCOMPARE(storedQuestions().constFirst().Content, u"老师改的题目"_s);
}

void TestMaintenance::deskRefusesChangesOfABrowsingMaintainer_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("replace") << u"replace"_s;
    QTest::newRow("replace all") << u"replace all"_s;
    QTest::newRow("paper settings") << u"paper settings"_s;
}

// What the windows ask of the desk, asked as a control left enabled would, by
// Guest: the desk looks at who is signed in before it changes anything.
void TestMaintenance::deskRefusesChangesOfABrowsingMaintainer()
{
    QFETCH(QString, change);
    startMaintenance();
    signIn(0, QString());
    auto* editor = static_cast<Frm_Edit*>(shown(u"Frm_Edit"_s));
    QVERIFY(editor);
    // Both snapshots are compared after the refusal; neither may change.
    const QList<Question> questions = storedQuestions();
    const SettingsRecord settings = storedSettings();

    // One Ok for the single refusal message.
    MessageBox::queueAnswer(QMessageBox::Ok);
    if (change == u"paper settings"_s) {
        // Emitted directly, as the editor would, so the desk itself must refuse whatever the
        // window lets through.
        Q_EMIT editor->paperSettingsRequested();
        QWidget* paper = shown(u"Frm_Paper"_s);
        QVERIFY(paper);
        type(paper, u"TxtSNo"_s, u"12"_s);
        type(paper, u"TxtMNo"_s, u"5"_s);
        type(paper, u"TxtJNo"_s, u"5"_s);
        click(paper, u"CmdSNo"_s);
    } else {
        editorAction(u"MnuQuery"_s)->trigger();
        auto* search = child<SearchPage>(shown(u"Frm_Setting"_s), u"Pic2"_s);
        QVERIFY(search);
        GridSearchOptions options;
        options.text = u"第1类"_s;
        if (change == u"replace"_s)
            Q_EMIT search->replaceRequested(options, 0, u"泄漏"_s);
        else
            Q_EMIT search->replaceAllRequested(options, 0, u"泄漏"_s);
    }

    QCOMPARE(MessageBox::shown().size(), 1);
    // Each of the three changes gets the same refusal text, the one changeRefusal gives Guest for
    // BankChange::Records.
    QCOMPARE(MessageBox::shown().constFirst().text,
             changeRefusal(m_desk->maintenance().state().maintainer, BankChange::Records)
                 .value_or(QString()));
    QVERIFY(storedQuestions() == questions);
    QVERIFY(storedSettings() == settings);
    if (change == u"paper settings"_s)
        QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
}

void TestMaintenance::importShowsWhatItWouldAddAndAddsOnlyWhenAsked()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QWidget* editor = shown(u"Frm_Edit"_s);
    const QList<Question> before = storedQuestions();
    const QString file = QDir(m_folder->path()).filePath(u"新题.csv"_s);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // Three rows: a good single-choice question, one with an empty answer, and a fill-in question
    // with no options whose answer is 1024.
    csv.write(u"题型,题目,选项A,选项B,答案\n"
              "单选题,新的单选题,甲,乙,b\n"
              "单选题,没有答案的题,甲,乙,\n"
              "填空题,1 KB 等于（　）字节。,,,1024\n"_s.toUtf8());
    csv.close();

    // 取消 adds nothing, and 导入 is not offered while a row is refused.
    FileDialog::queueAnswer(file);
    editorAction(u"MnuImport"_s)->trigger();
    // The file is read off the GUI thread; the preview comes when it has been.
    QWidget* preview = nullptr;
    QTRY_VERIFY((preview = shown(u"ImportPreview"_s)));
    QVERIFY(preview);
    // Two of the three rows can be added; the empty-answer row blocks import until skipping is
    // chosen.
    QCOMPARE(child<QLabel>(preview, u"ImportCounts"_s)->text(),
             u"有错误的题目 1 道：不勾选“跳过有错误的题目”不能导入；勾选后导入将加入 2 道题目"
             "（单选题 1 道，多选题 0 道，判断题 0 道，填空题 1 道），跳过重复 0 道。"_s);
    // Every row as read, the refused one with its reason.
    const QAbstractItemModel* rows = child<QTableView>(preview, u"ImportRows"_s)->model();
    QCOMPARE(rows->rowCount(), 3);
    const auto cell = [rows](int row, int column) {
        return rows->index(row, column).data().toString();
    };
    QCOMPARE((QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4)}),
             (QStringList{u"2"_s, u"单选题"_s, u"新的单选题"_s, u"A. 甲　B. 乙"_s, u"B"_s}));
    QCOMPARE(cell(1, 0), u"3"_s);
    QCOMPARE(cell(1, 2), u"没有答案的题"_s);
    // Column 5 holds the reason a row is refused.
    QCOMPARE(cell(1, 5), u"没有答案"_s);
    // With a refused row and skipping unchecked, 导入 is disabled.
    QVERIFY(!child<QPushButton>(preview, u"CmdImport"_s)->isEnabled());
    click(preview, u"CmdCancel"_s);
    QTRY_VERIFY(!shown(u"ImportPreview"_s));
    QCOMPARE(storedQuestions(), before);

    // Skipping the refused row adds the others, the fill-in question among them.
    FileDialog::queueAnswer(file);
    editorAction(u"MnuImport"_s)->trigger();
    QTRY_VERIFY((preview = shown(u"ImportPreview"_s)));
    // Checking 跳过有错误的题目 is what enables 导入.
    child<QCheckBox>(preview, u"SkipBad"_s)->setChecked(true);
    QVERIFY(child<QPushButton>(preview, u"CmdImport"_s)->isEnabled());
    // One Ok for the summary message checked next.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(preview, u"CmdImport"_s);
    QCOMPARE(
        MessageBox::shown().last().text,
        u"已加入 2 道题目（单选题 1 道，多选题 0 道，判断题 0 道，填空题 1 道），跳过重复 0 道。"_s);

    const QList<Question> after = storedQuestions();
    QCOMPARE(after.size(), before.size() + 2);
    const auto added = [&](const QString& id) {
        return std::find_if(after.cbegin(), after.cend(),
                            [&](const Question& q) { return q.subjectid == id; });
    };
    // New subject ids follow each type's numbering: with 10 single-choice questions up to 10010,
    // the next is 10011; with 5 fill-in questions up to 40005, the next is 40006.
    QVERIFY(added(u"10011"_s) != after.cend());
    // The b from the file is stored upper-case.
    QCOMPARE(added(u"10011"_s)->SubjectKey, u"B"_s);
    // The file names no chapter, and none is made up.
    QCOMPARE(added(u"10011"_s)->Section, QString());
    QVERIFY(added(u"40006"_s) != after.cend());
    QCOMPARE(added(u"40006"_s)->SubjectKey, u"1024"_s);
    // 10 + 1 single-choice and 5 + 1 fill-in; the other types are unchanged.
    QCOMPARE(m_desk->maintenance().state().bankCount, (std::array<int, 4>{11, 5, 5, 6}));
    // The grid lists the new single-choice question at once.
    auto* grid = child<QuestionGrid>(editor, u"MFGList"_s);
    // The grid shows the single-choice tab: 10 rows before, 11 now, and the new one at index 10.
    QCOMPARE(grid->model()->rowCount(), 11);
    QCOMPARE(grid->model()->index(10, 0).data().toString(), QString());

    // Exported, they are all in the file.
    const QString exported = QDir(m_folder->path()).filePath(u"导出.csv"_s);
    FileDialog::queueAnswer(exported);
    MessageBox::queueAnswer(QMessageBox::Ok);
    editorAction(u"MnuExport"_s)->trigger();
    // The export counts every stored question, the two new ones included.
    QVERIFY2(MessageBox::shown().last().text.startsWith(u"已导出 %1 道题目"_s.arg(after.size())),
             qPrintable(MessageBox::shown().last().text));
    QFile written(exported);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The empty field between type and content in the exported line is the chapter the file did
    // not give.
    QVERIFY(QString::fromUtf8(written.readAll()).contains(u"单选题,,新的单选题,甲,乙"_s));
}

void TestMaintenance::importKnowsGiftAndAikenTextFilesByWhatTheyHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("counts");

    // The names only end in .txt, so the format must be told from the text: GIFT's ::title:: and
    // {=answer} become a fill-in question here.
    QTest::newRow("GIFT export")
        << u"题库.gift.txt"_s << u"::Q1::[plain]1KB等于多少字节？{=[plain]1024}\n"_s
        << u"导入将加入 1 道题目（单选题 0 道，多选题 0 道，判断题 0 道，填空题 1 道），跳过重复 0 道。"_s;
    // Aiken's lettered options and ANSWER line become a single-choice question.
    QTest::newRow("Aiken")
        << u"单选.txt"_s << u"属于输入设备的是\nA. 键盘\nB. 显示器\nANSWER: A\n"_s
        << u"导入将加入 1 道题目（单选题 1 道，多选题 0 道，判断题 0 道，填空题 0 道），跳过重复 0 道。"_s;
}

void TestMaintenance::importKnowsGiftAndAikenTextFilesByWhatTheyHold()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, counts);

    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    const QString path = QDir(m_folder->path()).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    FileDialog::queueAnswer(path);
    editorAction(u"MnuImport"_s)->trigger();
    // The file is read off the GUI thread; the preview comes when it has been.
    QWidget* preview = nullptr;
    QTRY_VERIFY((preview = shown(u"ImportPreview"_s)));
    QVERIFY(preview);
    QCOMPARE(child<QLabel>(preview, u"ImportCounts"_s)->text(), counts);
    click(preview, u"CmdCancel"_s);
    // QTRY, because the preview may close only after the event loop has run again.
    QTRY_VERIFY(!shown(u"ImportPreview"_s));
}

// 取消 once part of a large file is in: the bank is as it was, for the editor and for
// another connection alike.
void TestMaintenance::importCancelledWhileAddingLeavesTheBankAsItWas()
{
    startMaintenance();
    signIn(1, u"Lehrer7"_s);
    QWidget* editor = shown(u"Frm_Edit"_s);
    const QList<Question> before = storedQuestions();
    // Both the desk's counts and the stored bank are compared after the cancel.
    const std::array<int, 4> countsBefore = m_desk->maintenance().state().bankCount;

    QString rows = u"题型,题目,选项A,选项B,答案\n"_s;
    // 3000 rows, so that adding takes long enough to be cancelled part-way.
    for (int n = 1; n <= 3000; ++n)
        rows += u"单选题,导入的第%1题,甲,乙,a\n"_s.arg(n);
    const QString file = QDir(m_folder->path()).filePath(u"大量题目.csv"_s);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(rows.toUtf8());
    csv.close();
    FileDialog::queueAnswer(file);
    editorAction(u"MnuImport"_s)->trigger();
    QWidget* preview = nullptr;
    QTRY_VERIFY((preview = shown(u"ImportPreview"_s)));
    click(preview, u"CmdImport"_s);

    // The progress dialog belongs to the editor and shows how many rows have been added.
    auto* progress = editor->findChild<QProgressDialog*>(u"WorkProgress"_s);
    QVERIFY(progress);
    auto* bar = progress->findChild<QProgressBar*>();
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(bar && cancel);
    bool cancelledPartWay = false;
    // Clicks cancel on the first value strictly between 0 and 3000; the flag keeps later value
    // changes from clicking again.
    connect(bar, &QProgressBar::valueChanged, progress, [&](int added) {
        if (added > 0 && added < 3000 && !cancelledPartWay) {
            cancelledPartWay = true;
            cancel->click();
        }
    });
    QPointer<QProgressDialog> gone(progress);
    // The QPointer becomes null once the dialog is deleted, which ends the adding.
    QTRY_VERIFY(!gone);
    QVERIFY(cancelledPartWay);

    // Cancelling shows no message, and neither the desk's counts nor the file keep any of the
    // added rows.
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(m_desk->maintenance().state().bankCount, countsBefore);
    QVERIFY(storedQuestions() == before);
    // Nor is the change left open: another connection may write at once.
    DeskState fresh;
    QuestionBank other =
        openQuestionBank(QDir(m_folder->path()).filePath(u"korvane.mdb"_s), suiteKey(), fresh);
    // Subject id 19999 and one answer over two options, written through the other connection.
    const Question written{u"19999"_s, {}, u"另一个连接的题"_s, u"A"_s, {u"甲"_s, u"乙"_s}};
    QVERIFY_THROWS_NO_EXCEPTION(appendQuestions(other.database(), {written}));
    // The appended row is there, so the cancelled import left nothing that blocks a later write.
    QCOMPARE(storedQuestions().size(), before.size() + 1);
}

void TestMaintenance::printedPaperGoesToTheChosenFile()
{
    startMaintenance();
    // A maintainer who may only browse sees the keys anyway, and may print them.
    signIn(0, QString());
    auto* system = shown(u"Frm_Edit"_s)->findChild<QMenu*>(u"MnuFile"_s);
    QVERIFY(system);
    QStringList items;
    for (const QAction* action : system->actions())
        items << action->objectName();
    // 打印试卷… sits directly after the paper settings entry in the file menu.
    QCOMPARE(items.indexOf(u"MnuPrint"_s), items.indexOf(u"MnuPaper"_s) + 1);
    QAction* print = editorAction(u"MnuPrint"_s);
    QCOMPARE(print->text(), u"打印试卷…"_s);
    QVERIFY(print->isEnabled());

    // The candidates' entries, the random paper last; the file dialog cancelled
    // writes nothing and says nothing.
    print->trigger();
    QWidget* choice = shown(u"Frm_Print"_s);
    QVERIFY(choice);
    auto* papers = child<QComboBox>(choice, u"CboPaper"_s);
    // Four entries: the three the candidates choose from, then 随机组卷.
    QCOMPARE(papers->count(), 4);
    QCOMPARE(papers->itemText(3), u"随机组卷"_s);
    // An empty answer is taken as a cancelled file dialog.
    FileDialog::queueAnswer(QString());
    click(choice, u"CmdOK"_s);
    QTRY_VERIFY(!shown(u"Frm_Print"_s));
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(QDir(m_folder->path()).entryList({u"*.pdf"_s}), QStringList());

    // One print gives both copies: the name chosen for the candidates' paper, ".pdf"
    // added, and the teacher's beside it.
    print->trigger();
    choice = shown(u"Frm_Print"_s);
    // Index 1 is 第2套试卷, which the PDF texts below contain.
    child<QComboBox>(choice, u"CboPaper"_s)->setCurrentIndex(1);
    // Chosen without an extension: the paper gets .pdf added, and the teacher's copy is written
    // beside it as 第2套-答案.pdf.
    const QString path = QDir(m_folder->path()).filePath(u"第2套-试卷"_s);
    FileDialog::queueAnswer(path);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(choice, u"CmdOK"_s);
    QTRY_VERIFY(!shown(u"Frm_Print"_s));
    const QString paper = path + u".pdf"_s;
    const QString answers = QDir(m_folder->path()).filePath(u"第2套-答案.pdf"_s);
    // The pages are laid out off the GUI thread; the message comes when they are written.
    QTRY_COMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().constLast().text,
             u"试卷已保存为“%1”，\r答案已保存为“%2”。"_s.arg(QDir::toNativeSeparators(paper),
                                                             QDir::toNativeSeparators(answers)));
    // entryList sorts by name, so the answers file comes first.
    QCOMPARE(QDir(m_folder->path()).entryList({u"*.pdf"_s}),
             (QStringList{u"第2套-答案.pdf"_s, u"第2套-试卷.pdf"_s}));
    // Reads a PDF's text through an external PDF-to-text program writing to standard output; it
    // gives an empty string if the program does not finish.
    const auto textOf = [](const QString& pdf) {
        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        return text.waitForFinished() ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
    };
    // The paper chosen is the one printed; only the teacher's copy has the keys.
    const QString printed = textOf(paper);
    QVERIFY2(printed.contains(u"第2套试卷"_s), qPrintable(printed));
    QVERIFY(!printed.contains(u"参考答案"_s));
    const QString withKeys = textOf(answers);
    QVERIFY2(withKeys.contains(u"第2套试卷"_s), qPrintable(withKeys));
    QVERIFY(withKeys.contains(u"参考答案"_s));
    // Printing leaves the editor as the only window shown.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Edit"_s});
}

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
