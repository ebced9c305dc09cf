/*
 * Tests Frm_Edit, the window that browses and edits the question bank. openEditor writes a fresh
 * bank with the given number of questions per type into a temporary folder, opens it, and shows
 * the editor for a maintainer with the given role. The tests drive the grid MFGList through its
 * model, key events, mouse events, buttons and menu actions, then compare what the model shows
 * with what the bank stores. Tabs 0 to 3 hold single choice, multiple choice, true/false and
 * fill-in questions, and questionAt counts across the types in that order. So row r of a tab is
 * question number (sum of earlier tabs' counts) + r. cleanup checks that every box was answered
 * and no queued answer was left over.
 */
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/MaintenanceState.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/QuestionTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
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

class TestFrmEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void gridsShowTheirTypes();
    void singleChoiceRowsAreStriped();
    void rowsUnreadableWhenFirstShownAreReportedOnce();
    void rightsFollowTheRole_data();
    void rightsFollowTheRole();
    void browseOpensNoEditor();
    void firstShowingIsReadyToType();
    void editingATrueFalseCellStoresItsContent();
    void fillInKeysAreShownAndCorrected();
    void fillInKeysHoldAnswersOneALine_data();
    void fillInKeysHoldAnswersOneALine();
    void clickingElsewhereStoresTheEditedCell();
    void editFieldOpensTheEditorWithItsText();
    void overlongTextsAreNotStored_data();
    void overlongTextsAreNotStored();
    void addThenDeleteOffersTheNewQuestion();
    void insertMenuAddsToItsType();
    void tabsKeepTheirTypesWhateverTheirCaptions_data();
    void tabsKeepTheirTypesWhateverTheirCaptions();
    void deletingNeedsWholeRows();
    void draggingSerialsUpwardDeletesTheBlock();
    void activationShowsTheSingleChoiceTab();
    void menusAskForTheirWindows_data();
    void menusAskForTheirWindows();
    void iconIsTheLastPictureAndNothingIsWritten();

private:
    // Signs in as admin with the given role, so the rights tests can vary only the role.
    void openEditor(std::array<int, 4> perType, const QString& role = u"管理员"_s);
    // Looked up on each call rather than stored, so it always finds the editor of the running
    // test.
    QuestionGrid& grid() { return *child<QuestionGrid>(m_editor.get(), u"MFGList"_s); }
    QAbstractItemModel& model() { return *grid().model(); }
    QAction* action(const QString& name) { return m_editor->findChild<QAction*>(name); }
    // Takes 1-based grid row and column: cellCentre(4, 2) is the centre of model index (3, 1), the
    // fourth question's text.
    QPoint cellCentre(int row, int column);
    void pressKey(Qt::Key key, const QString& text = {});

    // Emplaced in each init so every test writes its bank into an empty folder.
    std::optional<QTemporaryDir> m_folder;
    // Filled by openQuestionBank with the bank's counts per type and its paper settings, including
    // the title the editor shows.
    DeskState m_opened;
    MaintenanceState m_state;
    std::optional<QuestionBank> m_bank;
    std::unique_ptr<Frm_Edit> m_editor;
};

void TestFrmEdit::initTestCase()
{
    MessageBox::setTestMode(true);
}

void TestFrmEdit::init()
{
    // No window is opened here; each test calls openEditor with the counts it needs.
    m_folder.emplace();
    m_opened = {};
    m_state = {};
    MessageBox::clearShown();
}

void TestFrmEdit::cleanup()
{
    // Windows go before the bank, and the bank before the folder holding its file.
    m_editor.reset();
    m_bank.reset();
    m_folder.reset();
    // No box may be left unanswered, and no queued answer may be left unused: a leftover answer
    // means an expected box never appeared.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
}

void TestFrmEdit::openEditor(std::array<int, 4> perType, const QString& role)
{
    const QString path = writeBank(m_folder->path(), bankWith(perType));
    m_bank.emplace(openQuestionBank(path, suiteKey(), m_opened));
    m_state = {{u"admin"_s, role}, m_opened.bankCount};
    m_editor = std::make_unique<Frm_Edit>(m_state, *m_bank, m_opened.paperSettings.Biaoti);
    m_editor->show();
    m_editor->activate();
    // Made active and waited for, so focus and key events reach the editor's grid.
    QApplication::setActiveWindow(m_editor.get());
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
}

QPoint TestFrmEdit::cellCentre(int row, int column)
{
    return grid().visualRect(model().index(row - 1, column - 1)).center();
}

