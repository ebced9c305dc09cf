/*
 * Drives the desk's windows from start to the question window through the DeskTest helpers, then
 * walks attempts question by question. It checks the answer controls shown, the answers stored in
 * the candidate paper, the warnings at either end of the paper, and the answer sheet with its way
 * back to any question. Sheet and fill-in tests render widgets to images and find dark pixels to
 * check that text lines up and is not hidden. The practice and exam paths differ in the start,
 * password and key display, and the tests follow the window order these need: start, paper choice,
 * control window, then questions.
 */
#include "core/OptionOrder.h"
#include "desk/answering/Attempt.h"
#include "desk/answering/Frm_Answer.h"
#include "desk/answering/QuestionTexts.h"
#include "desk/desk.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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
using namespace korv::bank;
using namespace korv::test;

namespace {

// Which answer controls the question window shows: "single", "multiple",
// "truefalse" or "fillin", by the controls that are visible.
QString layoutOf(QWidget* window)
{
    // Each kind is judged by its first control; joining with '+' makes a layout that shows two
    // kinds, such as "single+fillin", fail a comparison with one kind.
    QStringList visible;
    if (child<QRadioButton>(window, u"OptA_0"_s)->isVisible())
        visible << u"single"_s;
    if (child<QCheckBox>(window, u"ChkA_0"_s)->isVisible())
        visible << u"multiple"_s;
    if (child<QRadioButton>(window, u"OptJA_0"_s)->isVisible())
        visible << u"truefalse"_s;
    if (child<QLineEdit>(window, u"TCtext"_s)->isVisible())
        visible << u"fillin"_s;
    return visible.join(u'+');
}

bool checked(QWidget* window, const QString& name)
{
    return child<QAbstractButton>(window, name)->isChecked();
}

// A double-click as the mouse makes it: the press that selects, then the double-click.
void doubleClickRow(QListWidget* list, int row)
{
    // The first click selects the row, and the double-click then lands on a selected row, as a
    // real double-click would.
    const QPoint where = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
}

QString subjectOf(QWidget* window)
{
    return child<QLabel>(window, u"LblSubject"_s)->text();
}

bool isInk(const QImage& image, int x, int y)
{
    // A pixel whose gray level is below 100, out of 0 to 255, counts as text; the light background
    // does not.
    return qGray(image.pixel(x, y)) < 100;
}

// The runs of columns of `within` that hold text, left to right, as [left, right] in
// `image`'s pixels; runs closer than `gap` blank columns are one run, so the glyphs
// of a word stay together.
QList<std::pair<int, int>> inkRuns(const QImage& image, QRect within, int gap)
{
    // Clipping to the image keeps pixel() inside the grabbed area.
    within &= image.rect();
    QList<std::pair<int, int>> runs;
    for (int x = within.left(); x <= within.right(); ++x) {
        bool ink = false;
        for (int y = within.top(); y <= within.bottom() && !ink; ++y)
            ink = isInk(image, x, y);
        if (!ink)
            continue;
        // A column joins the last run when it lies at most gap columns past that run's right edge.
        // With gap 4, ink at columns 10 and 14 is one run, and 10 and 15 are two. With gap 0, each
        // inked column is a run of its own.
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// The first and last rows of `within` that hold text; {-1, -1} when none does.
std::pair<int, int> inkRows(const QImage& image, QRect within)
{
    within &= image.rect();
    // The first row stays -1 until ink is found, so an area without text gives {-1, -1}.
    std::pair<int, int> rows{-1, -1};
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isInk(image, x, y)) {
                if (rows.first < 0)
                    rows.first = y;
                // Once a row holds ink the rest of that row need not be scanned; the last such row
                // becomes the bottom.
                rows.second = y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TestAnswering : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:

    void practiceAttemptEndToEnd();
    void navigationSkipsEmptyTypes_data();
    void navigationSkipsEmptyTypes();
    void singleQuestionPaper();
    void lastQuestionTellsTheWayToTheEnd_data();
    void lastQuestionTellsTheWayToTheEnd();
    void emptyOptionsAreNotOffered_data();
    void emptyOptionsAreNotOffered();
    void examModeNeverShowsTheKey();
    void enterOnTheSheetOpensTheSelectedRow_data();
    void enterOnTheSheetOpensTheSelectedRow();
    void fillInBoxStandsOnItsLabel();
    void sheetColumnsLineUpUnderTheirHeader();
    void optionsStandInTheCandidatesOrder();

private:
    QWidget* enterQuestions(bool examMode, std::array<int, 4> perPaper);
    void next(QWidget* window) { click(window, u"CmdNext"_s); }
    void previous(QWidget* window) { click(window, u"CmdPrevious"_s); }
};

QWidget* TestAnswering::enterQuestions(bool examMode, std::array<int, 4> perPaper)
{
    // The pool holds 20, 10, 10 and 10 questions by type, and perPaper sets how many of each type
    // the paper asks.
    m_desk = startDesk(m_folder->path(), *m_clock, deskBank(examMode, {20, 10, 10, 10}, perPaper));
    // A desk that failed to start gives nullptr, which each caller checks before going on.
    if (!m_desk)
        return nullptr;
    if (examMode) {
        QWidget* start = shown(u"Frm_Start"_s);
        type(start, u"Text1"_s, u"2026001"_s);
        type(start, u"Text2"_s, u"张三"_s);
        // The answer is queued before the click because the confirmation box opens during the
        // click.
        MessageBox::queueAnswer(QMessageBox::Yes);
        click(start, u"CmdStart"_s);
        choosePaper(0);
        // In exam mode a password window follows the paper choice; practice goes straight to the
        // control window.
        type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
        click(shown(u"Frm_mima"_s), u"Command1"_s);
    } else {
        choosePaper(0);
    }
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    return shown(u"Frm_Basic"_s);
}

void TestAnswering::practiceAttemptEndToEnd()
{
    // Two of each type give eight questions: 1 and 2 single choice, 3 and 4 multiple choice, 5 and
    // 6 true/false, 7 and 8 fill-in.
    QWidget* questions = enterQuestions(false, {2, 2, 2, 2});
    QVERIFY(questions);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Basic"_s});
    QVERIFY(subjectOf(questions).startsWith(u"第1题：\n\n"_s));
    QCOMPARE(layoutOf(questions), u"single"_s);
    QVERIFY(!child<QLabel>(questions, u"LblKey"_s)->isVisible());

    click(questions, u"OptA_1"_s); // B
    click(questions, u"ChkMark"_s);
    next(questions);
    // The mark box shows each question's own mark, so it is clear on question 2.
    QVERIFY(!checked(questions, u"ChkMark"_s));
    click(questions, u"OptA_3"_s);
    next(questions);
    QCOMPARE(layoutOf(questions), u"multiple"_s);
    QVERIFY(subjectOf(questions).startsWith(u"第3题："_s));
    click(questions, u"ChkA_0"_s);
    click(questions, u"ChkA_2"_s);
    next(questions);
    // Going on to question 4 and back to 3 shows that the ticks were stored, not just left on
    // screen.
    previous(questions); // the ticks come back
    QVERIFY(checked(questions, u"ChkA_0"_s) && checked(questions, u"ChkA_2"_s));
    QVERIFY(!checked(questions, u"ChkA_1"_s));
    next(questions);
    next(questions);
    QCOMPARE(layoutOf(questions), u"truefalse"_s);
    click(questions, u"OptJA_1"_s); // 错误
    next(questions);
    next(questions);
    QCOMPARE(layoutOf(questions), u"fillin"_s);
    type(questions, u"TCtext"_s, u"中央处理器"_s);
    next(questions);
    // Question 8 has its own empty box; the text typed for 7 does not carry over.
    QVERIFY(child<QLineEdit>(questions, u"TCtext"_s)->text().isEmpty());
    // Next on the last question shows a box, which needs an answer queued before the click.
    MessageBox::queueAnswer(QMessageBox::Ok);
    next(questions);
    QCOMPARE(MessageBox::shown().last().text,
             u"已经是最后一题！\r结束练习：请单击“查看”，再单击“退出”，然后单击“结束练习”。"_s);
    QCOMPARE(MessageBox::shown().last().title, m_desk->state().paperSettings.Biaoti);
    QCOMPARE(MessageBox::shown().last().icon, QMessageBox::NoIcon);
    // Next is disabled after the warning on the last question.
    QVERIFY(!child<QPushButton>(questions, u"CmdNext"_s)->isEnabled());

    // All the way back: every answer and mark is where it was left.
    previous(questions);
    // Stepping back enables Next again.
    QVERIFY(child<QPushButton>(questions, u"CmdNext"_s)->isEnabled());
    QCOMPARE(child<QLineEdit>(questions, u"TCtext"_s)->text(), u"中央处理器"_s);
    previous(questions);
    QCOMPARE(layoutOf(questions), u"truefalse"_s); // the fill-in box is gone
    previous(questions);
    QVERIFY(checked(questions, u"OptJA_1"_s));
    // From question 5, four steps back reach question 1.
    for (int step = 0; step < 4; ++step)
        previous(questions);
    QCOMPARE(layoutOf(questions), u"single"_s);
    QVERIFY(checked(questions, u"OptA_1"_s));
    QVERIFY(checked(questions, u"ChkMark"_s));
    MessageBox::queueAnswer(QMessageBox::Ok);
    previous(questions);
    QCOMPARE(MessageBox::shown().last().text, u"已经是第一题！"_s);
    QVERIFY(!child<QPushButton>(questions, u"CmdPrevious"_s)->isEnabled());

    // The answer sheet lists what was stored, and leads back to any question.
    click(questions, u"CmdOver"_s);
    // Only the sheet is shown; the question window is hidden while it is open.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Answer"_s});
    QWidget* sheet = shown(u"Frm_Answer"_s);
    auto* list = child<QListWidget>(sheet, u"LstDisp"_s);
    QCOMPARE(list->count(), 8);
    // The first row begins with the mark set on question 1 and the number 01.
    QVERIFY(list->item(0)->text().startsWith(u"    *   01 "_s));
    const CandidatePaper& stored = m_desk->state().candidatePaper;
    // Answers are stored as bits, one per option from A: B is bit 1, value 2.
    QCOMPARE(stored.slotAnswer[0], 2);     // B
    // A and C are bits 0 and 2: 1 + 4 = 5.
    QCOMPARE(stored.slotAnswer[2], 1 + 4); // A and C
    // Slots count from zero, so slot 6 holds question 7's fill-in text.
    QCOMPARE(stored.slotText[6], u"中央处理器"_s);
    // In practice mode each row ends with the key.
    QVERIFY(list->item(0)->text().endsWith(m_desk->state().candidatePaper.slotKey[0]));
    QVERIFY(child<QCheckBox>(sheet, u"ChkAnswer"_s)->isVisible());
    QVERIFY(!child<QLabel>(sheet, u"LblResult"_s)->text().isEmpty());

    // With the key box ticked, the question opened from the sheet shows its key.
    click(sheet, u"ChkAnswer"_s);
    doubleClickRow(list, 6);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Basic"_s});
    // currentQuestion counts from 1, so row 6 opens question 7.
    QCOMPARE(m_desk->state().currentQuestion, 7);
    QCOMPARE(layoutOf(questions), u"fillin"_s);
    QCOMPARE(child<QLineEdit>(questions, u"TCtext"_s)->text(), u"中央处理器"_s);
    QVERIFY(child<QLabel>(questions, u"LblKey"_s)->isVisible());

    // Via the sheet to a true/false question: the captions carry a blank.
    click(questions, u"CmdOver"_s);
    sheet = shown(u"Frm_Answer"_s);
    list = child<QListWidget>(sheet, u"LstDisp"_s);
    doubleClickRow(list, 4);
    QCOMPARE(layoutOf(questions), u"truefalse"_s);
    QCOMPARE(child<QRadioButton>(questions, u"OptJA_0"_s)->text(), u"正 确"_s);
    // The sheet opened again starts with the key box unticked, so the key stays hidden.
    QVERIFY(!child<QLabel>(questions, u"LblKey"_s)->isVisible()); // not ticked this time

    // 退出 leads to the control window; the questions wait where they were.
    click(questions, u"CmdOver"_s);
    // From the sheet, CmdEsc leads to the control window.
    click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Exam"_s});
    // It stands where the desk's small windows stand, each time it comes back.
    QWidget* control = shown(u"Frm_Exam"_s);
    // A bare widget placed by the same helper gives the position the control window is expected
    // at.
    QWidget quarter;
    placeAtScreenQuarter(&quarter);
    QCOMPARE(control->pos(), quarter.pos());
    click(control, u"CmdBasic"_s);
    QCOMPARE(shownWindows(), QStringList{u"Frm_Basic"_s});
    // The control window goes back to the question last shown, 5, with its answer still set.
    QCOMPARE(m_desk->state().currentQuestion, 5);
    QVERIFY(checked(questions, u"OptJA_1"_s));
    click(questions, u"CmdOver"_s);
    click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
    QCOMPARE(control->pos(), quarter.pos());
}

void TestAnswering::navigationSkipsEmptyTypes_data()
{
    QTest::addColumn<QList<int>>("perPaper");
    QTest::addColumn<QStringList>("layouts"); // question by question
    QTest::newRow("no multiple choice")
        << QList<int>{2, 0, 1, 1}
        << QStringList{u"single"_s, u"single"_s, u"truefalse"_s, u"fillin"_s};
    QTest::newRow("no true/false")
        << QList<int>{1, 1, 0, 2}
        << QStringList{u"single"_s, u"multiple"_s, u"fillin"_s, u"fillin"_s};
    QTest::newRow("no true/false, no fill-in")
        << QList<int>{1, 2, 0, 0} << QStringList{u"single"_s, u"multiple"_s, u"multiple"_s};
    QTest::newRow("only single choice and fill-in")
        << QList<int>{1, 0, 0, 1} << QStringList{u"single"_s, u"fillin"_s};
}

void TestAnswering::navigationSkipsEmptyTypes()
{
    QFETCH(QList<int>, perPaper);
    QFETCH(QStringList, layouts);
    QWidget* questions =
        enterQuestions(false, {perPaper[0], perPaper[1], perPaper[2], perPaper[3]});
    QVERIFY(questions);
    // The first layout is read before any move, so n counts from question 2.
    QStringList forward{layoutOf(questions)};
    for (int n = 2; n <= layouts.size(); ++n) {
        next(questions);
        forward << layoutOf(questions);
    }
    QCOMPARE(forward, layouts);
    QStringList backward{layoutOf(questions)};
    // Going back rebuilds the list from the end, so it must match the forward walk.
    for (int n = layouts.size() - 1; n >= 1; --n) {
        previous(questions);
        backward.prepend(layoutOf(questions));
    }
    QCOMPARE(backward, layouts);
    // The walk back ends on question 1.
    QCOMPARE(m_desk->state().currentQuestion, 1);
}

void TestAnswering::singleQuestionPaper()
{
    QWidget* questions = enterQuestions(false, {1, 0, 0, 0});
    QVERIFY(questions);
    MessageBox::queueAnswer(QMessageBox::Ok);
    next(questions);
    QVERIFY(MessageBox::shown().last().text.startsWith(u"已经是最后一题！\r"_s));
    QVERIFY(!child<QPushButton>(questions, u"CmdNext"_s)->isEnabled());
    MessageBox::queueAnswer(QMessageBox::Ok);
    previous(questions);
    QCOMPARE(MessageBox::shown().last().text, u"已经是第一题！"_s);
    QVERIFY(!child<QPushButton>(questions, u"CmdPrevious"_s)->isEnabled());
    // After the warning at the first question, Next is enabled again, though the sole question did
    // not change.
    QVERIFY(child<QPushButton>(questions, u"CmdNext"_s)->isEnabled());
}

void TestAnswering::lastQuestionTellsTheWayToTheEnd_data()
{
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<QString>("way");
    QTest::newRow("examination") << true
                                 << u"交卷：请单击“查看”，再单击“退出”，然后单击“结束考试”。"_s;
    QTest::newRow("practice") << false
                              << u"结束练习：请单击“查看”，再单击“退出”，然后单击“结束练习”。"_s;
}

void TestAnswering::lastQuestionTellsTheWayToTheEnd()
{
    QFETCH(bool, examMode);
    QFETCH(QString, way);
    QWidget* questions = enterQuestions(examMode, {1, 0, 0, 1});
    QVERIFY(questions);
    // The paper holds two questions, so the first Next reaches the last one and the second brings
    // the warning.
    next(questions);
    MessageBox::queueAnswer(QMessageBox::Ok);
    next(questions);
    QCOMPARE(MessageBox::shown().last().text, u"已经是最后一题！\r"_s + way);

    // The buttons it names, in its order, are the ones on the way to the end.
    QStringList named;
    // Each quoted name in the message is taken in turn, so the check follows the order the message
    // gives.
    for (const QRegularExpressionMatch& quoted :
         QRegularExpression(u"“([^”]+)”"_s).globalMatch(way))
        named << quoted.captured(1);
    // The three names must be the captions of the buttons, in the order they are clicked: on the
    // questions, on the sheet, then on the control window.
    QCOMPARE(named.size(), 3);
    QCOMPARE(child<QPushButton>(questions, u"CmdOver"_s)->text(), named[0]);
    click(questions, u"CmdOver"_s);
    QWidget* sheet = shown(u"Frm_Answer"_s);
    QCOMPARE(child<QPushButton>(sheet, u"CmdEsc"_s)->text(), named[1]);
    click(sheet, u"CmdEsc"_s);
    QCOMPARE(child<QPushButton>(shown(u"Frm_Exam"_s), u"CmdEsc"_s)->text(), named[2]);
}

void TestAnswering::emptyOptionsAreNotOffered_data()
{
    QTest::addColumn<int>("question"); // 1: single choice, 3: multiple choice
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("offered"); // the places shown
    const QString a = u"甲"_s, b = u"乙"_s, c = u"丙"_s, d = u"丁"_s, e = u"戊"_s;
    QTest::newRow("single choice of three") << 1 << QStringList{a, b, c, {}, {}} << u"ABC"_s;
    QTest::newRow("single choice, second empty") << 1 << QStringList{a, {}, c, d, {}} << u"ACD"_s;
    QTest::newRow("single choice of four") << 1 << QStringList{a, b, c, d, {}} << u"ABCD"_s;
    QTest::newRow("multiple choice of four") << 3 << QStringList{a, b, c, d, {}} << u"ABCD"_s;
    QTest::newRow("multiple choice of three") << 3 << QStringList{a, b, c, {}, {}} << u"ABC"_s;
    QTest::newRow("multiple choice, first empty") << 3 << QStringList{{}, b, c, d, e} << u"BCDE"_s;
    QTest::newRow("multiple choice of five") << 3 << QStringList{a, b, c, d, e} << u"ABCDE"_s;
}

void TestAnswering::emptyOptionsAreNotOffered()
{
    QFETCH(int, question);
    QFETCH(QStringList, options);
    QFETCH(QString, offered);
    const bool single = question == 1;
    const QString id = single ? u"10001"_s : u"20001"_s;
    // With two of each type, 10001 is expected as question 1 and 20001 as question 3.
    BankContent bank = deskBank(false, {20, 10, 10, 10}, {2, 2, 2, 2});
    for (Question& q : bank.questions) {
        if (q.subjectid == id)
            std::copy(options.begin(), options.end(), q.select.begin());
    }
    m_desk = startDesk(m_folder->path(), *m_clock, bank);
    QVERIFY(m_desk);
    choosePaper(0);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QWidget* questions = shown(u"Frm_Basic"_s);
    // This check ensures that the question edited is the one at the slot being tested.
    QCOMPARE(m_desk->state().candidatePaper.slotLocator.value(question - 1), id.toInt());

    // The single-choice window has four option places and the multiple-choice window five.
    const int places = single ? 4 : 5;
    const QString name = single ? u"OptA_%1"_s : u"ChkA_%1"_s;
    const auto button = [&](int k) { return child<QAbstractButton>(questions, name.arg(k)); };
    const auto shownPlaces = [&] {
        QString letters;
        for (int k = 0; k < places; ++k) {
            if (button(k)->isVisible())
                letters += QChar(u'A' + k);
        }
        return letters;
    };
    // Question n is reached by n - 1 presses of Next.
    for (int n = 1; n < question; ++n)
        next(questions);
    QCOMPARE(shownPlaces(), offered);
    // Each option keeps its own letter: an empty one moves none of those after it.
    for (int k = 0; k < places; ++k)
        QCOMPARE(button(k)->text(), optionCaption(k, options[k]));
    // The next question of the type offers all of its options again, and coming back
    // hides the empty ones again.
    next(questions);
    QCOMPARE(layoutOf(questions), single ? u"single"_s : u"multiple"_s);
    // The next question of the same type shows every place again: ABCD for single choice, ABCDE
    // for multiple.
    QCOMPARE(shownPlaces(), u"ABCDE"_s.left(places));
    previous(questions);
    QCOMPARE(shownPlaces(), offered);
    // Reached across a change of type too.
    if (!single) {
        // From question 3, back to single-choice question 2 and forward again, so the empty
        // options are hidden again after a change of type.
        previous(questions);
        next(questions);
        QCOMPARE(shownPlaces(), offered);
    }
}

void TestAnswering::examModeNeverShowsTheKey()
{
    QWidget* questions = enterQuestions(true, {2, 1, 1, 1});
    QVERIFY(questions);
    click(questions, u"OptA_0"_s);
    click(questions, u"CmdOver"_s);
    QWidget* sheet = shown(u"Frm_Answer"_s);
    QVERIFY(!child<QCheckBox>(sheet, u"ChkAnswer"_s)->isVisible());
    QVERIFY(child<QLabel>(sheet, u"LblResult"_s)->text().isEmpty());
    // In exam mode every row has the same length, 2 + 3 + 3 + 2 + 1 + 4 + 14 = 29 characters, with
    // no key added.
    auto* list = child<QListWidget>(sheet, u"LstDisp"_s);
    // Mark, number, a blank, the four-blank mark and the 14-column answer: no key.
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->text().size(), 2 + 3 + 3 + 2 + 1 + 4 + 14);
    // Opening a question from the sheet in exam mode does not show the key either.
    doubleClickRow(list, 0);
    QVERIFY(!child<QLabel>(questions, u"LblKey"_s)->isVisible());
}

void TestAnswering::enterOnTheSheetOpensTheSelectedRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("downs");    // Down presses after Home; -1: no key moves the selection
    QTest::addColumn<int>("question"); // 0: the sheet stays
    QTest::newRow("Return on the first row") << int(Qt::Key_Return) << 0 << 1;
    QTest::newRow("Return after moving down") << int(Qt::Key_Return) << 6 << 7;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 3 << 4;
    QTest::newRow("nothing selected") << int(Qt::Key_Return) << -1 << 0;
}

void TestAnswering::enterOnTheSheetOpensTheSelectedRow()
{
    QFETCH(int, key);
    QFETCH(int, downs);
    QFETCH(int, question);
    QWidget* questions = enterQuestions(false, {2, 2, 2, 2});
    QVERIFY(questions);
    click(questions, u"CmdOver"_s);
    auto* list = child<QListWidget>(shown(u"Frm_Answer"_s), u"LstDisp"_s);
    list->setFocus();
    // Home selects the first row, and each Down moves one row, so `downs` presses select row
    // `downs` and open question `downs` + 1.
    if (downs >= 0) {
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        // The selection is checked before the key so a failure shows which step went wrong.
        QCOMPARE(list->selectedItems(), QList{list->item(downs)});
    }
    QTest::keyClick(list, static_cast<Qt::Key>(key));
    // With nothing selected, the key leaves the sheet shown.
    if (question == 0) {
        QCOMPARE(shownWindows(), QStringList{u"Frm_Answer"_s});
        return;
    }
    QCOMPARE(shownWindows(), QStringList{u"Frm_Basic"_s});
    QCOMPARE(m_desk->state().currentQuestion, question);
    QVERIFY(subjectOf(questions).startsWith(u"第%1题："_s.arg(question)));
}

void TestAnswering::fillInBoxStandsOnItsLabel()
{
    QWidget* questions = enterQuestions(false, {1, 0, 0, 1});
    QVERIFY(questions);
    next(questions);
    QCOMPARE(layoutOf(questions), u"fillin"_s);
    // The window must be shown and laid out before geometry and grabs mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(questions));
    auto* hint = child<QLabel>(questions, u"LblHint"_s);
    // The box's rectangle is shifted by the label's position, so both rectangles are compared in
    // the label's coordinates.
    const QRect box = child<QLineEdit>(questions, u"TCtext"_s)->geometry().translated(-hint->pos());
    // The box must lie wholly within the label.
    QCOMPARE(box.intersected(hint->rect()), box);
    // The label's own text, "请输入填空项：", inside its border.
    const QImage image = hint->grab().toImage();
    // Two pixels are trimmed on each side so that the label's border is not taken for text.
    const QRect inside = hint->rect().adjusted(2, 2, -2, -2);
    const auto [top, bottom] = inkRows(image, inside);
    // A top of -1 would mean no text was found in the label.
    QVERIFY(top >= 0);
    QVERIFY2(
        box.top() <= top && bottom <= box.bottom(),
        qPrintable(
            u"label text on rows %1-%2, box on %3-%4"_s.arg(top).arg(bottom).arg(box.top()).arg(
                box.bottom())));
    // The box stands beside the text, not over it.
    const auto runs = inkRuns(image, inside, 0);
    // Gap 0 makes every inked column its own run; the last run ends at the text's rightmost
    // column, which must lie left of the box.
    QVERIFY(runs.last().second < box.left());
}

void TestAnswering::sheetColumnsLineUpUnderTheirHeader()
{
    // A paper of three columns of rows: one single-choice question, then fill-ins,
    // whose texts the rows show as typed.
    DeskState state;
    PaperSettings& s = state.paperSettings;
    // One single-choice question and 54 fill-ins give 55 slots, and each per-slot list is sized to
    // 55 so that every slot has an entry.
    s.SCNo = 1;
    s.STNo = 54;
    s.SCfs = s.SMfs = s.SJfs = s.STfs = 2;
    const qsizetype slots = 55;
    CandidatePaper& paper = state.candidatePaper;
    paper.slotLocator.fill(0, slots);
    paper.slotMark.fill(u"   "_s, slots);
    paper.slotAnswer.fill(0, slots);
    paper.slotText.resize(slots);
    paper.slotOptionOrder.resize(slots);
    paper.slotKey.fill(u"A"_s, slots);
    const QString longKey = u"输出设备"_s;
    const auto answer = [&](int slot, const QString& text, const QString& key) {
        paper.slotText[slot] = text;
        paper.slotKey[slot] = key;
    };
    // Each slot gets a given text and a key; rows 1, 2, 3 and 5 share the key W, so their key
    // columns must line up.
    answer(1, u"W"_s, u"W"_s);    // right
    answer(2, u"W"_s, u"Q"_s);    // wrong
    answer(3, QString(), u"W"_s); // not answered
    answer(4, QString(), longKey);
    answer(5, u"Q"_s, u"W"_s);  // wrong
    answer(26, u"W"_s, u"W"_s); // right, in the second column of rows

    // The sheet is built straight from this state, with a manual clock, without starting the desk.
    ManualClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    AttemptClock attemptClock(state, clock);
    const Attempt attempt(state, attemptClock, clock);
    Frm_Answer sheet(attempt, attemptClock);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* list = child<QListWidget>(&sheet, u"LstDisp"_s);
    auto* title = child<QLabel>(&sheet, u"LblTitle"_s);
    // No row is selected, so the grab shows no highlight that could count as ink.
    QVERIFY(list->selectedItems().isEmpty());

    // One grab of the list's viewport serves every row; visualItemRect picks out each row in it.
    const QImage rows = list->viewport()->grab().toImage();
    // Runs of ink of a row, in the sheet's x: the last is the key, the one before the
    // given answer.
    const auto runsOf = [&](int slot) {
        // A gap of 4 keeps the glyphs of one word in one run, and run positions are mapped into
        // the sheet so they compare with the header.
        const QRect item = list->visualItemRect(list->item(slot));
        QList<int> lefts;
        for (const auto& run : inkRuns(rows, item, 4))
            lefts << list->viewport()->mapTo(&sheet, QPoint(run.first, 0)).x();
        return lefts;
    };
    const QList<int> right = runsOf(1), wrong = runsOf(2), blank = runsOf(3), wrongToo = runsOf(5);
    // An answered row has at least a number, an answer and a key; the unanswered row needs only
    // two runs.
    QVERIFY(right.size() >= 3 && wrong.size() >= 3 && blank.size() >= 2);
    // The answer is the second-to-last run, so W given in row 1 and W given in row 2 must start at
    // the same x.
    QCOMPARE(right.at(right.size() - 2), wrong.at(wrong.size() - 2)); // W under W
    QCOMPARE(right.last(), blank.last());                             // keys W, W, W
    QCOMPARE(right.last(), wrongToo.last());

    // The longest key shows whole: its ink as wide as the font draws it.
    const QRect item = list->visualItemRect(list->item(4));
    // The last run of row 4 is the long key, and its ink width must match the font's tight width
    // within 2 pixels, so no part of it is cut off.
    const auto keyRun = inkRuns(rows, item, 4).last();
    const int keyInk = QFontMetricsF(list->font()).tightBoundingRect(longKey).width();
    QVERIFY2(
        qAbs(keyRun.second - keyRun.first + 1 - keyInk) <= 2,
        qPrintable(u"key ink %1 px wide, the font draws %2"_s.arg(keyRun.second - keyRun.first + 1)
                       .arg(keyInk)));

    // The header: clear of the list's frame, and 选择 and 答案 of each block over the
    // answers and keys of its column of rows.
    const QImage header = title->grab().toImage();
    // The header's lowest text row, mapped into the sheet, must lie above the list's top edge.
    const auto [top, bottom] = inkRows(header, header.rect());
    QVERIFY(top >= 0);
    QVERIFY(title->mapTo(&sheet, QPoint(0, bottom)).y() < list->mapTo(&sheet, QPoint(0, 0)).y());
    QList<int> words;
    // A wider gap of 6 keeps each header word in one run; the indices below take four words to a
    // block of columns.
    for (const auto& run : inkRuns(header, header.rect(), 6))
        words << title->mapTo(&sheet, QPoint(run.first, 0)).x();
    QVERIFY2(words.size() >= 8, qPrintable(QString::number(words.size())));
    const QList<int> second = runsOf(26);
    // Within 3 pixels counts as lined up.
    const auto near = [](int a, int b) { return qAbs(a - b) <= 3; };
    // Word 2 must sit over the first column's answers, word 3 over its keys, and word 7 over the
    // keys of the second column of rows.
    QVERIFY2(
        near(words[2], right.at(right.size() - 2)),
        qPrintable(u"选择 at %1, answers at %2"_s.arg(words[2]).arg(right.at(right.size() - 2))));
    QVERIFY2(near(words[3], right.last()),
             qPrintable(u"答案 at %1, keys at %2"_s.arg(words[3]).arg(right.last())));
    QVERIFY2(near(words[7], second.last()),
             qPrintable(u"second 答案 at %1, keys at %2"_s.arg(words[7]).arg(second.last())));
}

void TestAnswering::optionsStandInTheCandidatesOrder()
{
    BankContent bank = deskBank(false, {20, 10, 10, 10}, {2, 2, 2, 2});
    bank.settings.XxLx = true;
    bank.settings.KeyDisp = true;
    // Paper 1's first multiple-choice question offers four options, not five.
    const auto question = [&bank](const QString& id) -> Question& {
        // Returns a reference into the bank, so the edit below changes the bank that is written.
        return *std::find_if(bank.questions.begin(), bank.questions.end(),
                             [&id](const Question& q) { return q.subjectid == id; });
    };
    // Clearing the fifth option of question 20001 leaves it with four.
    question(u"20001"_s).select[4].clear();
    m_desk = startDesk(m_folder->path(), *m_clock, bank);
    QVERIFY(m_desk);
    choosePaper(0);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QWidget* questions = shown(u"Frm_Basic"_s);
    const CandidatePaper& paper = m_desk->state().candidatePaper;
    // 20001 must sit at slot 2, question 3, for the checks on the multiple-choice window.
    QCOMPARE(paper.slotLocator.value(2), 20001);
    // Each slot's order is a string of letters; place k shows the bank option named by the letter
    // at k.
    const QString single = paper.slotOptionOrder[0];
    const QString multiple = paper.slotOptionOrder[2];
    QCOMPARE(single.size(), 4);
    QCOMPARE(multiple.size(), 5);
    // The cleared option keeps the last place in the order.
    QCOMPARE(multiple[4], u'E'); // the empty option stays last
    // A letter maps to the bank's option index: 'C' gives 2.
    const auto bankOption = [](const QString& order, int place) {
        return std::size_t(order[place].unicode() - u'A');
    };

    // Each place shows the option its order names; a click there stores that option.
    const Question& first = question(QString::number(paper.slotLocator[0]));
    // Each radio button shows its own place letter with the text of the bank option that the order
    // names for that place.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(child<QRadioButton>(questions, u"OptA_%1"_s.arg(k))->text(),
                 optionCaption(k, first.select[bankOption(single, k)]));
    QVERIFY(
        child<QLabel>(questions, u"LblKey"_s)->text().endsWith(shownKey(single, first.SubjectKey)));
    // The answer is stored by the bank option, not the place. If the order starts with C, a click
    // on place 0 stores bit 2, value 4.
    click(questions, u"OptA_0"_s);
    next(questions);
    next(questions);
    const Question& third = question(u"20001"_s);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(child<QCheckBox>(questions, u"ChkA_%1"_s.arg(k))->text(),
                 optionCaption(k, third.select[bankOption(multiple, k)]));
    QCOMPARE(child<QCheckBox>(questions, u"ChkA_4"_s)->text(), optionCaption(4, QString()));
    click(questions, u"ChkA_1"_s);
    click(questions, u"ChkA_3"_s);
    next(questions);
    // Moving on stores the answers checked below.
    QCOMPARE(paper.slotAnswer[0], std::uint8_t(1 << bankOption(single, 0)));
    QCOMPARE(paper.slotAnswer[2],
             std::uint8_t((1 << bankOption(multiple, 1)) | (1 << bankOption(multiple, 3))));

