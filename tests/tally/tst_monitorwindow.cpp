/*
 * Exercises the invigilator's monitor window against attempt journals written straight into a
 * temporary result folder, with a manual clock so that silence, overtime and idleness follow from
 * explicit clock steps instead of waiting. Each test creates journals with startDesk, points a
 * LabMonitor at the folder, hands it to a MonitorWindow, then calls refresh by hand and reads the
 * table cells and the counts label by object name. Writes to a journal between two refreshes are
 * what tell a working desk from a stopped one. The last test reaches the same window through the
 * grading form's button.
 */
#include "store/AttemptJournal.h"
#include "store/ResultFolder.h"
#include "tally/Form1.h"
#include "tally/LabMonitor.h"
#include "tally/LabTexts.h"
#include "tally/MonitorWindow.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/ManualClock.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::tally;
using namespace korv::bank;

namespace {

// The tests step the clock by kSilentSeconds + 1, that is 61 s, to pass this limit by one second.
constexpr int kSilentSeconds = 60;
// Only the silence limit is set here; the other limits keep whatever LabLimits gives them unless a
// test sets them.
const LabLimits kLimits{.silentSeconds = kSilentSeconds};

// Starts a journal as a desk does at the beginning: two slots, each with the blank answer "   ",
// so the window shows 0 of 2 questions answered. It is named by journalFileName so the monitor
// finds it in the folder.
AttemptJournal startDesk(const QString& folder, const QString& number, const QString& name)
{
    AttemptRecord record;
    record.number = number;
    record.name = name;
    record.paper = u"随机组卷"_s;
    record.perType = {1, 0, 0, 1};
    record.slots = {JournalSlot{u"10001"_s, 0, {}, u"   "_s, {}},
                    JournalSlot{u"40001"_s, 0, {}, u"   "_s, {}}};
    return AttemptJournal::create(QDir(folder).filePath(journalFileName(number, name)),
                                  test::suiteKey(), record);
}

// Reads every column of the row, so each cell of that row must hold an item.
QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->item(row, column)->text());
    return texts;
}

// Only visible windows count, so a closed monitor drops out; this is how the last test checks that
// the grading form keeps a single view open.
QList<QWidget*> monitorWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"Frm_Monitor"_s && widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

} // namespace

class TestMonitorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showsTheLabAndSavesIt();
    void tellsOfAMissingFolder();
    void columnsFitTheirTitlesWhileEmpty();
    void marksAttemptsPastTheirTimeAndIdle();
    void opensFromTheGradingWindow();
};

void TestMonitorWindow::init()
{
    // Runs before each test, so the record of shown boxes starts empty and the size checks below
    // count only boxes from the current test.
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
}