void TestFrmEdit::pressKey(Qt::Key key, const QString& text)
{
    // Keys go to whatever has focus, such as an edit field or an open cell editor, and to the grid
    // when nothing does.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // The release goes to the focus as it stands after the press, since the press may have opened
    // an editor that took focus.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                            &release);
    // The delegate closes an editor on Enter by a queued call.
    QCoreApplication::processEvents();
}

void TestFrmEdit::gridsShowTheirTypes()
{
    // Twelve single choice, three multiple choice, no true/false and one fill-in question.
    openEditor({12, 3, 0, 1});
    QCOMPARE(m_editor->windowTitle(), m_opened.paperSettings.Biaoti);
    QCOMPARE(model().rowCount(), 12);
    // Vertical headers are 1-based serials: model row 11 shows 12.
    QCOMPARE(model().headerData(11, Qt::Vertical).toString(), u"12"_s);
    QCOMPARE(model().headerData(1, Qt::Horizontal).toString(), u"题目"_s);
    QCOMPARE(model().index(11, 1).data().toString(), m_bank->questionAt(12).Content);

    m_editor->showTab(1);
    // The multiple-choice tab has eight columns, whose last, 选项E, shows the fifth option,
    // select[4].
    QCOMPARE(model().columnCount(), 8);
    QCOMPARE(model().headerData(7, Qt::Horizontal).toString(), u"选项E"_s);
    // Row 1 of the multiple-choice tab is the question after the twelve single choices.
    QCOMPARE(model().index(0, 1).data().toString(), m_bank->questionAt(12 + 1).Content);
    QCOMPARE(model().index(0, 7).data().toString(), m_bank->questionAt(12 + 1).select[4]);
    // Showing a tab makes its cell (0, 0) current. Txt1_<tab> then shows the serial, and
    // Txt2_<tab> the current cell's text, here the chapter.
    QCOMPARE(grid().currentIndex(), model().index(0, 0));
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt1_1"_s)->text(), u"1"_s);
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt2_1"_s)->text(), m_bank->questionAt(13).Section);

    m_editor->showTab(2);
    // With no true/false questions the tab has no rows and no current cell, yet it still lists its
    // three headers.
    QCOMPARE(model().rowCount(), 0);
    QStringList headers;
    for (int column = 0; column < model().columnCount(); ++column)
        headers << model().headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u"章节"_s, u"题目"_s, u"答案"_s}));
    QVERIFY(!grid().currentIndex().isValid());
}

void TestFrmEdit::singleChoiceRowsAreStriped()
{
    openEditor({4, 2, 0, 0});
    const QPalette palette = QApplication::palette();
    for (int column = 0; column < model().columnCount(); ++column) {
        // Single-choice rows alternate between the palette's Button and Base brushes: model row 1
        // is Button, row 2 is Base.
        QCOMPARE(model().index(1, column).data(Qt::BackgroundRole).value<QBrush>(),
                 palette.brush(QPalette::Button));
        QCOMPARE(model().index(2, column).data(Qt::BackgroundRole).value<QBrush>(),
                 palette.brush(QPalette::Base));
    }
    m_editor->showTab(1);
    // Other tabs set no background of their own.
    QVERIFY(!model().index(1, 0).data(Qt::BackgroundRole).isValid());
}

// The grid reads rows from the bank when it first shows them. Rows the bank can no
// longer give by then show empty, and the maintainer is told once, after the painting
// that found it out; the rows shown before keep their texts.
void TestFrmEdit::rowsUnreadableWhenFirstShownAreReportedOnce()
{
    // Six hundred rows, so the last ones have not been read when the table is renamed under the
    // bank.
    openEditor({600, 0, 0, 0});
    const QString first = m_bank->questionAt(1).Content;
    QCOMPARE(model().index(0, 1).data().toString(), first);
    m_bank->database().execute("ALTER TABLE subjects RENAME TO gone");

    // Scrolling to row 600 and repainting makes the grid read rows the bank can no longer give.
    m_editor->showCell(600, 2);
    grid().viewport()->repaint();
    // The box is not raised during the painting; it comes only once events are processed.
    QCOMPARE(MessageBox::shown().size(), 0);
    // Queued before processEvents, so the box has its answer when it appears.
    MessageBox::queueAnswer(QMessageBox::Ok);
    QCoreApplication::processEvents();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().title, u"题库错误"_s);
    QVERIFY(MessageBox::shown().first().text.contains(u"korvane.mdb"_s));

    // Unreadable rows show empty cells but keep their serials, and row 0, read before the rename,
    // keeps its text.
    QCOMPARE(model().index(599, 1).data().toString(), QString());
    QCOMPARE(model().index(300, 2).data().toString(), QString());
    QCOMPARE(model().headerData(599, Qt::Vertical).toString(), u"600"_s);
    QCOMPARE(model().index(0, 1).data().toString(), first);
    // Processing events again raises no second box.
    QCoreApplication::processEvents();
    QCOMPARE(MessageBox::shown().size(), 1);
}

