/*
 * Tests the tally window Form1 and the free functions behind it. These cover reading the bank's
 * settings into a TallyBank, full marks, the chart title, the closing texts, and the list file of
 * files left out. They also follow a window run from pressing Command1 to its closing messages,
 * summary database, spreadsheet and score histogram. init puts MessageBox into test mode before
 * every test, so each shown message is recorded and answered from a queue, and each run first
 * queues one Ok per message it expects. A run goes on beside the window, so collect clicks
 * Command1 and then waits until the StopTally button is hidden again. When the finished text is
 * shown, the window stays open on its chart; in any other case it emits finished once.
 */
#include "store/AnswerTable.h"
#include "store/Database.h"
#include "store/ResultTable.h"
#include "store/SettingsRecord.h"
#include "tally/Form1.h"
#include "tally/ScoreHistogram.h"
#include "tally/TallyBank.h"
#include "tally/TallyTexts.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/ManualClock.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "tests/support/Xlrd.h"
#include "tests/tally/HistogramBars.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::reader;
using namespace korv::tally;
using namespace korv::bank;
using korv::tally::Form1;

namespace {

// The closing texts as the teacher reads them; "<out>" stands for the folder written to.
const QString kFinished =
    u"成绩汇总已经完成，请打开'<out>'文件夹下的\r'成绩汇总.XLS'的文件查看学生成绩。"_s;
const QString kCannotReplace =
    u"无法替换'<out>'文件夹下的'成绩汇总.XLS'，它可能正被其他程序打开。\r请关闭它后再运行本"
    "程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s;
const QString kTooLarge =
    u"成绩记录超过 65535 条，Excel 97-2003 的工作表放不下，没有写出'成绩汇总.XLS'。\r成绩"
    "已经全部汇总到'<out>'文件夹下的'成绩汇总.mdb'中。"_s;
// Where the text functions are told the summary went.
const QString kOut = u"/教师/汇总 2"_s;

// The folder is shown with native separators, as the window shows it. QString(text) works on a
// copy, so the constant stays unchanged.
QString namingFolder(const QString& text, const QString& folder)
{
    return QString(text).replace(u"<out>"_s, QDir::toNativeSeparators(folder));
}

// One file in each group, with short names, so that the expected endings stay readable.
const QString kLaterAttempt = u"以下 1 个文件是考生再次考试的成绩，已保留，未汇总：\r1.mdb.2"_s;
const QString kUnfinished =
    u"以下 1 个文件是未完成的考试（仍在进行或中途中断），未汇总：\r2.attempt"_s;
const QString kSetAside = u"以下 1 个文件是已搁置的考试记录（考生未继续作答、无法读取或属于其他"
                          "题库），未汇总：\r3.attempt.1"_s;
// The files of other attempts, as every closing message ends with them.
const QString kNotCollected =
    u"\r\r"_s + kLaterAttempt + u"\r\r"_s + kUnfinished + u"\r\r"_s + kSetAside;

// As the desk writes it, with an answer table (empty: the closing messages are the
// subject here, not the analysis).
void writeResult(const QString& path, const QString& number, int total = 60)
{
    Database file = Database::createEncrypted(path, test::suiteKey());
    createResultTable(file);
    // Every row has the same name, parts and date; only the number and the total differ between
    // files.
    appendResult(
        file, {number, u"王五"_s, total, 30, 20, 10, 0, u"第1套试卷"_s, u"2026/12/13 09:05:03"_s});
    createAnswerTable(file);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// kListPath appears only as text in composed messages; no file is written there.
const QString kListName = u"成绩汇总-跳过的文件.txt"_s;
const QString kListPath = u"/教师/成绩汇总-跳过的文件.txt"_s;
// %1 takes the full size of the group, not the number of lines shown.
const QString kSkippedHeading = u"以下 %1 个文件未能汇总，请检查："_s;
const QString kLaterHeading = u"以下 %1 个文件是考生再次考试的成绩，已保留，未汇总："_s;

// Fills %1 with each number from `from` to `to`, both included; when from is greater than to the
// list is empty, as with a count of 0.
QStringList numbered(const QString& pattern, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names.append(pattern.arg(i));
    return names;
}

// "s1：坏" …: the lines of skipped files named "s<n>", each with the reason "坏".
QStringList skippedLines(int from, int to)
{
    QStringList lines = numbered(u"s%1"_s, from, to);
    for (QString& line : lines)
        line += u"：坏"_s;
    return lines;
}

// A group as the closing texts show it; nothing when it has no line.
QString block(const QString& heading, const QStringList& lines)
{
    // Every group starts with a blank line, two CRs, so a text that is nothing but groups drops
    // its first two characters with mid(2).
    return lines.isEmpty() ? QString() : u"\r\r"_s + heading + u"\r"_s + lines.join(u'\r');
}

// The list file as the closing texts compose theirs, with CR line breaks. Fails the test
// unless it starts with a byte order mark and ends every line with CRLF.
QString notepadText(const QString& path)
{
    const QByteArray bytes = test::fileBytes(path);
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QTest::qFail("no byte order mark", __FILE__, __LINE__);
        return {};
    }
    // The three bytes of the mark are dropped before decoding.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Once every CRLF is removed, any CR or LF that is left was a lone break.
    if (QString(text).remove(u"\r\n"_s).contains(u'\r') ||
        QString(text).remove(u"\r\n"_s).contains(u'\n')) {
        QTest::qFail("a line break other than CRLF", __FILE__, __LINE__);
        return {};
    }
    // CR breaks match how the message texts separate lines, so the list and a message can be
    // compared directly.
    return QString(text).replace(u"\r\n"_s, u"\r"_s);
}

// Presses 成绩汇总 and waits until the run it starts is over.
void collect(Form1& window)
{
    test::click(&window, u"Command1"_s);
    const auto* stop = test::child<QPushButton>(&window, u"StopTally"_s);
    // QTRY polls and processes events while it waits; the long timeout leaves room for a run that
    // reads many files.
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isVisible(), 60000);
}