    // The sheet lists the candidate's own letters, its keys in the same letters.
    click(questions, u"CmdOver"_s);
    auto* list = child<QListWidget>(shown(u"Frm_Answer"_s), u"LstDisp"_s);
    // After the number, the verdict (√ or x), the answer given and the key.
    const auto givenAndKey = [list](int row, const QString& number) {
        // The text after the number holds the verdict, the answer and the key; the verdict signs
        // are removed and the spaces collapsed, leaving "answer key".
        QString text = list->item(row)->text();
        text = text.mid(text.indexOf(number) + number.size());
        return text.remove(u'√').remove(u'x').simplified();
    };
    // The sheet shows the places clicked, A, and BD, not the bank letters, with each key given in
    // the same place letters.
    QCOMPARE(givenAndKey(0, u"01"_s), u"A "_s + shownKey(single, first.SubjectKey));
    QCOMPARE(givenAndKey(2, u"03"_s), u"BD "_s + shownKey(multiple, third.SubjectKey));
    // And back on the question, the same places are ticked.
    doubleClickRow(list, 2);
    // Going back from the sheet ticks the same places, 1 and 3, and leaves the others clear.
    QVERIFY(checked(questions, u"ChkA_1"_s) && checked(questions, u"ChkA_3"_s));
    QVERIFY(!checked(questions, u"ChkA_0"_s) && !checked(questions, u"ChkA_2"_s));
}

QTEST_MAIN(TestAnswering)
#include "tst_answering.moc"