void TestFrmEdit::rightsFollowTheRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("users");
    QTest::newRow("一般用户") << u"一般用户"_s << false << false;
    QTest::newRow("操作员") << u"操作员"_s << true << false;
    QTest::newRow("管理员") << u"管理员"_s << true << true;
    // Any role text other than 一般用户 and 操作员 gives full rights.
    QTest::newRow("another text") << u"教师"_s << true << true;
}

void TestFrmEdit::rightsFollowTheRole()
{
    QFETCH(QString, role);
    QFETCH(bool, records);
    QFETCH(bool, users);
    openEditor({3, 3, 3, 0}, role);
    for (const QString& name : {u"CmdAdd"_s, u"CmdDel"_s, u"CmdModify"_s})
        QCOMPARE(child<QPushButton>(m_editor.get(), name)->isEnabled(), records);
    for (const QString& name : {u"MnuRModify"_s, u"MnuRDelete"_s, u"MnuPaper"_s})
        QCOMPARE(action(name)->isEnabled(), records);
    QCOMPARE(m_editor->findChild<QMenu*>(u"MnuRInsert"_s)->isEnabled(), records);
    for (const QString& name : {u"MnuAddUser"_s, u"MnuDelUser"_s, u"MnuUserF"_s})
        QCOMPARE(action(name)->isEnabled(), users);
    for (const QString& name :
         {u"MnuQuery"_s, u"MnuPWDModify"_s, u"MnuBack"_s, u"MnuESC"_s, u"MnuPrint"_s})
        QVERIFY(action(name)->isEnabled());

    // Without record rights the editor stays in browse, where nothing opens the
    // in-place editor.
    action(u"MnuRModify"_s)->trigger();
    grid().setFocus();
    // A typed key would open the in-place editor only in the modify state, which record rights
    // allow MnuRModify to enter.
    pressKey(Qt::Key_X, u"x"_s);
    QCOMPARE(grid().cellEditor().openEditor() != nullptr, records);
}

void TestFrmEdit::browseOpensNoEditor()
{
    openEditor({5, 0, 0, 0});
    auto* state = child<QLabel>(m_editor.get(), u"LblState"_s);
    QCOMPARE(state->text(), u"题库浏览中……"_s);
    grid().setFocus();
    // In browse, neither typing nor a double click opens an editor.
    pressKey(Qt::Key_X, u"x"_s);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(2, 2));
    QVERIFY(!grid().cellEditor().openEditor());

    // CmdModify switches to the modify state, and the label, the button caption and MnuRModify's
    // check follow.
    click(m_editor.get(), u"CmdModify"_s);
    QCOMPARE(state->text(), u"题库修改中……"_s);
    QCOMPARE(child<QPushButton>(m_editor.get(), u"CmdModify"_s)->text(), u"回到浏览状态"_s);
    QVERIFY(action(u"MnuRModify"_s)->isChecked());
    grid().setCurrentIndex(model().index(1, 1));
    grid().setFocus();
    pressKey(Qt::Key_X, u"x"_s);
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), u"TxtEdit"_s);
    // The editor opens with the cell's text and the typed character appended.
    QCOMPARE(editor->text(), m_bank->questionAt(2).Content + u"x"_s);
    // Every edit field follows what is typed.
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt2_2"_s)->text(), editor->text());

    // Triggering MnuRModify again goes back to browse.
    action(u"MnuRModify"_s)->trigger();
    QCOMPARE(state->text(), u"题库浏览中……"_s);
    QVERIFY(!action(u"MnuRModify"_s)->isChecked());
}

// Cell (1, 1) is current from the start: its text is in the edit field, and in the
// modify state typing opens the editor on it without a click first.
void TestFrmEdit::firstShowingIsReadyToType()
{
    openEditor({3, 1, 1, 1});
    const QString first = m_bank->questionAt(1).Section;
    QVERIFY(!first.isEmpty());
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt2_0"_s)->text(), first);
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt1_0"_s)->text(), u"1"_s);
    QCOMPARE(grid().currentIndex(), model().index(0, 0));
    // The grid has focus from the start, so the first key goes to it.
    QCOMPARE(QApplication::focusWidget(), &grid());

    action(u"MnuRModify"_s)->trigger();
    pressKey(Qt::Key_X, u"x"_s);
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), first + u"x"_s);
}

