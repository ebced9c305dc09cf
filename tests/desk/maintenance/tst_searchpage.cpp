/*
 * Qt Test suite for SearchPage. It drives the page through named child widgets and checks several
 * behaviours: the captions and layout, that prepare(tab) puts every option back to its default,
 * that CmdReplace1 reveals the replace controls, and that the replace buttons follow
 * setReplaceAllowed. It also checks that the find, replace, replace-all and cancel signals carry
 * the current GridSearchOptions, the scope index and the replacement text. Message boxes are
 * recorded rather than shown: tests queue answers with MessageBox::queueAnswer and read what
 * appeared with MessageBox::shown(). init() empties that record before each test.
 */
#include "desk/maintenance/SearchPage.h"
#include "tests/support/Windows.h"
#include "ui/EnterPressesButtons.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::test;

using Direction = GridSearchOptions::Direction;

namespace {

// Controls that stay hidden until CmdReplace1 is pressed. CmdReplace1 is left out because its
// visibility runs the other way: it is shown first and hidden once pressed.
const QStringList kReplaceControls = {u"CmdReplace2"_s, u"CmdReplace3"_s, u"LblQuery2"_s,
                                      u"TxtReplace"_s};

// Returns the CboQuery entry texts in order, or an empty list when the combo box is missing, so a
// comparison fails instead of crashing.
QStringList directionEntries(QWidget* page)
{
    QStringList entries;
    if (auto* box = child<QComboBox>(page, u"CboQuery"_s))
        for (int k = 0; k < box->count(); ++k)
            entries << box->itemText(k);
    return entries;
}

// Uses isVisibleTo(page) so the check also works on a page that was never shown. It returns false
// for a missing control.
bool shownOn(QWidget* page, const QString& name)
{
    auto* widget = child<QWidget>(page, name);
    return widget && widget->isVisibleTo(page);
}

// Collects the names of the checked scope buttons OptS_0 to OptS_3 and skips any that are missing.
// A result with exactly one name means exactly one scope is selected.
QStringList checkedScopes(QWidget* page)
{
    QStringList names;
    for (int k = 0; k < 4; ++k) {
        const QString name = u"OptS_"_s + QString::number(k);
        if (auto* option = child<QRadioButton>(page, name); option && option->isChecked())
            names << name;
    }
    return names;
}

// Moves every option away from its default, as a maintainer might leave the page.
void disturb(SearchPage& page)
{
    child<QComboBox>(&page, u"CboQuery"_s)->setCurrentIndex(2);
    child<QCheckBox>(&page, u"ChkQuery1"_s)->setChecked(true);
    child<QCheckBox>(&page, u"CheckQuery2"_s)->setChecked(false);
    child<QRadioButton>(&page, u"OptS_2"_s)->setChecked(true);
    // Also reveals the replace controls, so prepare() has to hide them again for
    // prepareRestoresTheDefaults to pass.
    click(&page, u"CmdReplace1"_s);
}

// Builds an expected GridSearchOptions; any field not set here keeps its default.
GridSearchOptions options(const QString& text, Direction direction, bool wholeWord, bool matchCase)
{
    GridSearchOptions o;
    o.text = text;
    o.direction = direction;
    o.wholeWord = wholeWord;
    o.matchCase = matchCase;
    return o;
}

} // namespace

class TestSearchPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void controls();
    void prepareRestoresTheDefaults_data();
    void prepareRestoresTheDefaults();
    void replaceControlsRevealed();
    void replaceNeedsRecordRights();
    void findCarriesTheOptions_data();
    void findCarriesTheOptions();
    void replaceCarriesTheReplacement();
    void emptySearchTextIsNotReplaced();
    void enterInTheSearchBoxMovesToFind();
    void messages();
};

void TestSearchPage::initTestCase()
{
    // The application name becomes the message title that messages() expects.
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
    // As the desk does at start: Enter presses whichever button has the focus.
    letEnterPressFocusedButtons(*qApp);
}

void TestSearchPage::init()
{
    // Each test counts only the message boxes it caused itself.
    MessageBox::clearShown();
}