// Presses 成绩汇总 once on a window for `resultFolder` and returns its one closing message.
ShownMessage collectOnce(const QString& resultFolder, const QString& programFolder)
{
    Form1 window(resultFolder, programFolder, test::suiteKey());
    window.show();
    QSignalSpy finished(&window, &Form1::finished);
    MessageBox::queueAnswer(QMessageBox::Ok);
    collect(window);
    // On failure QCOMPARE returns from the function it is in, which a function returning
    // ShownMessage cannot do; the lambda gives it a void function to return from.
    [&] {
        QCOMPARE(MessageBox::shown().size(), 1);
        // A written summary leaves the window open on its chart; anything else ends.
        const bool charted = window.findChild<ScoreHistogram*>() != nullptr;
        QCOMPARE(charted,
                 MessageBox::shown()[0].text.startsWith(namingFolder(kFinished, programFolder)));
        QCOMPARE(finished.size(), charted ? 0 : 1);
    }();
    // value(0) gives a default ShownMessage when no message was shown, instead of indexing past
    // the end.
    return MessageBox::shown().value(0);
}

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsWhatItNeedsFromTheBank_data();
    void readsWhatItNeedsFromTheBank();
    void fullMarksOfThePaper_data();
    void fullMarksOfThePaper();
    void chartTitle_data();
    void chartTitle();
    void readsThePapersTime_data();
    void readsThePapersTime();
    void showsWhatItWillDo();
    void endsWithTheRightMessage_data();
    void endsWithTheRightMessage();
    void closingTextsEndWithTheFilesNotCollected_data();
    void closingTextsEndWithTheFilesNotCollected();
    void closingTextsNameTwentyFilesAtMost_data();
    void closingTextsNameTwentyFilesAtMost();
    void namesFilesLeftOutOfTheAnalysis();
    void showsAndSavesTheSpreadOfTheScores();
    void manySkippedFilesAreListedInAFile_data();
    void manySkippedFilesAreListedInAFile();
    void refusesOutputsThatAreLinksOrFolders_data();
    void refusesOutputsThatAreLinksOrFolders();
    void stopsReadingWhenAskedOrClosed_data();
    void stopsReadingWhenAskedOrClosed();
};

// Runs before each test function, so messages recorded in one test never reach the next.
void TestForm1::init()
{
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
}

void TestForm1::readsWhatItNeedsFromTheBank_data()
{
    QTest::addColumn<std::optional<QString>>("jgml");
    QTest::addColumn<QString>("read");
    QTest::newRow("set") << std::optional{u"D:\\成绩\\"_s} << u"D:\\成绩\\"_s;
    QTest::newRow("without a value") << std::optional<QString>{} << QString();
}

void TestForm1::readsWhatItNeedsFromTheBank()
{
    QFETCH(std::optional<QString>, jgml);
    QFETCH(QString, read);
    QTemporaryDir program;
    BankContent content = test::bankWith({1, 0, 0, 0});
    content.settings.jgml = jgml;
    content.settings.Biaoti = u"初二信息技术期末考试"_s;
    content.settings.SCNo = 20;
    content.settings.SCfs = 3;
    content.settings.SMNo = 0;
    content.settings.SJNo = 0;
    content.settings.STNo = 5;
    content.settings.STfs = 4;
    const QString bank = test::writeBank(program.path(), content);

    // An unset jgml reads as a present but empty string, not as no value, because the expected
    // optional always holds `read`. Full marks are each count times its marks, added up: 20 × 3 +
    // 0 + 0 + 5 × 4 = 80. Only the bank's one question has a text, keyed by its subjectid.
    const TallyBank tallyBank = readTallyBank(bank, test::suiteKey());
    QCOMPARE(tallyBank.jgml, std::optional{read});
    QCOMPARE(tallyBank.title, u"初二信息技术期末考试"_s);
    QCOMPARE(tallyBank.fullMarks, std::optional{20 * 3 + 5 * 4});
    QCOMPARE(tallyBank.questionTexts.keys(), QList{content.questions[0].subjectid});
    QCOMPARE(tallyBank.questionTexts.value(content.questions[0].subjectid),
             content.questions[0].Content);
}

// A missing or negative value, a paper with no questions, or a total above 32767 gives no full
// marks: 200 × 200 = 40000 is too much, while 32767 × 1 is the most accepted. In the last row each
// factor is beyond int, and the product, 1.6e19, is beyond std::int64_t as well.
void TestForm1::fullMarksOfThePaper_data()
{
    using Value = std::optional<std::int64_t>;
    QTest::addColumn<QList<Value>>("countsAndMarks"); // SCNo, SCfs, SMNo, SMfs, ...
    QTest::addColumn<std::optional<int>>("fullMarks");
    QTest::newRow("every type") << QList<Value>{10, 2, 5, 4, 10, 1, 4, 5}
                                << std::optional{20 + 20 + 10 + 20};
    QTest::newRow("a type without questions")
        << QList<Value>{34, 1, 0, 4, 0, 1, 0, 5} << std::optional{34};
    QTest::newRow("a count without a value")
        << QList<Value>{10, 2, {}, 4, 10, 1, 4, 5} << std::optional<int>{};
    QTest::newRow("marks without a value")
        << QList<Value>{10, 2, 5, 4, 10, 1, 4, Value{}} << std::optional<int>{};
    QTest::newRow("a negative count")
        << QList<Value>{10, 2, -5, 4, 10, 1, 4, 5} << std::optional<int>{};
    QTest::newRow("no marks at all")
        << QList<Value>{0, 2, 0, 4, 0, 1, 0, 5} << std::optional<int>{};
    QTest::newRow("beyond what a total can reach")
        << QList<Value>{200, 200, 0, 0, 0, 0, 0, 0} << std::optional<int>{};
    QTest::newRow("the most a total can reach")
        << QList<Value>{32767, 1, 0, 0, 0, 0, 0, 0} << std::optional{32767};
    QTest::newRow("products past 32 bits")
        << QList<Value>{4'000'000'000, 4'000'000'000, 0, 0, 0, 0, 0, 0} << std::optional<int>{};
}