void TestFrmEdit::editingATrueFalseCellStoresItsContent()
{
    // The third true/false row is question 4 + 2 + 3, after the single and multiple choices.
    openEditor({4, 2, 5, 1});
    click(m_editor.get(), u"CmdModify"_s);
    m_editor->showTab(2);
    grid().setCurrentIndex(model().index(2, 1)); // grid cell (3, 2)
    grid().setFocus();
    // Return on a cell opens its editor, and a second Return closes it and stores the text.
    pressKey(Qt::Key_Return);
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    editor->setText(u"新的判断题"_s);
    pressKey(Qt::Key_Return);
    QVERIFY(!grid().cellEditor().openEditor());
    QCOMPARE(m_bank->questionAt(4 + 2 + 3).Content, u"新的判断题"_s);
    QCOMPARE(model().index(2, 1).data().toString(), u"新的判断题"_s);

    grid().setCurrentIndex(model().index(2, 2)); // the answer column
    grid().setFocus();
    pressKey(Qt::Key_Return);
    grid().cellEditor().openEditor()->setText(u"Y"_s);
    pressKey(Qt::Key_Return);
    // The answer column stores into SubjectKey.
    QCOMPARE(m_bank->questionAt(4 + 2 + 3).SubjectKey, u"Y"_s);
    // The neighbouring question's text still matches what its row shows.
    QCOMPARE(m_bank->questionAt(4 + 2 + 2).Content, model().index(1, 1).data().toString());
}

// A wrong fill-in key, once found, is corrected where the other keys are: the key
// column of its own tab.
void TestFrmEdit::fillInKeysAreShownAndCorrected()
{
    // The second fill-in question is number 2 + 1 + 1 + 2 = 6.
    openEditor({2, 1, 1, 3});
    auto* tabs = child<QTabWidget>(m_editor.get(), u"SST1"_s);
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(3), u"填空题编辑"_s);
    m_editor->showTab(3);
    QCOMPARE(model().rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < model().columnCount(); ++column)
        headers << model().headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u"章节"_s, u"题目"_s, u"答案"_s}));
    const Question second = m_bank->questionAt(2 + 1 + 1 + 2);
    // Fill-in subject ids begin with 4, as the added 40004 below does.
    QVERIFY(second.subjectid.startsWith(u'4'));
    QCOMPARE(model().headerData(1, Qt::Vertical).toString(), u"2"_s);
    QCOMPARE(model().index(1, 1).data().toString(), second.Content);
    QCOMPARE(model().index(1, 2).data().toString(), second.SubjectKey);

    click(m_editor.get(), u"CmdModify"_s);
    grid().setCurrentIndex(model().index(1, 2));
    grid().setFocus();
    pressKey(Qt::Key_Return);
    // The key column of the fill-in tab opens a multi-line editor, not the single-line one.
    QPlainTextEdit* editor = grid().cellEditor().openLinesEditor();
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), second.SubjectKey);
    editor->setPlainText(u"TCP/IP"_s);
    // Enter starts another accepted answer; leaving the cell stores it.
    m_editor->finishEditing();
    QCOMPARE(m_bank->questionAt(2 + 1 + 1 + 2).SubjectKey, u"TCP/IP"_s);
    QCOMPARE(m_bank->questionAt(2 + 1 + 1 + 2).Content, second.Content);

    // The search finds it there, from whichever tab it is asked on.
    m_editor->showTab(0);
    GridSearchOptions search;
    search.text = u"TCP/IP"_s;
    // Asked from tab 0, the search switches to tab 3 and makes the key cell current.
    QVERIFY(m_editor->findInTab(search, 3));
    QCOMPARE(m_editor->currentTab(), 3);
    QCOMPARE(grid().currentIndex(), model().index(1, 2));

    // Added and deleted on its own tab, as the other types are.
    click(m_editor.get(), u"CmdAdd"_s);
    // Adding on tab 3 raises the fill-in count to 4, gives the next id 40004, and selects the new
    // row.
    QCOMPARE(m_state.bankCount, (std::array<int, 4>{2, 1, 1, 4}));
    QCOMPARE(m_bank->questionAt(2 + 1 + 1 + 4).subjectid, u"40004"_s);
    QCOMPARE(model().rowCount(), 4);
    QVERIFY(grid().selectionModel()->isRowSelected(3, {}));
    // Answers the confirmation that CmdDel asks for.
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(m_editor.get(), u"CmdDel"_s);
    QVERIFY(MessageBox::shown().constLast().text.startsWith(u"您正准备删除1条"_s));
    QCOMPARE(m_state.bankCount, (std::array<int, 4>{2, 1, 1, 3}));
    // The first four ids belong to the other types, so only the fill-in ids are compared: the
    // added 40004 is gone.
    QCOMPARE(listSubjectIds(m_bank->database()).mid(4),
             (QList<QString>{u"40001"_s, u"40002"_s, u"40003"_s}));
}