void TestSearchPage::controls()
{
    SearchPage page;
    QCOMPARE(page.objectName(), u"Pic2"_s);
    const QList<std::pair<QString, QString>> captions = {
        {u"LblQuery1"_s, u"查找内容："_s},   {u"LblQuery2"_s, u"替换值："_s},
        {u"LblQuery3"_s, u"方向"_s},         {u"OptS_0"_s, u"单选题"_s},
        {u"OptS_1"_s, u"多选题"_s},          {u"OptS_2"_s, u"判断题"_s},
        {u"OptS_3"_s, u"填空题"_s},          {u"ChkQuery1"_s, u"全字匹配"_s},
        {u"CheckQuery2"_s, u"区分大小写"_s}, {u"CmdFind"_s, u"查找下一个(&N)"_s},
        {u"CmdBack"_s, u"取消"_s},           {u"CmdReplace1"_s, u"替换(&R)..."_s},
        {u"CmdReplace2"_s, u"替换(&R)"_s},   {u"CmdReplace3"_s, u"全部替换(&A)"_s},
    };
    for (const auto& [name, caption] : captions) {
        QString shown;
        if (auto* label = child<QLabel>(&page, name))
            shown = label->text();
        else if (auto* button = child<QAbstractButton>(&page, name))
            shown = button->text();
        QCOMPARE(shown, caption);
    }
    auto* frame = child<QWidget>(&page, u"FrmQuery"_s);
    QVERIFY(frame);
    QCOMPARE(frame->property("title").toString(), u"搜索范围"_s);
    // Each scope button must be a child of FrmQuery and lie wholly inside the frame's rectangle.
    for (int k = 0; k < 4; ++k) {
        auto* scope = child<QRadioButton>(&page, u"OptS_"_s + QString::number(k));
        QCOMPARE(scope->parentWidget(), frame);
        QVERIFY2(frame->rect().contains(scope->geometry()), qPrintable(scope->objectName()));
    }
    QVERIFY(child<QLineEdit>(&page, u"TxtQuery"_s));
    QVERIFY(child<QLineEdit>(&page, u"TxtReplace"_s));

    // The page keeps its designed size in twips (6000 x 2600 at 15 to the pixel), and
    // every control lies inside it.
    QCOMPARE(page.size(), QSize(400, 173));
    // Only direct children are checked here; the scope buttons inside FrmQuery were checked
    // against the frame above.
    for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(page.rect().contains(widget->geometry()), qPrintable(widget->objectName()));
}

void TestSearchPage::prepareRestoresTheDefaults_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("scope");
    // Each row pairs the tab passed to prepare() with the scope button that must then be the only
    // one checked.
    QTest::newRow("single-choice tab") << 0 << u"OptS_0"_s;
    QTest::newRow("multiple-choice tab") << 1 << u"OptS_1"_s;
    QTest::newRow("true/false tab") << 2 << u"OptS_2"_s;
    QTest::newRow("fill-in tab") << 3 << u"OptS_3"_s;
}

void TestSearchPage::prepareRestoresTheDefaults()
{
    QFETCH(int, tab);
    QFETCH(QString, scope);

    SearchPage page;
    // Three rounds of disturbing and preparing show that the reset does not depend on how often
    // the page has been opened before.
    for (int opening = 0; opening < 3; ++opening) {
        disturb(page);
        page.prepare(tab);
    }
    QCOMPARE(directionEntries(&page), (QStringList{u"所有"_s, u"向下"_s, u"向上"_s}));
    QCOMPARE(child<QComboBox>(&page, u"CboQuery"_s)->currentText(), u"所有"_s);
    QCOMPARE(checkedScopes(&page), QStringList{scope});
    QCOMPARE(page.scopeTab(), tab);
    QVERIFY(!child<QCheckBox>(&page, u"ChkQuery1"_s)->isChecked());
    QVERIFY(child<QCheckBox>(&page, u"CheckQuery2"_s)->isChecked());
    // The page's defaults must equal a default-constructed GridSearchOptions, so changing a
    // default on either side breaks this check.
    QCOMPARE(page.options(), GridSearchOptions{});
    QVERIFY(shownOn(&page, u"CmdReplace1"_s));
    for (const QString& name : kReplaceControls)
        QVERIFY2(!shownOn(&page, name), qPrintable(name));
}

void TestSearchPage::replaceControlsRevealed()
{
    SearchPage page;
    page.show();
    for (const QString& name : kReplaceControls)
        QVERIFY2(!shownOn(&page, name), qPrintable(name));
    click(&page, u"CmdReplace1"_s);
    QVERIFY(!shownOn(&page, u"CmdReplace1"_s));
    for (const QString& name : kReplaceControls)
        QVERIFY2(shownOn(&page, name), qPrintable(name));
}