void TestForm1::fullMarksOfThePaper()
{
    QFETCH(QList<std::optional<std::int64_t>>, countsAndMarks);
    QFETCH(std::optional<int>, fullMarks);
    SettingsRecord settings;
    // The list holds count and marks in pairs, in this order.
    settings.SCNo = countsAndMarks[0];
    settings.SCfs = countsAndMarks[1];
    settings.SMNo = countsAndMarks[2];
    settings.SMfs = countsAndMarks[3];
    settings.SJNo = countsAndMarks[4];
    settings.SJfs = countsAndMarks[5];
    settings.STNo = countsAndMarks[6];
    settings.STfs = countsAndMarks[7];
    QCOMPARE(fullMarksOf(settings), fullMarks);
}

// The date is written as year, month and day without zero padding. A blank title is dropped along
// with its space; blanks around a title are trimmed, and an inner line break becomes one space.
void TestForm1::chartTitle_data()
{
    QTest::addColumn<QString>("examTitle");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("title");
    QTest::newRow("title and day")
        << u"期末考试"_s << QDate(2026, 12, 14) << u"期末考试 2026年12月14日"_s;
    QTest::newRow("single-digit month and day")
        << u"第一次月考"_s << QDate(2027, 3, 5) << u"第一次月考 2027年3月5日"_s;
    QTest::newRow("no title") << QString() << QDate(2026, 1, 31) << u"2026年1月31日"_s;
    QTest::newRow("blanks only") << u"  "_s << QDate(2026, 1, 31) << u"2026年1月31日"_s;
    QTest::newRow("a title over two lines")
        << u" 期末\r\n考试 "_s << QDate(2026, 6, 30) << u"期末 考试 2026年6月30日"_s;
}

void TestForm1::chartTitle()
{
    QFETCH(QString, examTitle);
    QFETCH(QDate, day);
    QFETCH(QString, title);
    QCOMPARE(chartTitleText(examTitle, day), title);
}

// JSsj is taken as minutes only within range, so 40000 and -5 give none. A ZFjs with no value
// counts down.
void TestForm1::readsThePapersTime_data()
{
    QTest::addColumn<std::optional<qint64>>("JSsj");
    QTest::addColumn<std::optional<bool>>("ZFjs");
    QTest::addColumn<std::optional<int>>("minutes");
    QTest::addColumn<bool>("countUp");
    QTest::newRow("counting down")
        << std::optional<qint64>(90) << std::optional(false) << std::optional(90) << false;
    QTest::newRow("counting up") << std::optional<qint64>(45) << std::optional(true)
                                 << std::optional(45) << true;
    // As the desk takes a direction without a value.
    QTest::newRow("direction without a value")
        << std::optional<qint64>(60) << std::optional<bool>() << std::optional(60) << false;
    QTest::newRow("no time") << std::optional<qint64>() << std::optional(false)
                             << std::optional<int>() << false;
    QTest::newRow("beyond any desk")
        << std::optional<qint64>(40000) << std::optional(false) << std::optional<int>() << false;
    QTest::newRow("negative") << std::optional<qint64>(-5) << std::optional(false)
                              << std::optional<int>() << false;
}

void TestForm1::readsThePapersTime()
{
    QFETCH(std::optional<qint64>, JSsj);
    QFETCH(std::optional<bool>, ZFjs);
    QFETCH(std::optional<int>, minutes);
    QFETCH(bool, countUp);
    QTemporaryDir program;
    BankContent content = test::bankWith({1, 0, 0, 0});
    content.settings.JSsj = JSsj;
    content.settings.ZFjs = ZFjs;
    const TallyBank bank =
        readTallyBank(test::writeBank(program.path(), content), test::suiteKey());
    QCOMPARE(bank.minutes, minutes);
    QCOMPARE(bank.countUp, countUp);
}

// The label quotes the jgml folder exactly as given, trailing backslash included, but shows the
// program folder with native separators.
void TestForm1::showsWhatItWillDo()
{
    QTemporaryDir program;
    Form1 window(u"C:\\考试结果\\"_s, program.path(), test::suiteKey());
    QCOMPARE(window.windowTitle(), u"Form1"_s);
    QCOMPARE(test::child<QLabel>(&window, u"Label1"_s)->text(),
             u"将'C:\\考试结果\\'文件夹下的所有数据库文件(内含学生成绩)，汇总到'"_s +
                 QDir::toNativeSeparators(program.path()) +
                 u"'文件夹下的'成绩汇总.XLS'中。\n\n注意：如果'成绩汇总.XLS'正被你打开，请关闭后"
                 "再运行！"_s);
    QCOMPARE(test::child<QPushButton>(&window, u"Command1"_s)->text(), u"成绩汇总"_s);
}