void TestFrmEdit::fillInKeysHoldAnswersOneALine_data()
{
    QTest::addColumn<QStringList>("typed"); // Enter between the lines
    QTest::addColumn<QString>("stored");    // empty: refused
    QTest::addColumn<QString>("refusal");

    QTest::newRow("two") << QStringList{u"CPU"_s, u"central unit"_s} << u"CPU\ncentral unit"_s
                         << QString();
    // Blanks around each answer are trimmed and empty lines are dropped before storing.
    QTest::newRow("blank lines and blanks around left out")
        << QStringList{u" CPU "_s, QString(), u"central unit"_s, QString()}
        << u"CPU\ncentral unit"_s << QString();
    QTest::newRow("eight") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s,
                                          u"5"_s, u"6"_s, u"7"_s, u"8"_s}
                           << u"1\n2\n3\n4\n5\n6\n7\n8"_s << QString();
    // More than eight answers is refused with this text, and nothing is stored.
    QTest::newRow("nine refused")
        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}
        << QString() << u"题目40001没有保存：填空题有9个答案，最多只能有8个。\r题库没有改动。"_s;
}

// The key cell of a fill-in question takes one accepted answer a line: Enter starts the
// next one, and leaving the cell stores them.
void TestFrmEdit::fillInKeysHoldAnswersOneALine()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    openEditor({1, 1, 1, 2});
    // With one question of each other type, question 4 is the first fill-in, 40001.
    const Question before = m_bank->questionAt(4);
    QCOMPARE(before.subjectid, u"40001"_s);
    m_editor->showTab(3);
    click(m_editor.get(), u"CmdModify"_s);
    grid().setCurrentIndex(model().index(0, 2));
    grid().setFocus();
    pressKey(Qt::Key_Return);
    QPlainTextEdit* editor = grid().cellEditor().openLinesEditor();
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), before.SubjectKey);
    editor->clear();
    // Return is pressed between the typed answers, not after the last one.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, typed[i]);
    }
    // The Returns start new lines and leave the editor open.
    QCOMPARE(grid().cellEditor().openLinesEditor(), editor);
    if (!refusal.isEmpty())
        MessageBox::queueAnswer(QMessageBox::Ok);
    m_editor->finishEditing();

    if (refusal.isEmpty()) {
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(m_bank->questionAt(4).SubjectKey, stored);
        QCOMPARE(model().index(0, 2).data().toString(), stored);
        // The row shows the first answer; pointing at it shows them all.
        QCOMPARE(model().index(0, 2).data(Qt::ToolTipRole).toString(), stored);
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().constFirst().text, refusal);
        // A refused key leaves the whole question as it was.
        QCOMPARE(m_bank->questionAt(4), before);
    }
}

void TestFrmEdit::clickingElsewhereStoresTheEditedCell()
{
    openEditor({9, 0, 0, 0});
    click(m_editor.get(), u"CmdModify"_s);
    // The first click makes the cell current, and the double click opens its editor.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(4, 2));
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    editor->setText(u"第四题"_s);
    // Clicking another cell stores the edited one, then moves the current cell to row 7, as Txt1_0
    // shows.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(7, 2));
    QCOMPARE(m_bank->questionAt(4).Content, u"第四题"_s);
    QVERIFY(m_bank->questionAt(7).Content != u"第四题"_s);
    QCOMPARE(grid().currentIndex().row(), 6);
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt1_0"_s)->text(), u"7"_s);
}

void TestFrmEdit::editFieldOpensTheEditorWithItsText()
{
    openEditor({3, 0, 0, 0});
    click(m_editor.get(), u"CmdModify"_s);
    grid().setCurrentIndex(model().index(1, 3)); // grid cell (2, 4): option A
    auto* field = child<QLineEdit>(m_editor.get(), u"Txt2_0"_s);
    field->setFocus();
    // Text typed into the edit field is what Return opens the cell's editor with, with the cursor
    // at its end.
    type(m_editor.get(), u"Txt2_0"_s, u"改过的选项"_s);
    pressKey(Qt::Key_Return);
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"改过的选项"_s);
    QCOMPARE(editor->cursorPosition(), editor->text().size());
    pressKey(Qt::Key_Return);
    // Column 3 of the single-choice tab is option A, stored in select[0].
    QCOMPARE(m_bank->questionAt(2).select[0], u"改过的选项"_s);
}

