// Every window of the suite, shown on the screen and at the display scaling this run is
// given (KORV_SCREEN names the screen's pixels, QT_SCALE_FACTOR the scaling): each must
// lie inside the free area of the screen with every control whole and its text readable.
// With KORV_SCREENSHOTS set to a folder, every window checked is saved there as seen.
#include "desk/desk.h"
#include "desk/maintenance/UserNameCombo.h"
#include "init/SettingsTool.h"
#include "store/PasswordHash.h"
#include "tally/Form1.h"
#include "tally/LabMonitor.h"
#include "tally/MonitorWindow.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Windows.h"
#include "ui/FileDialog.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::desk;
using namespace korv::tally;
using namespace korv::init;
using namespace korv::bank;
using namespace korv::test;

namespace {

// Formats a rectangle for failure messages as "x,y wxh": a 300x200 rectangle at (10,20) reads
// "10,20 300x200".
QString text(const QRect& rect)
{
    return u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Gives a caption as it is drawn. "&&" is parked as \x01 so that removing the single '&' markers
// leaves it alone, then restored as one '&': "Save && &Quit" becomes "Save \x01 &Quit", then "Save
// \x01 Quit", then "Save & Quit".
QString withoutMnemonic(QString text)
{
    return text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
}

// Widgets whose clipping the check reports: buttons, line edits, combo boxes, spin boxes, item
// views, tab bars, and labels only when they hold text.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           (qobject_cast<const QLabel*>(widget) &&
            !static_cast<const QLabel*>(widget)->text().isEmpty());
}

// Why `widget` is not whole on the screen, or nothing when it is: it must lie inside
// each of its parents up to its window, and a push button's caption inside it.
QString clipping(const QWidget* widget, const QRect& screenArea)
{
    // The parent walk below stops at this window, whose own placement is checked against the
    // screen instead.
    const QWidget* window = widget->window();
    // `rect` starts in the widget's own coordinates and is moved into each parent's coordinates in
    // turn, so every level compares like with like.
    QRect rect(QPoint(0, 0), widget->size());
    for (const QWidget* inner = widget; inner != window; inner = inner->parentWidget()) {
        const QWidget* outer = inner->parentWidget();
        // Example: a 100x30 button at (250,10) in a 300x200 group gives 250,10 100x30, whose right
        // edge passes 300, so the message reads "outside <group> (250,10 100x30 in 0,0 300x200)".
        const QRect inOuter = rect.translated(inner->pos());
        if (!QRect(QPoint(0, 0), outer->size()).contains(inOuter))
            return u"outside %1 (%2 in %3)"_s.arg(outer->objectName(), text(inOuter),
                                                  text(QRect(QPoint(0, 0), outer->size())));
        rect = inOuter;
    }
    // The whole widget in screen coordinates must lie in the free area given by the caller.
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    if (!screenArea.contains(global))
        return u"off the screen at %1"_s.arg(text(global));
    // A push button's caption, measured without mnemonic markers, must be no wider than the whole
    // button; margins are not counted.
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        const int textWidth =
            button->fontMetrics().horizontalAdvance(withoutMnemonic(button->text()));
        if (textWidth > button->width())
            return u"caption %1 px wide in %2 px"_s.arg(textWidth).arg(button->width());
    } else if (qobject_cast<const QAbstractButton*>(widget)) {
        if (widget->sizeHint().width() > widget->width())
            return u"caption %1 px wide in %2 px"_s.arg(widget->sizeHint().width())
                .arg(widget->width());
    } else if (auto* box = qobject_cast<const QPlainTextEdit*>(widget);
               box && box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        if (box->verticalScrollBar()->maximum() > 0)
            return u"%1 lines of text hidden"_s.arg(box->verticalScrollBar()->maximum());
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // A wrapped label needs the height its text takes at its present width, and its width
        // never fails because wrapping fits it; an unwrapped label needs its size hint in both
        // directions.
        const int height =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        const int width = label->wordWrap() ? 0 : label->sizeHint().width();
        if (height > label->height() || width > label->width())
            return u"text %1x%2 px in %3x%4 px"_s.arg(width)
                .arg(height)
                .arg(label->width())
                .arg(label->height());
    }
    // Text under 9 pt fails as unreadable. A font sized in pixels reports a point size of -1, so
    // the `> 0` test leaves it out.
    if (widget->font().pointSizeF() > 0 && widget->font().pointSizeF() < 9)
        return u"text at %1 pt"_s.arg(widget->font().pointSizeF());
    // An empty string means the widget is whole; callers test with isEmpty.
    return {};
}

} // namespace