void TestForm1::endsWithTheRightMessage_data()
{
    QTest::addColumn<QStringList>("files"); // "bad" in a name: unreadable
    QTest::addColumn<QString>("jgmlSuffix");
    // "<jgml>" stands for the folder setting, "<out>" for the program's folder
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QMessageBox::Icon>>("icons");
    QTest::addColumn<int>("rows");            // in the spreadsheet; -1: none written
    QTest::addColumn<QStringList>("summary"); // numbers in the summary database

    using Icons = QList<QMessageBox::Icon>;
    const QString tally = u"korvtally"_s;
    // Files are collected in name order, so the summary holds 1 before 2 although 2.mdb is written
    // first.
    QTest::newRow("collected") << QStringList{u"2.mdb"_s, u"1.mdb"_s} << u"/"_s
                               << QStringList{kFinished} << QStringList{tally}
                               << Icons{QMessageBox::NoIcon} << 2 << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("folder without separator")
        << QStringList{u"1.mdb"_s} << QString() << QStringList{kFinished} << QStringList{tally}
        << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    QTest::newRow("one unreadable file named")
        << QStringList{u"1.mdb"_s, u"bad.mdb"_s} << u"\\"_s
        << QStringList{kFinished + u"\r\r以下 1 个文件未能汇总，请检查：\rbad.mdb："_s +
                       u"数据库密码不正确，或者文件已损坏"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    // With no result file, only the critical no-data message is shown. files is not empty, though,
    // so a summary database with no row is still expected.
    QTest::newRow("only other files")
        << QStringList{u"notes.txt"_s} << u"/"_s << QStringList{u"没有数据导出"_s}
        << QStringList{u"错误提示"_s} << Icons{QMessageBox::Critical} << -1 << QStringList{};
    // Unreadable files alone give two messages: the critical one first, then a warning that names
    // them.
    QTest::newRow("only unreadable files")
        << QStringList{u"bad.mdb"_s} << u"/"_s
        << QStringList{u"没有数据导出"_s,
                       u"以下 1 个文件未能汇总，请检查：\rbad.mdb：数据库密码不正确，或者文件已损坏"_s}
        << QStringList{u"错误提示"_s, tally} << Icons{QMessageBox::Critical, QMessageBox::Warning}
        << -1 << QStringList{};
    // An empty folder and a missing one get the same text naming jgml. No summary is written,
    // because files is empty.
    QTest::newRow("empty folder")
        << QStringList{} << u"/"_s
        << QStringList{u"不存在'<jgml>'这个文件夹,或者虽然有这个文件夹，\r但该文件夹下没有学生的"
                       "'成绩'文件，请退出后检查。"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << -1 << QStringList{};
    QTest::newRow("missing folder")
        << QStringList{} << u"/缺考/"_s
        << QStringList{u"不存在'<jgml>'这个文件夹,或者虽然有这个文件夹，\r但该文件夹下没有学生的"
                       "'成绩'文件，请退出后检查。"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << -1 << QStringList{};
    // An empty folder setting gives its own text, with a warning icon.
    QTest::newRow("no result folder set")
        << QStringList{} << u"UNSET"_s << QStringList{noResultFolderText()} << QStringList{tally}
        << Icons{QMessageBox::Warning} << -1 << QStringList{};

    // Later, unfinished and set-aside attempts are kept, never collected, and always named.
    const QStringList attempts{u"1.mdb"_s,       u"1.mdb.2"_s,
                               u"2.attempt"_s,   u"2.attempt-journal"_s,
                               u"3.attempt.1"_s, u"1.mdb-journal"_s};
    QTest::newRow("other attempts named")
        << attempts << u"/"_s << QStringList{kFinished + kNotCollected} << QStringList{tally}
        << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    QTest::newRow("only other attempts")
        << QStringList{u"1.mdb.2"_s, u"2.attempt"_s, u"3.attempt.1"_s} << u"/"_s
        << QStringList{u"没有数据导出"_s, kNotCollected.mid(2)} << QStringList{u"错误提示"_s, tally}
        << Icons{QMessageBox::Critical, QMessageBox::Warning} << -1 << QStringList{};
    QTest::newRow("unreadable file and unfinished attempt")
        << QStringList{u"bad.mdb"_s, u"2.attempt"_s} << u"/"_s
        << QStringList{u"没有数据导出"_s,
                       u"以下 1 个文件未能汇总，请检查：\rbad.mdb：数据库密码不正确，或者文件已损坏"
                       "\r\r"_s +
                           kUnfinished}
        << QStringList{u"错误提示"_s, tally} << Icons{QMessageBox::Critical, QMessageBox::Warning}
        << -1 << QStringList{};
    // Rollback files are neither results nor attempts, so nothing is listed and only the no-data
    // message appears.
    QTest::newRow("only the engine's rollback files")
        << QStringList{u"1.mdb-journal"_s, u"2.attempt-journal"_s} << u"/"_s
        << QStringList{u"没有数据导出"_s} << QStringList{u"错误提示"_s}
        << Icons{QMessageBox::Critical} << -1 << QStringList{};
}

void TestForm1::endsWithTheRightMessage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, jgmlSuffix);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);
    QFETCH(QList<QMessageBox::Icon>, icons);
    QFETCH(int, rows);
    QFETCH(QStringList, summary);

    QTemporaryDir program;
    QTemporaryDir results;
    // Names starting with "bad" get random bytes. Names ending in ".mdb" or holding ".mdb." get a
    // result numbered by the name without ".mdb", so "1.mdb.2" is numbered "1.2". All other names
    // get text.
    for (const QString& name : files) {
        const QString path = QDir(results.path()).filePath(name);
        // A later attempt holds a readable result too, numbered apart ("1.2"), so
        // collecting it would show in the summary.
        if (name.startsWith(u"bad"_s))
            writeBytes(path, test::randomBytes(4096));
        else if (name.endsWith(u".mdb"_s) || name.contains(u".mdb."_s))
            writeResult(path, QString(name).remove(u".mdb"_s));
        else
            writeBytes(path, "notes");
    }
    const QString jgml = jgmlSuffix == u"UNSET"_s ? QString() : results.path() + jgmlSuffix;
    const QString spreadsheet = QDir(program.path()).filePath(u"成绩汇总.xls"_s);
    const QString listPath = QDir(program.path()).filePath(kListName);
    // A list file from an earlier run is put in place, so the test can check that a run removes it
    // when nothing needs listing.
    writeBytes(listPath, "left by an earlier run");

    Form1 window(jgml, program.path(), test::suiteKey());
    window.show();
    QSignalSpy finished(&window, &Form1::finished);
    for (qsizetype i = 0; i < texts.size(); ++i)
        MessageBox::queueAnswer(QMessageBox::Ok);
    collect(window);

    // An answer still queued would mean that fewer messages were shown than expected.
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    const QList<ShownMessage> shown = MessageBox::shown();
    QCOMPARE(shown.size(), texts.size());
    const bool charted = window.findChild<ScoreHistogram*>() != nullptr;
    QCOMPARE(charted, texts[0].startsWith(kFinished));
    QCOMPARE(finished.size(), charted ? 0 : 1);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // "<jgml>" is replaced by the folder setting exactly as given, and "<out>" by the program
        // folder in native separators.
        QCOMPARE(shown[i].text,
                 namingFolder(QString(texts[i]).replace(u"<jgml>"_s, jgml), program.path()));
        // Whatever jgml ends with, the teacher reads the folder that was looked in.
        if (texts[i].contains(u"<jgml>"_s))
            QVERIFY(shown[i].text.contains(u"'"_s + resultFolderPath(jgml)));
        QCOMPARE(shown[i].title, titles[i]);
        QCOMPARE(shown[i].icon, icons[i]);
        QCOMPARE(shown[i].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Whatever a collecting message lists, the list file holds too, line for line.
    if (!files.isEmpty()) {
        // A message lists files exactly when it holds a heading starting with 以下; only then must
        // the list file exist.
        const bool listed = texts.last().contains(u"以下 "_s);
        QCOMPARE(QFileInfo::exists(listPath), listed);
        if (listed) {
            const QString list = notepadText(listPath);
            QVERIFY(list.endsWith(u"\r"_s));
            // Without its final CR, the list must be either the whole message or its end after a
            // blank line.
            const QString lists = list.chopped(1);
            const QString& text = shown.last().text;
            QVERIFY2(text == lists || text.endsWith(u"\r\r"_s + lists), qPrintable(list));
        }
    }

    const QString summaryPath = QDir(program.path()).filePath(u"成绩汇总.mdb"_s);
    // The summary is complete even when the spreadsheet cannot be written.
    QCOMPARE(QFileInfo::exists(summaryPath), !files.isEmpty());
    if (!files.isEmpty()) {
        Database database = Database::openPlain(summaryPath);
        QStringList numbers;
        for (const ResultRecord& record : test::storedResults(database))
            numbers.append(record.学号);
        QCOMPARE(numbers, summary);
    }
    QCOMPARE(QFileInfo(spreadsheet).isFile(), rows >= 0);
    if (rows >= 0) {
        QJsonObject book;
        test::readWithXlrd(spreadsheet, book);
        const QJsonArray cells =
            book[u"sheets"_s].toArray().first().toObject()[u"cells"_s].toArray();
        // The sheet has one entry more than the number of result rows.
        QCOMPARE(cells.size(), rows + 1);
        // The bar ends at the number of files put in the folder, whatever their kind: 6 in "other
        // attempts named", which gives one row.
        QCOMPARE(test::child<QProgressBar>(&window, u"ProgressBar1"_s)->value(), files.size());
    }
}

void TestForm1::closingTextsEndWithTheFilesNotCollected_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("before"); // the text when every file was collected

    QTest::newRow("finished") << u"finished"_s << namingFolder(kFinished, kOut);
    QTest::newRow("cannot replace") << u"cannot replace"_s << namingFolder(kCannotReplace, kOut);
    QTest::newRow("too large") << u"too large"_s << namingFolder(kTooLarge, kOut);
    QTest::newRow("nothing exported") << u"nothing exported"_s << QString();
}