void TestFrmEdit::overlongTextsAreNotStored_data()
{
    QTest::addColumn<int>("column"); // of the model, on the single-choice tab
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("refusal"); // empty when stored
    // Question text and options are limited to 10,000 characters: 10,000 is stored, and 10,001 is
    // refused with a message naming the second question, 10002.
    QTest::newRow("text at the limit") << 1 << 10'000 << QString();
    QTest::newRow("text one over") << 1 << 10'001
                                   << u"题目10002没有保存：题目文字有10001个字符，超过了10000个"
                                      u"字符的上限。\r题库没有改动。"_s;
    QTest::newRow("option at the limit") << 3 << 10'000 << QString();
    // Column 4 is option B, which the refusal names.
    QTest::newRow("option one over")
        << 4 << 10'001
        << u"题目10002没有保存：选项B有10001个字符，超过了10000个字符的上限。\r题库没有改动。"_s;
    // A chapter is no question text.
    QTest::newRow("long chapter") << 0 << 10'001 << QString();
}

void TestFrmEdit::overlongTextsAreNotStored()
{
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(QString, refusal);
    openEditor({3, 0, 0, 0});
    const Question before = m_bank->questionAt(2);
    click(m_editor.get(), u"CmdModify"_s);
    grid().setCurrentIndex(model().index(1, column));
    grid().setFocus();
    pressKey(Qt::Key_Return);
    QLineEdit* editor = grid().cellEditor().openEditor();
    QVERIFY(editor);
    // A string of length copies of one character.
    const QString text(length, u'长');
    editor->setText(text);
    if (!refusal.isEmpty())
        MessageBox::queueAnswer(QMessageBox::Ok);
    pressKey(Qt::Key_Return);

    if (refusal.isEmpty()) {
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(model().index(1, column).data().toString(), text);
        QVERIFY(m_bank->questionAt(2) != before);
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().constFirst().text, refusal);
        QCOMPARE(m_bank->questionAt(2), before);
        // After a refusal, the cell shows its old text again.
        QVERIFY(model().index(1, column).data().toString() != text);
    }
}

void TestFrmEdit::addThenDeleteOffersTheNewQuestion()
{
    openEditor({3, 2, 1, 1});
    click(m_editor.get(), u"CmdAdd"_s);
    QCOMPARE(m_state.bankCount[0], 4);
    QCOMPARE(model().rowCount(), 4);
    QVERIFY(grid().selectionModel()->isRowSelected(3, {}));
    // The added question takes the next single-choice id, 10004, and its row is selected.
    QCOMPARE(m_bank->questionAt(4).subjectid, u"10004"_s);

    MessageBox::queueAnswer(QMessageBox::Yes);
    click(m_editor.get(), u"CmdDel"_s);
    const ShownMessage asked = MessageBox::shown().constLast();
    QCOMPARE(asked.text,
             u"您正准备删除1条记录。如果单击“是“，将无法撤消删除操作。\r确实要删除这些记录吗？"_s);
    QCOMPARE(asked.title, u"删除记录"_s);
    QCOMPARE(asked.icon, QMessageBox::NoIcon);
    QCOMPARE(m_state.bankCount[0], 3);
    // Deleting the new question leaves 10001 to 10003 followed by the first multiple choice, so
    // the other types' ids are untouched.
    QCOMPARE(listSubjectIds(m_bank->database()).mid(0, 4),
             (QList<QString>{u"10001"_s, u"10002"_s, u"10003"_s, u"20001"_s}));

    // The last row is selected now, and a second deletion offers exactly that row;
    // answering No leaves the bank as it is.
    MessageBox::queueAnswer(QMessageBox::No);
    click(m_editor.get(), u"CmdDel"_s);
    QVERIFY(MessageBox::shown().constLast().text.startsWith(u"您正准备删除1条"_s));
    QCOMPARE(m_state.bankCount[0], 3);
    QCOMPARE(model().rowCount(), 3);
}

void TestFrmEdit::insertMenuAddsToItsType()
{
    // The insert menu adds to a type whatever tab is current: MnuSJEdit adds the third true/false,
    // 30003, question 3 + 3, and shows tab 2.
    openEditor({3, 0, 2, 0});
    QCOMPARE(m_editor->currentTab(), 0);
    QCOMPARE(action(u"MnuSJEdit"_s)->text(), u"判断题"_s);
    action(u"MnuSJEdit"_s)->trigger();
    QCOMPARE(m_editor->currentTab(), 2);
    QCOMPARE(m_state.bankCount[2], 3);
    QCOMPARE(model().rowCount(), 3);
    QVERIFY(grid().selectionModel()->isRowSelected(2, {}));
    QCOMPARE(m_bank->questionAt(3 + 3).subjectid, u"30003"_s);

    // The first multiple choice, 20001, becomes question 4, after the three single choices.
    action(u"MnuSMEdit"_s)->trigger();
    QCOMPARE(m_editor->currentTab(), 1);
    QCOMPARE(m_bank->questionAt(3 + 1).subjectid, u"20001"_s);
    QCOMPARE(model().rowCount(), 1);

    QVERIFY(action(u"MnuSTEdit"_s));
    QCOMPARE(action(u"MnuSTEdit"_s)->text(), u"填空题"_s);
    action(u"MnuSTEdit"_s)->trigger();
    QCOMPARE(m_editor->currentTab(), 3);
    // The first fill-in, 40001, becomes question 3 + 1 + 3 + 1 = 8.
    QCOMPARE(m_state.bankCount, (std::array<int, 4>{3, 1, 3, 1}));
    QCOMPARE(m_bank->questionAt(3 + 1 + 3 + 1).subjectid, u"40001"_s);
    QCOMPARE(model().rowCount(), 1);
}