// Each slot opens the windows of one tool, drives them to the states worth seeing and passes every
// visible one through expectWhole under a name that also names its screenshot.
class TestEveryWindow : public DeskTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void examWindows();
    void maintenanceWindows();
    void settingsTool();
    void gradingTool();
    void boxes();

private:
    // Fails unless the visible window `name` and all its controls lie whole on the screen.
    void expectWhole(QWidget* window, const QString& name);
    // Starts the desk with a bank whose second list, 4, 2, 2 and 2, matches the questions per type
    // that examWindows steps through.
    void startExam();
    void signInMaintainer();
    // Returns null when the editor window is not shown.
    QAction* editorAction(const QString& name);
};

void TestEveryWindow::initTestCase()
{
    DeskTest::initTestCase();
    // Base set-up runs first; fitWindowsToScreen is then applied to the whole application before
    // any window opens.
    fitWindowsToScreen(*qApp);
    // The run checks the screen it was meant to, not the platform's default one.
    const QStringList size = qEnvironmentVariable("KORV_SCREEN").split(u'x');
    QVERIFY2(size.size() == 2, "KORV_SCREEN names the screen as <width>x<height>");
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Screen geometry is in logical pixels; times the scale it gives device pixels. At scale 1.5 a
    // 1366-pixel screen is 910 or 911 logical pixels wide, that is 1365 or 1366.5 device pixels,
    // both within 1.5 of 1366.
    const qreal scale = screen->devicePixelRatio();
    // Logical pixels are whole, so a scaled screen is off by less than one of them.
    QVERIFY(qAbs(screen->geometry().width() * scale - size[0].toInt()) < scale);
    QVERIFY(qAbs(screen->geometry().height() * scale - size[1].toInt()) < scale);
}

void TestEveryWindow::expectWhole(QWidget* window, const QString& name)
{
    // A null or hidden window fails here, with its name in the message.
    QVERIFY2(window && window->isVisible(), qPrintable(name));
    // Pending events are handled first so that layout and placement have settled before any
    // geometry is read.
    QCoreApplication::processEvents();
    const QRect available = window->screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, and the available geometry leaves out
    // the screen's panels.
    QVERIFY2(
        available.contains(window->frameGeometry()),
        qPrintable(u"%1 at %2 on %3"_s.arg(name, text(window->frameGeometry()), text(available))));
    QStringList faults;
    // Widgets hidden inside the window, those that are not controls, and direct children of an
    // item view are skipped, so the view alone answers for its area.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !isControl(widget) ||
            qobject_cast<const QAbstractItemView*>(widget->parentWidget()))
            continue;
        // Faults are gathered rather than failing at the first, so one run lists every clipped
        // control as "objectName (Class): reason".
        const QString fault = clipping(widget, available);
        if (!fault.isEmpty())
            faults << widget->objectName() + u" ("_s +
                          QString::fromLatin1(widget->metaObject()->className()) + u"): "_s + fault;
    }
    // The screenshot is saved before the final check, so a failing window is saved too; the name
    // becomes the file name, as in "Frm_Basic-single.png".
    const QString folder = qEnvironmentVariable("KORV_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + u".png"_s));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(name + u": "_s + faults.join(u"; "_s)));
}

void TestEveryWindow::startExam()
{
    m_desk = startDesk(m_folder->path(), *m_clock, deskBank(true, {20, 10, 10, 10}, {4, 2, 2, 2}));
    QVERIFY(m_desk);
}