// Each closing text adds the groups in the order later, unfinished, set aside, each after a blank
// line. With nothing left out, the texts stay as they were and skippedFilesText is empty; the
// groups then start without the blank line.
void TestForm1::closingTextsEndWithTheFilesNotCollected()
{
    QFETCH(QString, closing);
    QFETCH(QString, before);
    const auto text = [&closing](const UncollectedFiles& files) {
        if (closing == u"finished"_s)
            return finishedText(kOut, {}, files);
        if (closing == u"cannot replace"_s)
            return cannotReplaceText(kOut, {}, files);
        if (closing == u"too large"_s)
            return tooLargeText(kOut, files);
        return skippedFilesText({}, files);
    };

    QCOMPARE(text({}), before);
    const QString later =
        u"以下 2 个文件是考生再次考试的成绩，已保留，未汇总：\ra.mdb.2\ra.mdb.3"_s;
    const QString listed = before.isEmpty() ? later : before + u"\r\r"_s + later;
    QCOMPARE(text({{u"a.mdb.2"_s, u"a.mdb.3"_s}, {}, {}}), listed);
    QCOMPARE(text({{u"1.mdb.2"_s}, {u"2.attempt"_s}, {u"3.attempt.1"_s}}),
             before.isEmpty() ? kNotCollected.mid(2) : before + kNotCollected);
}