void TestFrmEdit::tabsKeepTheirTypesWhateverTheirCaptions_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("added");
    QTest::newRow("single choice") << 0 << u"10003"_s;
    QTest::newRow("multiple choice") << 1 << u"20003"_s;
    QTest::newRow("true/false") << 2 << u"30003"_s;
    QTest::newRow("fill-in") << 3 << u"40003"_s;
}

// A caption is only what the tab shows: one changed, say by a translation, leaves
// each tab adding and deleting questions of its own type.
void TestFrmEdit::tabsKeepTheirTypesWhateverTheirCaptions()
{
    QFETCH(int, tab);
    QFETCH(QString, added);
    openEditor({2, 2, 2, 2});
    auto* tabs = child<QTabWidget>(m_editor.get(), u"SST1"_s);
    // Every caption is made the same, so no tab can be told apart by its text.
    for (int k = 0; k < tabs->count(); ++k)
        tabs->setTabText(k, u"题目"_s);
    m_editor->showTab(tab);
    QCOMPARE(m_editor->currentTab(), tab);
    click(m_editor.get(), u"CmdAdd"_s);
    std::array<int, 4> counts{2, 2, 2, 2};
    // Only the count of the shown tab's type goes up.
    counts[tab] = 3;
    QCOMPARE(m_state.bankCount, counts);
    QVERIFY(listSubjectIds(m_bank->database()).contains(added));

    MessageBox::queueAnswer(QMessageBox::Yes);
    click(m_editor.get(), u"CmdDel"_s);
    QCOMPARE(m_state.bankCount, (std::array<int, 4>{2, 2, 2, 2}));
    QVERIFY(!listSubjectIds(m_bank->database()).contains(added));
}

void TestFrmEdit::deletingNeedsWholeRows()
{
    openEditor({6, 0, 0, 0});
    // A click selects one cell, not a row, so neither CmdDel nor MnuRDelete asks or deletes
    // anything.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
    click(m_editor.get(), u"CmdDel"_s);
    action(u"MnuRDelete"_s)->trigger();
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(m_state.bankCount[0], 6);
}