void TestEveryWindow::examWindows()
{
    startExam();
    QWidget* start = shown(u"Frm_Start"_s);
    expectWhole(start, u"Frm_Start"_s);
    type(start, u"Text1"_s, u"2026001"_s);
    type(start, u"Text2"_s, u"张三"_s);
    // The Yes answer is queued before the click that raises the confirmation box.
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(start, u"CmdStart"_s);
    expectWhole(shown(u"Frm_Index"_s), u"Frm_Index"_s);
    choosePaper(0);
    expectWhole(shown(u"Frm_mima"_s), u"Frm_mima"_s);
    type(shown(u"Frm_mima"_s), u"Text1"_s, u"ks2026"_s);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    expectWhole(shown(u"Frm_Exam"_s), u"Frm_Exam"_s);
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);

    // A candidate without a mouse goes from the answer to 查看 with Tab alone.
    QWidget* questions = shown(u"Frm_Basic"_s);
    QVERIFY(questions);
    // Key clicks reach the focused control only once the window is active.
    questions->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(questions));
    QStringList path;
    // At most 12 Tabs, stopping once CmdOver has focus; the recorded path, such as "Text1 →
    // CmdNext → CmdOver", becomes the failure message.
    for (int k = 0; k < 12 && !path.contains(u"CmdOver"_s); ++k) {
        // Keys go to the focused widget, or to the window when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : questions,
                        Qt::Key_Tab);
        path << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : u"(none)"_s);
    }
    QVERIFY2(path.contains(u"CmdOver"_s), qPrintable(path.join(u" → "_s)));

    // Each type of question shows other controls; the paper holds 4, 2, 2 and 2.
    const QList<std::pair<int, QString>> firstOfType{
        {1, u"single"_s}, {5, u"multiple"_s}, {7, u"truefalse"_s}, {9, u"fillin"_s}};
    // `at` is the question shown, starting at 1. Reaching questions 1, 5, 7 and 9 takes 0, 4, 2
    // and 2 clicks of CmdNext, and the first question of each type is checked under its own name.
    int at = 1;
    for (const auto& [first, name] : firstOfType) {
        for (; at < first; ++at)
            click(questions, u"CmdNext"_s);
        expectWhole(questions, u"Frm_Basic-"_s + name);
    }
    click(questions, u"CmdOver"_s);
    expectWhole(shown(u"Frm_Answer"_s), u"Frm_Answer"_s);
}

void TestEveryWindow::signInMaintainer()
{
    BankContent bank = deskBank(true, {10, 5, 5, 5}, {4, 2, 2, 2});
    // A second user is added with a hash of the password typed below.
    bank.users.append({2, u"teacher"_s, hashPassword(u"Lehrer7"_s), u"管理员"_s});
    m_desk = startDesk(m_folder->path(), *m_clock, bank, DeskEntry::Maintenance);
    QVERIFY(m_desk);
    QWidget* access = shown(u"Frm_Access"_s);
    expectWhole(access, u"Frm_Access"_s);
    child<UserNameCombo>(access, u"CboName"_s)->choose(1);
    type(access, u"TxtPwd"_s, u"Lehrer7"_s);
    click(access, u"CmdEnter"_s);
}

QAction* TestEveryWindow::editorAction(const QString& name)
{
    QWidget* editor = shown(u"Frm_Edit"_s);
    return editor ? editor->findChild<QAction*>(name) : nullptr;
}