void TestMonitorWindow::showsTheLabAndSavesIt()
{
    const QTemporaryDir results;
    const QTemporaryDir saveTo;
    // Only 乙's journal is written to later; 甲's stays as created, so 甲 is the one that goes
    // silent.
    AttemptJournal writing = startDesk(results.path(), u"2026002"_s, u"乙"_s);
    const AttemptJournal gone = startDesk(results.path(), u"2026001"_s, u"甲"_s);
    ManualClock clock(QDateTime::currentDateTime());
    auto* monitor = new LabMonitor(results.path(), test::suiteKey(), clock, kLimits);
    MonitorWindow window(monitor, clock, saveTo.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first look, at the starting time, sees both journals answering with nothing answered;
    // 2026001 is row 0 although its journal was created second.
    monitor->refresh();

    auto* table = window.findChild<QTableWidget*>(u"Table"_s);
    auto* counts = window.findChild<QLabel*>(u"Counts"_s);
    QCOMPARE(window.windowTitle(), u"考场监控"_s);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(rowTexts(table, 0).mid(0, 5), (QStringList{u"2026001"_s, u"甲"_s, u"随机组卷"_s,
                                                        u"答题中"_s, u"0 题（共 2 题）"_s}));
    QCOMPARE(counts->text(), labCountsText({2, 0, 0, 0}));

    // With the clock 61 s on, the answer written to 乙's first slot keeps it answering and moves it
    // to 1 of 2, while 甲's journal, unchanged for more than the 60 s limit, reads 已中断.
    clock.advance(kSilentSeconds + 1);
    writing.recordAnswer(0, 1, QString(), u"   "_s, 61'000);
    monitor->refresh();
    QCOMPARE(rowTexts(table, 0)[3], u"已中断"_s);
    QCOMPARE(rowTexts(table, 1)[3], u"答题中"_s);
    QCOMPARE(rowTexts(table, 1)[4], u"1 题（共 2 题）"_s);
    QCOMPARE(counts->text(), labCountsText({1, 0, 1, 0}));
    // The silent desk stands out, the other does not.
    const QColor silent = table->item(0, 0)->background().color();
    // Columns 0 and 8 share the silent colour, so the whole row is tinted, and its red must exceed
    // its green by more than 30.
    QCOMPARE(table->item(0, 8)->background().color(), silent);
    QVERIFY(table->item(1, 0)->background().style() == Qt::NoBrush);
    QVERIFY(silent.red() > silent.green() + 30);
    QVERIFY(table->item(0, 3)->font().bold());

    // Saved as the table shows it, the ending added when the name has none.
    const QString chosen = QDir(saveTo.path()).filePath(u"第一考场"_s);
    // The answer has no ending, so the file is expected as 第一考场.csv, byte for byte what labCsv
    // gives for the same rows, and one box names that path.
    FileDialog::queueAnswer(chosen);
    QTest::mouseClick(window.findChild<QPushButton*>(u"Export"_s), Qt::LeftButton);
    QCOMPARE(test::fileBytes(chosen + u".csv"_s), labCsv(monitor->rows()));
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown()[0].text, labSavedText(chosen + u".csv"_s));

    // A file that cannot be written is told, not passed over.
    FileDialog::queueAnswer(QDir(saveTo.path()).filePath(u"没有这个文件夹/考场.csv"_s));
    // The queued path lies in a folder that does not exist, so writing fails and the second box
    // must be a Critical one.
    QTest::mouseClick(window.findChild<QPushButton*>(u"Export"_s), Qt::LeftButton);
    QCOMPARE(MessageBox::shown().size(), 2);
    QCOMPARE(MessageBox::shown()[1].icon, QMessageBox::Critical);
}

void TestMonitorWindow::tellsOfAMissingFolder()
{
    const QTemporaryDir parent;
    // The folder is named but never created, so the counts label carries the missing-folder text
    // instead of counts; the window does not need to be shown for that.
    const QString folder = QDir(parent.path()).filePath(u"考试结果"_s);
    ManualClock clock(QDateTime::currentDateTime());
    auto* monitor = new LabMonitor(folder, test::suiteKey(), clock, kLimits);
    MonitorWindow window(monitor, clock, parent.path());
    monitor->refresh();
    QCOMPARE(window.findChild<QLabel*>(u"Counts"_s)->text(), labFolderMissingText(folder));
}

void TestMonitorWindow::columnsFitTheirTitlesWhileEmpty()
{
    const QTemporaryDir results;
    ManualClock clock(QDateTime::currentDateTime());
    auto* monitor = new LabMonitor(results.path(), test::suiteKey(), clock, kLimits);
    MonitorWindow window(monitor, clock, results.path());
    // Shown and laid out before the first refresh, so the header widths are measured while the
    // table has no rows.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    monitor->refresh();
    auto* table = window.findChild<QTableWidget*>(u"Table"_s);
    QCOMPARE(table->rowCount(), 0);
    // Each title with room of a character either side, before any row gives the column
    // its width.
    const QHeaderView* header = table->horizontalHeader();
    // Each section must be at least its title plus two widths of 中, one character of room either
    // side.
    const QFontMetrics metrics = header->fontMetrics();
    const QStringList titles = labColumnTitles();
    for (int column = 0; column < titles.size(); ++column)
        QVERIFY2(header->sectionSize(column) >= metrics.horizontalAdvance(titles[column]) +
                                                    2 * metrics.horizontalAdvance(u'中'),
                 qPrintable(titles[column]));

    // A cell wider than that still widens its column.
    startDesk(results.path(), u"2026001"_s, u"甲"_s);
    monitor->refresh();
    QCOMPARE(table->rowCount(), 1);
    // Column 4 holds the answered text, here 0 题（共 2 题）, measured with the table's own font.
    const int answered = 4;
    QVERIFY(header->sectionSize(answered) >=
            table->fontMetrics().horizontalAdvance(table->item(0, answered)->text()));
}

void TestMonitorWindow::marksAttemptsPastTheirTimeAndIdle()
{
    const QTemporaryDir results;
    AttemptJournal late = startDesk(results.path(), u"2026001"_s, u"甲"_s);
    AttemptJournal idle = startDesk(results.path(), u"2026002"_s, u"乙"_s);
    AttemptJournal busy = startDesk(results.path(), u"2026003"_s, u"丙"_s);
    const AttemptJournal gone = startDesk(results.path(), u"2026004"_s, u"丁"_s);
    ManualClock clock(QDateTime::currentDateTime());
    LabLimits limits = kLimits;
    // The clock only moves 61 s, so overtime can come only from the time used written in the
    // journal; 45 × 60 000 ms is exactly 45 minutes, which already counts as past it.
    limits.minutes = 45;
    auto* monitor = new LabMonitor(results.path(), test::suiteKey(), clock, limits);
    MonitorWindow window(monitor, clock, results.path());
    // This look is taken at the starting time, before any of the four journals is written again.
    monitor->refresh();
    clock.advance(kSilentSeconds + 1);
    late.recordAnswer(0, 1, QString(), u"   "_s, 45 * 60'000);
    // Only time used is recorded, 400 000 ms with no answer: the row stays 答题中 but shows 空闲 in
    // column 8, while busy, which answers, leaves that cell empty.
    idle.recordTimeUsed(400'000);
    busy.recordAnswer(0, 2, QString(), u"   "_s, 400'000);
    monitor->refresh();

    auto* table = window.findChild<QTableWidget*>(u"Table"_s);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(rowTexts(table, 0)[3], u"超时"_s);
    QCOMPARE(rowTexts(table, 1)[3], u"答题中"_s);
    QCOMPARE(rowTexts(table, 1)[8], u"空闲"_s);
    QCOMPARE(rowTexts(table, 2)[8], QString());
    QCOMPARE(rowTexts(table, 3)[3], u"已中断"_s);
    // gone alone has no write after the 61 s step and is the one silent desk; answering counts
    // idle and busy, as idle is not a state of its own.
    QCOMPARE(window.findChild<QLabel*>(u"Counts"_s)->text(),
             labCountsText({.answering = 2, .silent = 1, .overtime = 1}));

    // Past its time stands out, in a colour of its own.
    const QColor overtime = table->item(0, 0)->background().color();
    QVERIFY(table->item(0, 0)->background().style() != Qt::NoBrush);
    QCOMPARE(table->item(0, 8)->background().color(), overtime);
    // The overtime colour must differ from row 3's silent colour; neither the idle nor the plain
    // answering row is tinted, and the idle row's state is not bold.
    QVERIFY(overtime != table->item(3, 0)->background().color());
    QVERIFY(table->item(0, 3)->font().bold());
    for (const int row : {1, 2})
        QVERIFY(table->item(row, 0)->background().style() == Qt::NoBrush);
    QVERIFY(!table->item(1, 3)->font().bold());
}

void TestMonitorWindow::opensFromTheGradingWindow()
{
    const QTemporaryDir program;
    const QTemporaryDir results;
    startDesk(results.path(), u"2026001"_s, u"甲"_s);
    // The grading form gets the result folder with a trailing slash, then the program folder.
    tally::Form1 window(results.path() + u"/"_s, program.path(), test::suiteKey());
    window.show();
    auto* open = window.findChild<QPushButton*>(u"Monitor"_s);
    QCOMPARE(open->text(), u"考场监控"_s);
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(monitorWindows().size(), 1);
    // The window opens with an empty table and fills it later, so the row count is polled with
    // QTRY.
    auto* table = monitorWindows()[0]->findChild<QTableWidget*>(u"Table"_s);
    // The first look is taken beside the window, which shows it when it comes.
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), u"2026001"_s);
    // Once is enough: the open view comes to the front instead of a second one.
    QTest::mouseClick(open, Qt::LeftButton);
    // A second click brings the open view forward, so still only one is visible.
    QCOMPARE(monitorWindows().size(), 1);
    monitorWindows()[0]->close();
    QTRY_COMPARE(monitorWindows().size(), 0);

    // With no result folder set, the button opens no view and warns instead; that warning is the
    // only box, as init cleared the record.
    tally::Form1 unset(QString(), program.path(), test::suiteKey());
    QTest::mouseClick(unset.findChild<QPushButton*>(u"Monitor"_s), Qt::LeftButton);
    QCOMPARE(monitorWindows().size(), 0);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown()[0].icon, QMessageBox::Warning);
}

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"