void TestFrmEdit::draggingSerialsUpwardDeletesTheBlock()
{
    openEditor({10, 2, 0, 0});
    QHeaderView* serials = grid().verticalHeader();
    // Centre of the 1-based serial section of a row, in the header's viewport.
    const auto rowPoint = [serials](int row) {
        return QPoint(serials->width() / 2, serials->sectionViewportPosition(row - 1) +
                                                serials->sectionSize(row - 1) / 2);
    };
    QTest::mousePress(serials->viewport(), Qt::LeftButton, {}, rowPoint(6));
    // Sent directly, with the left button held, so the drag runs from row 6 up to row 4.
    QMouseEvent move(QEvent::MouseMove, rowPoint(4), serials->viewport()->mapToGlobal(rowPoint(4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(serials->viewport(), &move);
    QTest::mouseRelease(serials->viewport(), Qt::LeftButton, {}, rowPoint(4));
    // The block keeps the order of the drag: it starts at 6 and ends at 4.
    QCOMPARE(grid().blockStartRow(), 6);
    QCOMPARE(grid().blockEndRow(), 4);

    MessageBox::queueAnswer(QMessageBox::Yes);
    click(m_editor.get(), u"CmdDel"_s);
    // Rows 4 to 6 go, three questions, and 10 becomes 7.
    QVERIFY(MessageBox::shown().constLast().text.startsWith(u"您正准备删除3条"_s));
    QCOMPARE(m_state.bankCount[0], 7);
    QCOMPARE(model().rowCount(), 7);
    QCOMPARE(model().headerData(6, Qt::Vertical).toString(), u"7"_s);
    // Model row 3 now shows the former seventh question, and the last row is selected.
    QVERIFY(model().index(3, 1).data().toString().startsWith(u"第1类第7题"_s));
    QVERIFY(grid().selectionModel()->isRowSelected(6, {}));
}

void TestFrmEdit::activationShowsTheSingleChoiceTab()
{
    openEditor({3, 3, 3, 0});
    m_editor->showTab(1);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
    // Activation goes back to the single-choice tab with cell (0, 0) current and serial 1 shown,
    // whatever was shown before.
    m_editor->activate();
    QCOMPARE(m_editor->currentTab(), 0);
    QCOMPARE(model().rowCount(), 3);
    QCOMPARE(grid().currentIndex(), model().index(0, 0));
    QCOMPARE(child<QLineEdit>(m_editor.get(), u"Txt1_0"_s)->text(), u"1"_s);
}

void TestFrmEdit::menusAskForTheirWindows_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("request");
    QTest::newRow("返回主界面") << u"MnuBack"_s << u"back to start"_s;
    QTest::newRow("重新登录") << u"MnuLogin"_s << u"sign in again"_s;
    QTest::newRow("试卷设置") << u"MnuPaper"_s << u"paper settings"_s;
    QTest::newRow("打印试卷") << u"MnuPrint"_s << u"print"_s;
    QTest::newRow("退出") << u"MnuESC"_s << u"quit"_s;
    QTest::newRow("增加用户") << u"MnuAddUser"_s << u"settings page 1"_s;
    QTest::newRow("删除用户") << u"MnuDelUser"_s << u"settings page 2"_s;
    QTest::newRow("修改用户权限") << u"MnuUserF"_s << u"settings page 3"_s;
    QTest::newRow("密码修改") << u"MnuPWDModify"_s << u"settings page 4"_s;
    QTest::newRow("查找/替换") << u"MnuQuery"_s << u"settings page 5"_s;
    QTest::newRow("查找 button") << u"CmdQuery"_s << u"settings page 5"_s;
}

// Each menu item asks for its own window and for nothing else.
void TestFrmEdit::menusAskForTheirWindows()
{
    QFETCH(QString, control);
    QFETCH(QString, request);
    openEditor({3, 0, 0, 0});
    QStringList asked;
    // Disconnects with the end of the test, before the editor goes.
    const QObject listener;
    // Gives each signal its own lambda, which appends the label of the window asked for.
    const auto record = [&asked](const QString& what) { return [&asked, what] { asked << what; }; };
    connect(m_editor.get(), &Frm_Edit::backToStartRequested, &listener, record(u"back to start"_s));
    connect(m_editor.get(), &Frm_Edit::signInAgainRequested, &listener, record(u"sign in again"_s));
    connect(m_editor.get(), &Frm_Edit::paperSettingsRequested, &listener,
            record(u"paper settings"_s));
    connect(m_editor.get(), &Frm_Edit::quitRequested, &listener, record(u"quit"_s));
    connect(m_editor.get(), &Frm_Edit::printRequested, &listener, record(u"print"_s));
    // SettingsPage values count from 0, and the label adds 1.
    connect(m_editor.get(), &Frm_Edit::settingsPageRequested, &listener,
            [&asked](SettingsPage page) {
                // Numbered from 1 in the order of the menus.
                asked << u"settings page %1"_s.arg(static_cast<int>(page) + 1);
            });

    // Controls that are not actions are buttons, and they are clicked.
    if (QAction* item = action(control))
        item->trigger();
    else
        click(m_editor.get(), control);
    QCOMPARE(asked, QStringList{request});
}

void TestFrmEdit::iconIsTheLastPictureAndNothingIsWritten()
{
    const BankContent content = bankWith({1, 0, 0, 0});
    m_bank.emplace(openQuestionBank(writeBank(m_folder->path(), content), suiteKey(), m_opened));
    // Taken after the bank is opened and before the editor exists, so any writing by the editor
    // would show as a difference.
    const QMap<QString, QByteArray> before = folderContent(m_folder->path());
    m_state = {{u"admin"_s, u"管理员"_s}, m_opened.bankCount};
    m_editor = std::make_unique<Frm_Edit>(m_state, *m_bank, m_opened.paperSettings.Biaoti);
    m_editor->show();

    const QImage stored = QImage::fromData(content.pictures.constLast());
    QVERIFY(!stored.isNull());
    // The window icon, drawn at the picture's size, equals the last picture in the bank.
    QCOMPARE(m_editor->windowIcon().pixmap(stored.size()).toImage(),
             QPixmap::fromImage(stored).toImage());
    QCOMPARE(folderContent(m_folder->path()), before);
}

QTEST_MAIN(TestFrmEdit)
#include "tst_frm_edit.moc"