void TestEveryWindow::maintenanceWindows()
{
    signInMaintainer();
    expectWhole(shown(u"Frm_Edit"_s), u"Frm_Edit"_s);

    editorAction(u"MnuPaper"_s)->trigger();
    QWidget* paper = shown(u"Frm_Paper"_s);
    expectWhole(paper, u"Frm_Paper"_s);
    // Unfolded, the list of marks shows below.
    click(paper, u"CmdMarkDisp"_s);
    QCoreApplication::processEvents();
    expectWhole(paper, u"Frm_Paper-unfolded"_s);
    click(paper, u"CmdBack"_s);

    const QList<std::pair<QString, QString>> pages{{u"MnuPWDModify"_s, u"CmdUserCancel_3"_s},
                                                   {u"MnuAddUser"_s, QString()},
                                                   {u"MnuQuery"_s, u"CmdBack"_s}};
    // Each menu action opens Frm_Setting. It is left by the paired button, or by closing it when
    // there is none, and the loop waits until it has gone so the next round cannot find the old
    // window.
    for (const auto& [action, back] : pages) {
        editorAction(action)->trigger();
        QWidget* settings = shown(u"Frm_Setting"_s);
        expectWhole(settings, u"Frm_Setting-"_s + action);
        if (back.isEmpty())
            settings->close();
        else
            click(settings, back);
        QTRY_VERIFY(!shown(u"Frm_Setting"_s));
    }

    editorAction(u"MnuPrint"_s)->trigger();
    expectWhole(shown(u"Frm_Print"_s), u"Frm_Print"_s);
    // An empty file name is queued as the next file dialog's answer before CmdOK is clicked.
    FileDialog::queueAnswer(QString());
    click(shown(u"Frm_Print"_s), u"CmdOK"_s);
    QTRY_VERIFY(!shown(u"Frm_Print"_s));

    const QString file = QDir(m_folder->path()).filePath(u"新题.csv"_s);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The CSV has a header and two single-choice rows, one with answer b and one with no answer,
    // so the preview has both to show.
    csv.write(
        u"题型,题目,选项A,选项B,答案\n单选题,新的单选题,甲,乙,b\n单选题,没有答案的题,甲,乙,\n"_s
            .toUtf8());
    csv.close();
    FileDialog::queueAnswer(file);
    editorAction(u"MnuImport"_s)->trigger();
    QWidget* preview = nullptr;
    // The preview may appear only after events are handled, so the lookup is retried; the double
    // brackets mark the assignment as intended.
    QTRY_VERIFY((preview = shown(u"ImportPreview"_s)));
    expectWhole(preview, u"ImportPreview"_s);
    click(preview, u"CmdCancel"_s);
    QTRY_VERIFY(!shown(u"ImportPreview"_s));
}

void TestEveryWindow::settingsTool()
{
    const QString bankPath =
        writeBank(m_folder->path(), deskBank(true, {20, 10, 10, 10}, {4, 2, 2, 2}));
    SettingsTool tool(bankPath, suiteKey());
    QVERIFY(tool.start());
    // This window and the grading tool's are both named Form1; the prefixes keep their screenshot
    // names apart.
    expectWhole(shown(u"Form1"_s), u"korvinit-Form1"_s);
    shown(u"Form1"_s)->close();
}

void TestEveryWindow::gradingTool()
{
    const QString results = QDir(m_folder->path()).filePath(u"results"_s);
    QVERIFY(QDir().mkpath(results));
    {
        // The block destroys this window before the monitor window opens.
        tally::Form1 window(results, m_folder->path(), suiteKey());
        window.show();
        expectWhole(&window, u"korvtally-Form1"_s);
    }
    // The window owns the monitor it shows.
    auto* monitor = new LabMonitor(results, suiteKey(), *m_clock, LabLimits{});
    MonitorWindow window(monitor, *m_clock, m_folder->path());
    window.show();
    expectWhole(&window, u"korvtally-MonitorWindow"_s);
}

// The longest texts the boxes show, as the candidate and the teacher see them.
void TestEveryWindow::boxes()
{
    // Test mode is switched off so real modal boxes appear; it is switched back on at the end.
    MessageBox::setTestMode(false);
    InputBox::setTestMode(false);
    bool checked = false;
    const auto checkThenClose = [&](const QString& name) {
        // The zero-delay timer fires inside the box's own event loop, checks the active modal
        // widget and closes it, which lets the blocking call return. `checked` proves that the
        // timer ran.
        QTimer::singleShot(0, this, [&, name] {
            QWidget* box = QApplication::activeModalWidget();
            expectWhole(box, name);
            checked = true;
            if (box)
                box->close();
        });
    };
    checkThenClose(u"MessageBox"_s);
    MessageBox::warning(
        nullptr, u"成绩汇总已经完成，请打开当前目录下的\r'成绩汇总.XLS'的文件查看学生成绩。\r\r"
                 "注意：如果'成绩汇总.XLS'正被你打开，请关闭后再运行！"_s);
    QVERIFY(checked);
    checked = false;
    checkThenClose(u"InputBox"_s);
    InputBox::ask(nullptr, u"请输入考试密码："_s, u"korvane"_s);
    QVERIFY(checked);
    MessageBox::setTestMode(true);
    InputBox::setTestMode(true);
}

// QTEST_MAIN creates a full QApplication, which the windows need in order to be shown.
QTEST_MAIN(TestEveryWindow)
#include "tst_everywindow.moc"