// At most 20 file lines are shown across all groups, in the order skipped, later, unfinished, and
// every heading still counts its whole group. In "cut inside a group", 18 skipped and 2 later
// files fill the 20 lines, and the remaining 3 later and 3 unfinished files make the 6 reported as
// not listed.
void TestForm1::closingTextsNameTwentyFilesAtMost_data()
{
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("later");
    QTest::addColumn<int>("unfinished");
    QTest::addColumn<bool>("written"); // the list file
    QTest::addColumn<QString>("lists");

    const QString path = QDir::toNativeSeparators(kListPath);
    const QString s15 = block(kSkippedHeading.arg(15), skippedLines(1, 15));
    const QString later5 = block(kLaterHeading.arg(5), numbered(u"%1.mdb.2"_s, 1, 5));
    QTest::newRow("twenty") << 15 << 5 << 0 << true << s15 + later5;
    // Everything fits, but the list could not be written, so one sentence says so and gives the
    // path.
    QTest::newRow("twenty, list not written")
        << 20 << 0 << 0 << false
        << block(kSkippedHeading.arg(20), skippedLines(1, 20)) +
               u"\r\r无法把这些文件的清单写入'"_s + path + u"'。"_s;
    QTest::newRow("twenty-one") << 15 << 5 << 1 << true
                                << s15 + later5 +
                                       u"\r\r另外还有 1 个文件没有列出，全部文件的清单已写入'"_s +
                                       path + u"'。"_s;
    // The heading counts its whole group, shown or not.
    QTest::newRow("cut inside a group")
        << 18 << 5 << 3 << true
        << block(kSkippedHeading.arg(18), skippedLines(1, 18)) +
               block(kLaterHeading.arg(5), numbered(u"%1.mdb.2"_s, 1, 2)) +
               u"\r\r另外还有 6 个文件没有列出，全部文件的清单已写入'"_s + path + u"'。"_s;
    // Thirty later attempts: 20 are shown, and the 10 others are reported in the same sentence
    // that says the list could not be written.
    QTest::newRow("only uncollected, list not written")
        << 0 << 30 << 0 << false
        << block(kLaterHeading.arg(30), numbered(u"%1.mdb.2"_s, 1, 20)) +
               u"\r\r另外还有 10 个文件没有列出，也无法把全部文件的清单写入'"_s + path + u"'。"_s;
}

void TestForm1::closingTextsNameTwentyFilesAtMost()
{
    QFETCH(int, skipped);
    QFETCH(int, later);
    QFETCH(int, unfinished);
    QFETCH(bool, written);
    QFETCH(QString, lists);

    QList<SkippedFile> skippedFiles;
    for (int i = 1; i <= skipped; ++i)
        skippedFiles.append({u"s%1"_s.arg(i), u"坏"_s});
    const UncollectedFiles uncollected{
        numbered(u"%1.mdb.2"_s, 1, later), numbered(u"%1.attempt"_s, 1, unfinished), {}};
    // FileListNote carries the path of the list and whether writing it succeeded.
    const FileListNote note{kListPath, written};

    QCOMPARE(finishedText(kOut, skippedFiles, uncollected, note),
             namingFolder(kFinished, kOut) + lists);
    // mid(2) drops the blank line that would otherwise start the text.
    QCOMPARE(skippedFilesText(skippedFiles, uncollected, note), lists.mid(2));
    QCOMPARE(cannotReplaceText(kOut, skippedFiles, uncollected, note),
             namingFolder(kCannotReplace, kOut) + lists);
    // Too large names no skipped file, so all the room goes to the others.
    if (skipped == 0)
        QCOMPARE(tooLargeText(kOut, uncollected, note), namingFolder(kTooLarge, kOut) + lists);

    // The list file has no limit.
    const QString full =
        block(kSkippedHeading.arg(skipped), skippedLines(1, skipped)) +
        block(kLaterHeading.arg(later), uncollected.laterAttempts) +
        block(u"以下 %1 个文件是未完成的考试（仍在进行或中途中断），未汇总："_s.arg(unfinished),
              uncollected.unfinished);
    // The list file shows every group in full and ends in a CR.
    QCOMPARE(fileListText(skippedFiles, uncollected), full.mid(2) + u"\r"_s);
}

// Files whose results were collected but whose answers were not analysed form a last group, after
// the files not collected.
void TestForm1::namesFilesLeftOutOfTheAnalysis()
{
    const QString heading = u"以下 %1 个文件的成绩已汇总，但其中的答题记录未用于试题分析："_s;
    const QList<SkippedFile> unanalysed{{u"a.mdb"_s, u"其中没有“答题”表"_s},
                                        {u"b.mdb"_s, u"题号 10009 不在题库中"_s},
                                        {u"c.mdb"_s, u"坏"_s}};
    QCOMPARE(finishedText(kOut, {}, {}, {}, unanalysed),
             namingFolder(kFinished, kOut) +
                 block(heading.arg(3), {u"a.mdb：其中没有“答题”表"_s,
                                        u"b.mdb：题号 10009 不在题库中"_s, u"c.mdb：坏"_s}));
    // They share the message's room with the files not collected, which come first.
    QList<SkippedFile> skipped;
    for (int i = 1; i <= 19; ++i)
        skipped.append({u"s%1"_s.arg(i), u"坏"_s});
    // 19 skipped files leave one of the 20 lines, so only a.mdb is shown; b.mdb and c.mdb make up
    // the 2 not listed.
    QCOMPARE(finishedText(kOut, skipped, {}, {kListPath, true}, unanalysed),
             namingFolder(kFinished, kOut) + block(kSkippedHeading.arg(19), skippedLines(1, 19)) +
                 block(heading.arg(3), {u"a.mdb：其中没有“答题”表"_s}) +
                 u"\r\r另外还有 2 个文件没有列出，全部文件的清单已写入'"_s +
                 QDir::toNativeSeparators(kListPath) + u"'。"_s);
    // The list file holds all three, with the last ending the file.
    QVERIFY(fileListText({}, {}, unanalysed).endsWith(u"c.mdb：坏\r"_s));
}