void TestSearchPage::replaceNeedsRecordRights()
{
    const QStringList buttons = {u"CmdReplace1"_s, u"CmdReplace2"_s, u"CmdReplace3"_s};
    SearchPage page;
    // Without record rights all three replace buttons are disabled, while CmdFind stays enabled.
    page.setReplaceAllowed(false);
    for (const QString& name : buttons)
        QVERIFY2(!child<QPushButton>(&page, name)->isEnabled(), qPrintable(name));
    QVERIFY(child<QPushButton>(&page, u"CmdFind"_s)->isEnabled());

    page.setReplaceAllowed(true);
    for (const QString& name : buttons)
        QVERIFY2(child<QPushButton>(&page, name)->isEnabled(), qPrintable(name));
}

void TestSearchPage::findCarriesTheOptions_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("directionEntry");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<GridSearchOptions>("expected");
    QTest::addColumn<int>("scope");

    // Columns are: the tab for prepare(), the typed text, the direction index, the controls
    // clicked in order, the expected options and the expected scope argument. In the first row,
    // tab 1 with no clicks gives scope 1, and CheckQuery2 starting checked gives matchCase true.
    QTest::newRow("defaults") << 1 << u"abc"_s << 0 << QStringList{}
                              << options(u"abc"_s, Direction::All, false, true) << 1;
    QTest::newRow("down, whole word, scope changed")
        << 0 << u"计算机"_s << 1 << QStringList{u"ChkQuery1"_s, u"OptS_2"_s}
        << options(u"计算机"_s, Direction::Down, true, true) << 2;
    // Clicking the checked CheckQuery2 clears it, so matchCase becomes false; clicking OptS_0
    // moves the scope from tab 2's default to 0.
    QTest::newRow("up, capitals not told apart")
        << 2 << u"ABC"_s << 2 << QStringList{u"CheckQuery2"_s, u"OptS_0"_s}
        << options(u"ABC"_s, Direction::Up, false, false) << 0;
    QTest::newRow("fill-in scope") << 0 << u"IP"_s << 0 << QStringList{u"OptS_3"_s}
                                   << options(u"IP"_s, Direction::All, false, true) << 3;
    // Find still emits with empty text and shows no message, unlike replace in
    // emptySearchTextIsNotReplaced.
    QTest::newRow("empty search text")
        << 0 << QString() << 0 << QStringList{} << options({}, Direction::All, false, true) << 0;
}

void TestSearchPage::findCarriesTheOptions()
{
    QFETCH(int, tab);
    QFETCH(QString, text);
    QFETCH(int, directionEntry);
    QFETCH(QStringList, clicks);
    QFETCH(GridSearchOptions, expected);
    QFETCH(int, scope);

    SearchPage page;
    page.show();
    page.prepare(tab);
    type(&page, u"TxtQuery"_s, text);
    child<QComboBox>(&page, u"CboQuery"_s)->setCurrentIndex(directionEntry);
    for (const QString& name : clicks)
        click(&page, name);

    // The spy is attached after setup so that only CmdFind's emission is counted. Argument 0 is
    // the options and argument 1 is the scope index.
    QSignalSpy found(&page, &SearchPage::findRequested);
    click(&page, u"CmdFind"_s);
    QCOMPARE(found.count(), 1);
    QCOMPARE(found[0][0].value<GridSearchOptions>(), expected);
    QCOMPARE(found[0][1].toInt(), scope);
    QCOMPARE(MessageBox::shown().size(), 0);
}

void TestSearchPage::replaceCarriesTheReplacement()
{
    SearchPage page;
    page.show();
    page.prepare(1);
    type(&page, u"TxtQuery"_s, u"网络"_s);
    click(&page, u"CmdReplace1"_s);
    type(&page, u"TxtReplace"_s, u"互联网"_s);
    // Ticking ChkQuery1 is why wholeWord is true in the expected options below.
    click(&page, u"ChkQuery1"_s);

    QSignalSpy one(&page, &SearchPage::replaceRequested);
    QSignalSpy all(&page, &SearchPage::replaceAllRequested);
    QSignalSpy back(&page, &SearchPage::cancelRequested);
    const GridSearchOptions expected = options(u"网络"_s, Direction::All, true, true);

    // replaceRequested carries the options, the scope (1, taken from prepare(1) because no scope
    // was clicked) and the replacement text.
    click(&page, u"CmdReplace2"_s);
    QCOMPARE(one.count(), 1);
    QCOMPARE(one[0][0].value<GridSearchOptions>(), expected);
    QCOMPARE(one[0][1].toInt(), 1);
    QCOMPARE(one[0][2].toString(), u"互联网"_s);
    QCOMPARE(all.count(), 0);

    click(&page, u"CmdReplace3"_s);
    QCOMPARE(all.count(), 1);
    QCOMPARE(all[0][0].value<GridSearchOptions>(), expected);
    QCOMPARE(all[0][1].toInt(), 1);
    QCOMPARE(all[0][2].toString(), u"互联网"_s);
    // Replace-all must not emit replaceRequested as well.
    QCOMPARE(one.count(), 1);

    QCOMPARE(back.count(), 0);
    click(&page, u"CmdBack"_s);
    QCOMPARE(back.count(), 1);
}

void TestSearchPage::emptySearchTextIsNotReplaced()
{
    SearchPage page;
    page.show();
    click(&page, u"CmdReplace1"_s);
    type(&page, u"TxtReplace"_s, u"x"_s);
    QSignalSpy one(&page, &SearchPage::replaceRequested);
    QSignalSpy all(&page, &SearchPage::replaceAllRequested);

    // One Ok answer is queued for each of the two warnings, one from each replace button.
    MessageBox::queueAnswer(QMessageBox::Ok);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(&page, u"CmdReplace2"_s);
    click(&page, u"CmdReplace3"_s);
    QCOMPARE(one.count(), 0);
    QCOMPARE(all.count(), 0);
    const QList<ShownMessage> shown = MessageBox::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, u"请先输入查找内容，空的查找内容无法替换！"_s);
    QCOMPARE(shown[0].icon, QMessageBox::Warning);
    // After the warning the focus is back in TxtQuery, ready for the missing search text.
    QCOMPARE(page.focusWidget(), child<QWidget>(&page, u"TxtQuery"_s));
}

void TestSearchPage::enterInTheSearchBoxMovesToFind()
{
    SearchPage page;
    page.show();
    // Keyboard focus only arrives in an active window; QTRY_COMPARE then waits for prepare(0) to
    // put the focus on TxtQuery.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.prepare(0);
    auto* query = child<QLineEdit>(&page, u"TxtQuery"_s);
    QTRY_COMPARE(QApplication::focusWidget(), query);

    QSignalSpy found(&page, &SearchPage::findRequested);
    QTest::keyClicks(query, u"abc"_s);
    // Return in the search box only moves the focus to CmdFind. The second Return, once the focus
    // is on the button, is what emits the signal.
    QTest::keyClick(query, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&page, u"CmdFind"_s));
    QCOMPARE(found.count(), 0);
    // On the button, Enter presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(found.count(), 1);
    QCOMPARE(found[0][0].value<GridSearchOptions>().text, u"abc"_s);
}

void TestSearchPage::messages()
{
    SearchPage page;
    page.show();
    auto* find = child<QWidget>(&page, u"CmdFind"_s);
    auto* query = child<QWidget>(&page, u"TxtQuery"_s);

    // Four answers are queued, one for each report below.
    for (int k = 0; k < 4; ++k)
        MessageBox::queueAnswer(QMessageBox::Ok);
    find->setFocus();
    page.reportNotFound();
    QCOMPARE(page.focusWidget(), query);
    find->setFocus();
    // reportReplaced(0) shows the same not-found box as reportNotFound (shown[0] and shown[1]) and
    // also returns the focus to TxtQuery.
    page.reportReplaced(0);
    QCOMPARE(page.focusWidget(), query);
    // A non-zero count gives an information box that states the count, here 7.
    page.reportReplaced(7);
    page.reportNotStored({3, 2}, 0);

    const QList<ShownMessage> shown = MessageBox::shown();
    QCOMPARE(shown.size(), 4);
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(shown[k].text, u"没找到相关内容！"_s);
        QCOMPARE(shown[k].title, u"korvane"_s);
        QCOMPARE(shown[k].icon, QMessageBox::NoIcon);
        QCOMPARE(shown[k].buttons, QMessageBox::Ok);
    }
    QCOMPARE(shown[2].text, u"全部替换完毕，共替换 7 处。"_s);
    QCOMPARE(shown[2].title, u"korvane"_s);
    QCOMPARE(shown[2].icon, QMessageBox::Information);
    // The wording is taken from notStoredText for the same arguments, so only the icon is fixed by
    // this test.
    QCOMPARE(shown[3].text, notStoredText({3, 2}, 0));
    QCOMPARE(shown[3].icon, QMessageBox::Critical);
}

QTEST_MAIN(TestSearchPage)
#include "tst_searchpage.moc"