void TestForm1::showsAndSavesTheSpreadOfTheScores()
{
    QTemporaryDir results;
    QTemporaryDir program;
    // Full marks 120: bands of twelve; 30 and 35 share the third, 95 and 100 lie apart.
    const QList<int> totals{30, 35, 100, 95, 0, 62};
    for (int i = 0; i < totals.size(); ++i)
        writeResult(QDir(results.path()).filePath(u"%1.mdb"_s.arg(i)), QString::number(i),
                    totals[i]);
    TallyBank bank;
    bank.title = u"初二期末考试"_s;
    bank.fullMarks = 120;
    // Collected just before midnight: the day of the run, not of any result file.
    const ManualClock clock(QDateTime(QDate(2027, 1, 8), QTime(23, 59, 58)));
    Form1 window(results.path(), program.path(), test::suiteKey(), bank, {}, &clock);
    window.show();
    MessageBox::queueAnswer(QMessageBox::Ok);
    collect(window);

    auto* histogram = window.findChild<ScoreHistogram*>();
    QVERIFY(histogram);
    QCOMPARE(histogram->title(), u"初二期末考试 2027年1月8日"_s);
    // Each band covers twelve marks, from 12k up to 12k + 12. 0 falls in the first band, 30 and 35
    // in 24-36, 62 in 60-72, 95 in 84-96 and 100 in 96-108.
    const QList<int> counts{1, 0, 2, 0, 0, 1, 0, 1, 1, 0};
    QCOMPARE(histogram->bars().size(), 10);
    for (int band = 0; band < 10; ++band) {
        QCOMPARE(histogram->bars()[band].first, u"%1-%2"_s.arg(band * 12).arg(band * 12 + 12));
        QCOMPARE(histogram->bars()[band].second, counts[band]);
    }
    // The mean is 322 / 6 = 53.67, and the median of 0, 30, 35, 62, 95, 100 is (35 + 62) / 2 =
    // 48.50. The standard deviation divides by the count, 6, which gives 35.85.
    QCOMPARE(test::child<QLabel>(&window, u"Figures"_s)->text(),
             u"人数：6\n平均分：53.67\n中位数：48.50\n标准差：35.85\n最高分：100\n最低分：0"_s);
    // As the teacher sees it: one bar a band that holds a total, the two-candidate bands
    // twice as tall as the others.
    const QImage shown = histogram->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QRect> bars = test::findBars(shown);
    QCOMPARE(bars.size(), 5);
    QVERIFY(bars[0].left() < bars[1].left());
    // Two pixels are allowed for rounding when the bars are drawn.
    QVERIFY(std::abs(bars[1].height() - 2 * bars[0].height()) <= 2);
    for (int b : {2, 3, 4})
        QCOMPARE(bars[b].height(), bars[0].height());

    MessageBox::queueAnswer(QMessageBox::Ok);
    test::click(&window, u"SaveChart"_s);
    const QString picture = QDir(program.path()).filePath(u"成绩分布图.png"_s);
    QCOMPARE(MessageBox::shown().last().text, chartSavedText(picture));
    const QImage saved(picture);
    // The picture has the size of the Chart widget, and the histogram sits inside it at its own
    // geometry.
    QCOMPARE(saved.size(), test::child<QWidget>(&window, u"Chart"_s)->size());
    QCOMPARE(test::findBars(saved.convertToFormat(QImage::Format_RGB32)).size(), 5);
    // The picture holds the chart as drawn, title and all.
    QCOMPARE(saved.copy(histogram->geometry()).convertToFormat(QImage::Format_RGB32),
             histogram->toImage(histogram->size()).convertToFormat(QImage::Format_RGB32));
}

void TestForm1::manySkippedFilesAreListedInAFile_data()
{
    QTest::addColumn<bool>("listBlocked"); // a folder stands where the list goes
    QTest::newRow("list written") << false;
    QTest::newRow("list cannot be written") << true;
}

void TestForm1::manySkippedFilesAreListedInAFile()
{
    QFETCH(bool, listBlocked);
    QTemporaryDir program;
    QTemporaryDir results;
    const QDir resultDir(results.path());
    const QString reason = u"数据库密码不正确，或者文件已损坏"_s;
    QStringList badLines;
    // The two-digit padding keeps name order equal to number order, so the first 20 shown are
    // bad01 to bad20.
    for (int i = 1; i <= 45; ++i) {
        const QString name = u"bad%1.mdb"_s.arg(i, 2, 10, QChar(u'0'));
        writeBytes(resultDir.filePath(name), test::randomBytes(4096));
        badLines.append(name + u"："_s + reason);
    }
    writeResult(resultDir.filePath(u"1.mdb"_s), u"1"_s);
    // Numbered "1.2", so collecting it would show a second row in the summary.
    writeResult(resultDir.filePath(u"1.mdb.2"_s), u"1.2"_s);
    // The journals hold plain bytes; their names alone decide their groups.
    writeBytes(resultDir.filePath(u"2.attempt"_s), "journal");
    writeBytes(resultDir.filePath(u"3.attempt.1"_s), "journal");
    const QString listPath = QDir(program.path()).filePath(kListName);
    // A folder at the list's path means the list cannot be written.
    if (listBlocked)
        QVERIFY(QDir(listPath).mkpath(u"."_s));

    const ShownMessage message = collectOnce(results.path(), program.path());
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    const QString shownList = QDir::toNativeSeparators(listPath);
    const QString ending = listBlocked ? u"，也无法把全部文件的清单写入'"_s + shownList + u"'。"_s
                                       : u"，全部文件的清单已写入'"_s + shownList + u"'。"_s;
    // The first 20 skipped files; the three of other attempts come after them.
    QCOMPARE(message.text,
             namingFolder(kFinished, program.path()) + u"\r\r以下 45 个文件未能汇总，请检查：\r"_s +
                 badLines.first(20).join(u'\r') + u"\r\r另外还有 28 个文件没有列出"_s + ending);
    QCOMPARE(message.text.count(u".mdb："_s), 20);

    // A list that cannot be written changes nothing else.
    QVERIFY(QFileInfo(QDir(program.path()).filePath(u"成绩汇总.xls"_s)).isFile());
    Database summary = Database::openPlain(QDir(program.path()).filePath(u"成绩汇总.mdb"_s));
    QCOMPARE(test::storedResults(summary).size(), 1);
    if (listBlocked) {
        QVERIFY(QFileInfo(listPath).isDir());
        QCOMPARE(QDir(listPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
        return;
    }
    // The list holds all 45 lines and then the three groups, and ends in a CR.
    QCOMPARE(notepadText(listPath), u"以下 45 个文件未能汇总，请检查：\r"_s + badLines.join(u'\r') +
                                        kNotCollected + u"\r"_s);
}

void TestForm1::refusesOutputsThatAreLinksOrFolders_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("kind");
    for (const QString& output : {u"成绩汇总.xls"_s, u"成绩汇总.mdb"_s}) {
        for (const QString& kind :
             {u"link to a file elsewhere"_s, u"link to nowhere"_s, u"folder"_s})
            QTest::addRow("%s, %s", qPrintable(output), qPrintable(kind)) << output << kind;
    }
}

void TestForm1::refusesOutputsThatAreLinksOrFolders()
{
    QFETCH(QString, output);
    QFETCH(QString, kind);
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    QTemporaryDir results;
    writeResult(QDir(results.path()).filePath(u"1.mdb"_s), u"1"_s);
    // bad.mdb is there so that a normal run would also write the list file; the checks below show
    // that even the list is not written.
    writeBytes(QDir(results.path()).filePath(u"bad.mdb"_s), test::randomBytes(4096));

    const QString path = QDir(program.path()).filePath(output);
    const QString target = QDir(elsewhere.path()).filePath(u"教师的文件"_s);
    const QByteArray targetBytes = "the teacher's own file";
    if (kind == u"folder"_s) {
        QVERIFY(QDir(path).mkpath(u"."_s));
    } else {
        if (kind == u"link to a file elsewhere"_s)
            writeBytes(target, targetBytes);
        QVERIFY(QFile::link(target, path));
    }

    const ShownMessage message = collectOnce(results.path(), program.path());
    QCOMPARE(message.text, u"'"_s + QDir::toNativeSeparators(path) +
                               u"'是一个符号链接或文件夹，不是本程序写出的文件。\r请删除它或给"
                               "它改名后再运行本程序。没有汇总任何成绩。"_s);
    QCOMPARE(message.icon, QMessageBox::Critical);
    QCOMPARE(message.title, u"korvtally"_s);

    // Nothing was written: not through the link, not beside it, not in its place.
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    };
    // Only the planted entry remains in the program folder.
    QCOMPARE(entries(program.path()), QStringList{output});
    if (kind == u"folder"_s) {
        QCOMPARE(entries(path), QStringList{});
    } else {
        // The link still points at the same target.
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        if (kind == u"link to a file elsewhere"_s) {
            QCOMPARE(entries(elsewhere.path()), QStringList{u"教师的文件"_s});
            QCOMPARE(test::fileBytes(target), targetBytes);
        } else {
            QCOMPARE(entries(elsewhere.path()), QStringList{});
        }
    }
}

// Defines main with a full application object, because these tests show windows.
QTEST_MAIN(TestForm1)
void TestForm1::stopsReadingWhenAskedOrClosed_data()
{
    QTest::addColumn<bool>("byCloseBox"); // else by "取消"
    QTest::newRow("取消") << false;
    QTest::newRow("close box") << true;
}

// The reading runs beside the window: stopped, it leaves no summary and says nothing;
// a window closed meanwhile goes once the reading has stopped.
void TestForm1::stopsReadingWhenAskedOrClosed()
{
    QFETCH(bool, byCloseBox);
    QTemporaryDir program;
    QTemporaryDir results;
    // Sixty files give the run work still to do when it is stopped right after it starts.
    for (int i = 1; i <= 60; ++i)
        writeResult(QDir(results.path()).filePath(u"%1.mdb"_s.arg(i)), QString::number(i));
    const QString summary = QDir(program.path()).filePath(u"成绩汇总.mdb"_s);
    Form1 window(results.path(), program.path(), test::suiteKey());
    window.show();
    QSignalSpy finished(&window, &Form1::finished);
    auto* start = test::child<QPushButton>(&window, u"Command1"_s);
    auto* stop = test::child<QPushButton>(&window, u"StopTally"_s);

    test::click(&window, u"Command1"_s);
    QVERIFY(stop->isVisible());
    QVERIFY(!start->isVisible());
    if (byCloseBox) {
        window.close();
        QVERIFY(window.isVisible()); // not before the reading has stopped
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    } else {
        test::click(&window, u"StopTally"_s);
        QTRY_VERIFY_WITH_TIMEOUT(start->isVisible(), 60000);
        QVERIFY(!stop->isVisible());
    }
    QCOMPARE(MessageBox::shown().size(), 0);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!QFileInfo::exists(summary));
    // No file of any kind, hidden ones included, is left in the program folder: no summary, no
    // list and no spreadsheet.
    QCOMPARE(QDir(program.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    if (byCloseBox)
        return;

    // And it can be started again.
    MessageBox::queueAnswer(QMessageBox::Ok);
    collect(window);
    QVERIFY(window.findChild<ScoreHistogram*>());
    Database written = Database::openPlain(summary);
    // The second run reads all 60 files again.
    QCOMPARE(test::storedResults(written).size(), 60);
}

#include "tst_form1.moc"
