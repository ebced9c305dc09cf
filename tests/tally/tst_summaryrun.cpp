/*
 * Tests the summary run of korvtally: runSummary collects the result files of a folder into
 * 成绩汇总.mdb and a spreadsheet with analysis sheets, parseTallyArguments picks the way the program
 * starts, and the built korvtally binary is run as a process. storeCandidate writes each kClass
 * member's result file with one answer row per question on the paper, scoring answers against
 * kQuestions, so every expected total and statistic can be worked out from kClass by hand.
 * storeStrangers adds two files that are summed but cannot be analysed. FullDisk provides a full
 * folder for the disk-full cases and makes them skip when the test is not run as root. Each test
 * makes its own temporary folders, so no test depends on another's files.
 */
#include "desk/flow/ResultFile.h"
#include "store/Database.h"
#include "tally/ResultCollection.h"
#include "tally/SummaryExport.h"
#include "tally/SummaryRun.h"
#include "tally/TallyCommand.h"
#include "tests/support/BankFixture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Xlrd.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::desk;
using namespace korv::tally;
using namespace korv::bank;

namespace {

// A bank question: its id, its type and the key an answer must equal, ignoring case, to earn its
// mark.
struct Question
{
    QString subjectid;
    QuestionType type;
    QString key;
};

// Index q here lines up with Candidate::answers[q]; 30001's key is "Y", so every "N" in kClass is
// wrong.
const QList<Question> kQuestions{{u"10001"_s, QuestionType::SingleChoice, u"A"_s},
                                 {u"20001"_s, QuestionType::MultipleChoice, u"AC"_s},
                                 {u"30001"_s, QuestionType::TrueFalse, u"Y"_s},
                                 {u"40001"_s, QuestionType::FillIn, u"CPU"_s}};

// A candidate's answers to 10001, 20001, 30001 and 40001; "~" for a question the paper
// did not hold. A right answer earns one mark, so the totals follow from the answers.
struct Candidate
{
    QString number;
    QStringList answers;
};

// Worked totals: 01 is A✓ AC✓ N✗ CPU✓ = 3, and 02 is also 3 because "cpu" matches "CPU" ignoring
// case; 03 to 06 make 2, 07 to 09 make 1, and 10 to 12 make 0, for a sum of 17. Only 01 to 04 had
// 30001. An empty answer still counts as answered.
const QList<Candidate> kClass{
    {u"01"_s, {u"A"_s, u"AC"_s, u"N"_s, u"CPU"_s}}, {u"02"_s, {u"A"_s, u"AC"_s, u"N"_s, u"cpu"_s}},
    {u"03"_s, {u"A"_s, u"AC"_s, u"N"_s, u"GPU"_s}}, {u"04"_s, {u"A"_s, u"A"_s, u"N"_s, u"CPU"_s}},
    {u"05"_s, {u"A"_s, u"AC"_s, u"~"_s, u""_s}},    {u"06"_s, {u"B"_s, u"AC"_s, u"~"_s, u"CPU"_s}},
    {u"07"_s, {u"A"_s, u"A"_s, u"~"_s, u"GPU"_s}},  {u"08"_s, {u"B"_s, u"A"_s, u"~"_s, u"CPU"_s}},
    {u"09"_s, {u"B"_s, u"AC"_s, u"~"_s, u""_s}},    {u"10"_s, {u"C"_s, u"A"_s, u"~"_s, u"GPU"_s}},
    {u"11"_s, {u""_s, u""_s, u"~"_s, u""_s}},       {u"12"_s, {u"B"_s, u"A"_s, u"~"_s, u"GPU"_s}},
};

// Writes one candidate's result file; row numbers run 1, 2, … over the questions actually on the
// paper, so a skipped "~" leaves no gap.
void storeCandidate(const QString& folder, const Candidate& candidate)
{
    QList<AnswerRow> rows;
    int total = 0;
    for (int q = 0; q < kQuestions.size(); ++q) {
        if (candidate.answers[q] == u"~"_s)
            continue;
        // Case-insensitive, which is what makes 02's "cpu" right.
        const bool right =
            candidate.answers[q].compare(kQuestions[q].key, Qt::CaseInsensitive) == 0;
        total += right ? 1 : 0;
        rows.append({static_cast<int>(rows.size()) + 1, kQuestions[q].type, kQuestions[q].subjectid,
                     candidate.answers[q], kQuestions[q].key, right, right ? 1 : 0});
    }
    // The stored total is the sum of right answers, while the four part scores are left at 0.
    storeResult(
        folder,
        {candidate.number, u"考生"_s, total, 0, 0, 0, 0, u"第1套试卷"_s, u"2026/12/14 09:00:00"_s},
        rows, test::suiteKey());
}

// An older file without answers, and one answered on another bank.
void storeStrangers(const QString& folder)
{
    // 13's file is built by hand with only the result table, so it has a total (50) but no answer
    // table; 14 answers question 10099, which kQuestions does not hold.
    Database old =
        Database::createEncrypted(QDir(folder).filePath(u"13考生.mdb"_s), test::suiteKey());
    createResultTable(old);
    appendResult(old, {u"13"_s, u"考生"_s, 50, 0, 0, 0, 0, u"第1套试卷"_s, u"2026/12/14"_s});
    storeResult(folder, {u"14"_s, u"考生"_s, 1, 0, 0, 0, 0, u"第1套试卷"_s, u"2026/12/14"_s},
                {{1, QuestionType::SingleChoice, u"10099"_s, u"A"_s, u"A"_s, true, 1}},
                test::suiteKey());
}

QJsonArray rowOf(const QJsonObject& sheet, int row)
{
    return sheet[u"cells"_s].toArray()[row].toArray();
}

QString textAt(const QJsonObject& sheet, int row, int column)
{
    return rowOf(sheet, row)[column].toObject()[u"value"_s].toString();
}

double numberAt(const QJsonObject& sheet, int row, int column)
{
    const QJsonObject cell = rowOf(sheet, row)[column].toObject();
    // Anything but xlrd's number type gives -1e9, so a text or empty cell fails a numeric
    // comparison instead of reading as 0.
    return cell[u"type"_s].toInt() == 2 ? cell[u"value"_s].toDouble() : -1e9;
}

// A folder on a disk of 200 KB, filled to the last byte. Mounting needs root; without it
// the folder is not made.
class FullDisk
{
public:
    // Gives up, leaving isFull() false, unless it runs as root, the mount point exists and mount
    // succeeds.
    FullDisk()
    {
        if (::geteuid() != 0 || !m_mountPoint.isValid() ||
            QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=200k"_s, u"tmpfs"_s,
                                           m_mountPoint.path()}) != 0)
            return;
        m_mounted = true;
        // Unbuffered, so each 512-byte write reaches tmpfs and the disk-full failure surfaces at
        // the write itself instead of at a later flush.
        QFile filler(QDir(m_mountPoint.path()).filePath(u"filler"_s));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        // Stops at the first short or failed write; the disk counts as full only if that failure
        // was out of space, reported as ResourceError.
        while (filler.write(block) == block.size()) {
        }
        m_full = filler.error() == QFileDevice::ResourceError;
    }
    // Unmounts in the destructor body, before m_mountPoint's own destructor removes the emptied
    // folder.
    ~FullDisk()
    {
        if (m_mounted)
            QProcess::execute(u"umount"_s, {m_mountPoint.path()});
    }
    // A copy would unmount the same mount point a second time.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isFull() const { return m_full; }
    QString path() const { return m_mountPoint.path(); }
    // Every name in the folder but the filler.
    QStringList written() const
    {
        // Lists hidden and system entries too, so a leftover temporary name or journal next to the
        // filler would show up.
        QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
        names.removeOne(u"filler"_s);
        return names;
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    bool m_full = false;
};

} // namespace

class TestSummaryRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analysesTheClass();
    void argumentsChooseTheWay_data();
    void argumentsChooseTheWay();
    void runsFromATerminal();
    void namesTheFolderItWroteTo_data();
    void namesTheFolderItWroteTo();
    void namesAResultFileQtDoesNotList();
    void fullDiskIsNamedForTheSummary();
    void removesWhatAKilledRunLeft_data();
    void removesWhatAKilledRunLeft();
    void fullDiskIsNamedForTheSpreadsheet();
    void spreadsheetTakenWhileReading();
    void stopLeavesTheSummaryAsItWas();
};

void TestSummaryRun::analysesTheClass()
{
    QTemporaryDir results;
    QTemporaryDir out;
    for (const Candidate& candidate : kClass)
        storeCandidate(results.path(), candidate);
    storeStrangers(results.path());
    const QHash<QString, QString> texts{{u"10001"_s, u"第一题\r\n第二行"_s},
                                        {u"20001"_s, u"多选"_s},
                                        {u"30001"_s, u"判断"_s},
                                        {u"40001"_s, u"填空"_s}};

    // Sixty full marks sets the top of the score bands: ten bands of six.
    const SummaryRunReport report =
        runSummary({results.path(), out.path(), texts, 60}, test::suiteKey());
    QVERIFY(report.written);
    // The only message lists the two strangers: collected, but their answers are kept out of the
    // question analysis.
    QCOMPARE(report.messages.size(), 1);
    QVERIFY2(report.messages[0].text.contains(
                 u"以下 2 个文件的成绩已汇总，但其中的答题记录未用于试题分析：\r"
                 "13考生.mdb：其中没有“答题”表\r14考生.mdb：题号 10099 不在题库中"_s),
             qPrintable(report.messages[0].text));

    QJsonObject book;
    test::readWithXlrd(QDir(out.path()).filePath(u"成绩汇总.xls"_s), book);
    const QJsonArray sheets = book[u"sheets"_s].toArray();
    QStringList names;
    for (const QJsonValue& sheet : sheets)
        names.append(sheet.toObject()[u"name"_s].toString());
    QCOMPARE(names, (QStringList{u"Sheet1"_s, u"试题分析"_s, u"答题明细"_s, u"分数分布"_s}));
    // A header plus fourteen rows: the strangers are summed into Sheet1 like everyone else.
    QCOMPARE(sheets[0].toObject()[u"cells"_s].toArray().size(), 15);

    // 题型, 题号, 题目, 作答人数, 答对人数, 正确率, 区分度, 常见错误答案, 错误次数, 提示.
    // Twelve candidates: groups of four; the bottom one takes 07 before 08 and 09.
    const QJsonObject analysis = sheets[1].toObject();
    struct Expected
    {
        QString type, id, text;
        int had, right;
        double facility, discrimination;
        QString wrong;
        int wrongCount;
        QString hint;
    };
    // 10001 worked: six A's (01 to 05 and 07) are right, and B is the commonest wrong answer, four
    // times. The top group 01 to 04 scores 4 right and the bottom group 07, 10, 11, 12 scores 1,
    // so (4−1)/4 = 0.75. The CR LF in its text is shown as a single space.
    const QList<Expected> expected{
        {u"单选题"_s, u"10001"_s, u"第一题 第二行"_s, 12, 6, 0.5, 0.75, u"B"_s, 4, {}},
        {u"多选题"_s, u"20001"_s, u"多选"_s, 12, 6, 0.5, 0.75, u"A"_s, 5, {}},
        {u"是非题"_s, u"30001"_s, u"判断"_s, 4, 0, 0, 0, u"N"_s, 4, u"偏难，区分度低"_s},
        {u"填空题"_s, u"40001"_s, u"填空"_s, 12, 5, 5.0 / 12, 0.75, u"GPU"_s, 4, {}},
    };
    QCOMPARE(analysis[u"cells"_s].toArray().size(), 1 + expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        QCOMPARE(textAt(analysis, i + 1, 0), e.type);
        QCOMPARE(textAt(analysis, i + 1, 1), e.id);
        QCOMPARE(textAt(analysis, i + 1, 2), e.text);
        QCOMPARE(numberAt(analysis, i + 1, 3), e.had);
        QCOMPARE(numberAt(analysis, i + 1, 4), e.right);
        QCOMPARE(numberAt(analysis, i + 1, 5), e.facility);
        QCOMPARE(numberAt(analysis, i + 1, 6), e.discrimination);
        QCOMPARE(textAt(analysis, i + 1, 7), e.wrong);
        QCOMPARE(numberAt(analysis, i + 1, 8), e.wrongCount);
        // The hint cell may be absent, so a short row is read as an empty hint.
        QCOMPARE(rowOf(analysis, i + 1).size() > 9 ? textAt(analysis, i + 1, 9) : QString(),
                 e.hint);
    }

    // The twelve candidates in the summary's order; the two strangers are left out.
    const QJsonObject detail = sheets[2].toObject();
    QCOMPARE(detail[u"cells"_s].toArray().size(), 13);
    QCOMPARE(textAt(detail, 0, 6), u"40001"_s);
    // Row 4 is candidate 04, whose total is 2: √ marks a right answer, and a wrong one shows the
    // answer given (A for 20001, N for 30001).
    QCOMPARE(textAt(detail, 4, 0), u"04"_s);
    QCOMPARE(numberAt(detail, 4, 2), 2);
    QCOMPARE(textAt(detail, 4, 3), u"√"_s);
    QCOMPARE(textAt(detail, 4, 4), u"A"_s);
    QCOMPARE(textAt(detail, 4, 5), u"N"_s);
    QCOMPARE(textAt(detail, 4, 6), u"√"_s);
    // Row 11 is candidate 11: "-" marks a blank answer, and an empty cell marks a question not on
    // the paper.
    QCOMPARE(textAt(detail, 11, 3), u"-"_s);
    QCOMPARE(rowOf(detail, 11)[5].toObject()[u"type"_s].toInt(), 0); // not on the paper
    QCOMPARE(textAt(detail, 11, 6), u"-"_s);

    // Every collected total, strangers included: highest 50, of 60 full marks, in bands
    // of six.
    const QJsonObject spread = sheets[3].toObject();
    // Worked figures: 17 + 50 + 1 = 68 over 14 totals. Sorted, they run
    // 0,0,0,1,1,1,1,2,2,2,2,3,3,50, so the median of the 7th and 8th is (1+2)/2 = 1.5.
    const QList<std::pair<QString, double>> figures{
        {u"人数"_s, 14},    {u"平均分"_s, 68.0 / 14},
        {u"中位数"_s, 1.5}, {u"标准差"_s, 12.557622288913631},
        {u"最高分"_s, 50},  {u"最低分"_s, 0}};
    for (int i = 0; i < figures.size(); ++i) {
        QCOMPARE(textAt(spread, i, 0), figures[i].first);
        // Compared after rounding to 1e-9, so floating-point noise in the mean and standard
        // deviation does not fail the test.
        QCOMPARE(qRound64(numberAt(spread, i, 1) * 1e9), qRound64(figures[i].second * 1e9));
    }
    QCOMPARE(textAt(spread, 7, 0), u"分数段"_s);
    // Thirteen totals fall in 0-6; only 13's 50 lands in 48-54, and 54-60 is listed though empty.
    QCOMPARE(textAt(spread, 8, 0), u"0-6"_s);
    QCOMPARE(numberAt(spread, 8, 1), 13);
    QCOMPARE(textAt(spread, 16, 0), u"48-54"_s);
    QCOMPARE(numberAt(spread, 16, 1), 1);
    QCOMPARE(textAt(spread, 17, 0), u"54-60"_s);
    QCOMPARE(numberAt(spread, 17, 1), 0);
    // The window's chart draws the bands the sheet lists.
    QCOMPARE(report.distribution.bands.size(), 10);
    QCOMPARE(report.distribution.bands[0].count, 13);
    QCOMPARE(bandLabel(report.distribution.bands[8]), u"48-54"_s);
}

void TestSummaryRun::argumentsChooseTheWay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // "window", "command", "monitor" or the start of the complaint
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("out"); // for "monitor", the folder
    // With no option the window opens; parse result std::monostate.
    QTest::newRow("none") << QStringList{u"korvtally"_s} << u"window"_s << QString();
    // The value may follow as a separate word or after "=", as the next row shows.
    QTest::newRow("folder") << QStringList{u"korvtally"_s, u"--folder"_s, u"/r"_s} << u"command"_s
                            << QString();
    QTest::newRow("folder and out")
        << QStringList{u"korvtally"_s, u"--folder=/r"_s, u"--out"_s, u"/o"_s} << u"command"_s
        << u"/o"_s;
    // --out alone, or a folder that is only blank, gets the usage text.
    QTest::newRow("out alone") << QStringList{u"korvtally"_s, u"--out"_s, u"/o"_s} << u"用法"_s
                               << QString();
    QTest::newRow("empty folder") << QStringList{u"korvtally"_s, u"--folder"_s, u" "_s} << u"用法"_s
                                  << QString();
    QTest::newRow("monitor") << QStringList{u"korvtally"_s, u"--monitor"_s} << u"monitor"_s
                             << QString();
    QTest::newRow("monitor of a folder")
        << QStringList{u"korvtally"_s, u"--monitor"_s, u"--folder"_s, u"/r"_s} << u"monitor"_s
        << u"/r"_s;
    // --monitor accepts --folder but refuses --out.
    QTest::newRow("monitor with out")
        << QStringList{u"korvtally"_s, u"--monitor"_s, u"--out"_s, u"/o"_s} << u"--out 只用于"_s
        << QString();
    QTest::newRow("unknown option")
        << QStringList{u"korvtally"_s, u"--monitr"_s} << u"不认识的选项“monitr”"_s << QString();
    QTest::newRow("missing value")
        << QStringList{u"korvtally"_s, u"--folder"_s} << u"选项后面缺少文件夹"_s << QString();
    QTest::newRow("stray word") << QStringList{u"korvtally"_s, u"--folder"_s, u"/r"_s, u"x"_s}
                                << u"不认识的参数“x”"_s << QString();
}

void TestSummaryRun::argumentsChooseTheWay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, way);
    QFETCH(QString, out);
    // The way named in the row decides which variant alternative must be held; for an error it is
    // the QString complaint, which must start with the row's text.
    const TallyArguments parsed = parseTallyArguments(arguments);
    if (way == u"window"_s) {
        QVERIFY(std::holds_alternative<std::monostate>(parsed));
    } else if (way == u"monitor"_s) {
        QCOMPARE(std::get<MonitorCommandLine>(parsed).folder, out);
    } else if (way == u"command"_s) {
        QCOMPARE(std::get<TallyCommandLine>(parsed).folder, u"/r"_s);
        QCOMPARE(std::get<TallyCommandLine>(parsed).out, out);
    } else {
        QVERIFY(std::get<QString>(parsed).startsWith(way));
    }
}

void TestSummaryRun::runsFromATerminal()
{
    QTemporaryDir results;
    QTemporaryDir out;
    storeCandidate(results.path(), kClass[0]);
    QProcess tally;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all: the summary must not need one.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    tally.setProcessEnvironment(environment);
    // KORV_BIN_DIR must be defined at build time as the folder holding the built korvtally.
    tally.start(QStringLiteral(KORV_BIN_DIR "/korvtally"),
                {u"--folder"_s, results.path(), u"--out"_s, out.path()});
    QVERIFY(tally.waitForFinished(60000));
    const QString printed = QString::fromUtf8(tally.readAllStandardOutput());
    QCOMPARE(tally.exitCode(), 0);
    QVERIFY2(printed.contains(u"成绩汇总已经完成"_s), qPrintable(printed));
    // The command-line run leaves both the summary database and the four-sheet spreadsheet in
    // --out.
    QVERIFY(QFileInfo::exists(QDir(out.path()).filePath(u"成绩汇总.mdb"_s)));
    QJsonObject book;
    test::readWithXlrd(QDir(out.path()).filePath(u"成绩汇总.xls"_s), book);
    QCOMPARE(book[u"sheets"_s].toArray().size(), 4);

    QTemporaryDir empty;
    // The same QProcess is reused once the first run has finished; a folder without result files
    // must end with exit code 1 and the complaint.
    tally.start(QStringLiteral(KORV_BIN_DIR "/korvtally"),
                {u"--folder"_s, empty.path(), u"--out"_s, out.path()});
    QVERIFY(tally.waitForFinished(60000));
    QCOMPARE(tally.exitCode(), 1);
    QVERIFY(QString::fromUtf8(tally.readAllStandardOutput()).contains(u"没有学生的'成绩'文件"_s));
}

void TestSummaryRun::namesTheFolderItWroteTo_data()
{
    QTest::addColumn<QString>("out"); // as typed after --out, from where korvtally starts
    // "<absolute>" stands for start/D2 spelled out in full; the other two are resolved against the
    // working directory.
    QTest::newRow("absolute") << u"<absolute>"_s;
    QTest::newRow("relative") << u"D2"_s;
    QTest::newRow("relative, with dots") << u"./D2/../D2/"_s;
}

void TestSummaryRun::namesTheFolderItWroteTo()
{
    QFETCH(QString, out);
    QTemporaryDir results;
    QTemporaryDir start;
    storeCandidate(results.path(), kClass[0]);
    const QString written = QDir(start.path()).filePath(u"D2"_s);
    QVERIFY(QDir(written).mkpath(u"."_s));
    QProcess tally;
    // Relative --out values resolve from here, so all three rows write into the same D2.
    tally.setWorkingDirectory(start.path());
    tally.start(
        QStringLiteral(KORV_BIN_DIR "/korvtally"),
        {u"--folder"_s, results.path(), u"--out"_s, out == u"<absolute>"_s ? written : out});
    QVERIFY(tally.waitForFinished(60000));
    QCOMPARE(tally.exitCode(), 0);
    QVERIFY(QFileInfo::exists(QDir(written).filePath(u"成绩汇总.xls"_s)));
    const QString printed = QString::fromUtf8(tally.readAllStandardOutput());
    // The closing message must name the folder as a cleaned absolute native path, whatever
    // spelling was typed.
    QVERIFY2(printed.contains(u"成绩汇总已经完成，请打开'"_s + QDir::toNativeSeparators(written) +
                              u"'文件夹下的\n'成绩汇总.XLS'的文件查看学生成绩。"_s),
             qPrintable(printed));
}

void TestSummaryRun::namesAResultFileQtDoesNotList()
{
    QTemporaryDir results;
    QTemporaryDir out;
    // Named by its bytes, as a PC set to another encoding names it: no QString does.
    const QByteArray raw = QFile::encodeName(results.path()) + "/\xD5\xC5\xC8\xFD.mdb";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);

    // Removed straight after the run and before any check can return early, so the odd name never
    // outlives the test.
    const SummaryRunReport report =
        runSummary({results.path(), out.path(), std::nullopt, std::nullopt}, test::suiteKey());
    ::unlink(raw.constData());

    QVERIFY(!report.written);
    // The file cannot be read, so nothing is exported: first the no-data message, then the file
    // named by its escaped bytes with the undecodable-name reason.
    QCOMPARE(report.messages.size(), 2);
    QCOMPARE(report.messages[0].text, u"没有数据导出"_s);
    QCOMPARE(report.messages[1].text,
             u"以下 1 个文件未能汇总，请检查：\r\\xD5\\xC5\\xC8\\xFD.mdb："_s +
                 undecodableNameText());
}

void TestSummaryRun::fullDiskIsNamedForTheSummary()
{
    FullDisk disk;
    // Skipped unless FullDisk could mount and fill its small disk.
    if (!disk.isFull())
        QSKIP("a full disk needs root to mount a small one");
    QTemporaryDir results;
    storeCandidate(results.path(), kClass[0]);

    const SummaryRunReport report =
        runSummary({results.path(), disk.path(), std::nullopt, std::nullopt}, test::suiteKey());

    QVERIFY(!report.written);
    QCOMPARE(report.messages.size(), 1);
    // The message names the summary database, which is written before the spreadsheet, and says
    // nothing was summed.
    QCOMPARE(report.messages[0].text,
             u"磁盘已满，无法写出'%1'文件夹下的'成绩汇总.mdb'。\r请腾出磁盘空间后再运行本程序。"
             "没有汇总任何成绩。"_s.arg(QDir::toNativeSeparators(disk.path())));
    // Nothing, not even a temporary name, is left on the full disk.
    QCOMPARE(disk.written(), QStringList{});
}

void TestSummaryRun::removesWhatAKilledRunLeft_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minutesOld");
    QTest::addColumn<bool>("removed");
    // A 32-character hexadecimal id like the one a run puts in its temporary name.
    const QString id = u"0123456789abcdef0123456789abcdef"_s;
    // Only a stale temporary summary, or its journal, is removed; a fresh one may belong to a run
    // still going.
    QTest::newRow("summary left") << u".成绩汇总.mdb-"_s + id + u".part"_s << 30 << true;
    QTest::newRow("its journal") << u".成绩汇总.mdb-"_s + id + u".part-journal"_s << 30 << true;
    QTest::newRow("being written") << u".成绩汇总.mdb-"_s + id + u".part"_s << 0 << false;
    // A different base name, or an id that is not hex, is not the run's own file and is kept.
    QTest::newRow("a desk's result") << u".2026001张三.mdb-"_s + id + u".part"_s << 30 << false;
    QTest::newRow("teacher's file") << u".成绩汇总.mdb-笔记.part"_s << 30 << false;
}

// A run killed while it collected leaves its summary under the temporary name; the next
// run clears away its own and nothing else.
void TestSummaryRun::removesWhatAKilledRunLeft()
{
    QFETCH(QString, name);
    QFETCH(int, minutesOld);
    QFETCH(bool, removed);
    QTemporaryDir results;
    QTemporaryDir out;
    storeCandidate(results.path(), kClass[0]);
    const QString path = QDir(out.path()).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sets the modification time back by the row's minutes, so the file's age decides whether the
    // run removes it.
    QVERIFY(file.write("left") == 4 && file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesOld),
                             QFileDevice::FileModificationTime));
    file.close();

    const SummaryRunReport report =
        runSummary({results.path(), out.path(), std::nullopt, std::nullopt}, test::suiteKey());

    QVERIFY(report.written);
    QCOMPARE(QFileInfo::exists(path), !removed);
}

void TestSummaryRun::fullDiskIsNamedForTheSpreadsheet()
{
    FullDisk disk;
    if (!disk.isFull())
        QSKIP("a full disk needs root to mount a small one");
    const QString path = QDir(disk.path()).filePath(u"成绩汇总.xls"_s);
    const ResultRecord record{
        u"01"_s, u"考生"_s, 1, 1, 0, 0, 0, u"第1套试卷"_s, u"2026/12/14 09:00:00"_s};

    QCOMPARE(exportSummary(path, summaryWorkbook({record})), ExportOutcome::DiskFull);
    QCOMPARE(disk.written(), QStringList{});
}

// A folder that appears at the spreadsheet's name once every file is read stands in for a
// spreadsheet another program opened meanwhile (one there from the start is refused
// before collecting): the summary is whole, and the closing message still names the
// files not collected.
void TestSummaryRun::spreadsheetTakenWhileReading()
{
    QTemporaryDir results;
    QTemporaryDir out;
    storeCandidate(results.path(), kClass[0]);
    // An .attempt file counts as an unfinished exam; it is left out and named at the end of the
    // message.
    QFile unfinished(QDir(results.path()).filePath(u"02考生.attempt"_s));
    QVERIFY(unfinished.open(QIODevice::WriteOnly) && unfinished.write("journal") == 7);
    unfinished.close();
    const QString spreadsheet = QDir(out.path()).filePath(u"成绩汇总.xls"_s);

    const SummaryRunReport report =
        runSummary({results.path(), out.path(), std::nullopt, std::nullopt}, test::suiteKey(),
                   [&](qsizetype done, qsizetype total) {
                       // Called after each file; when done equals total every file has been read,
                       // and the folder then blocks the spreadsheet from being replaced.
                       if (done == total)
                           QVERIFY(QDir(spreadsheet).mkpath(u"held"_s));
                   });

    QVERIFY(!report.written);
    QCOMPARE(report.messages.size(), 1);
    QCOMPARE(report.messages[0].kind, SummaryMessage::Kind::Critical);
    const QString& text = report.messages[0].text;
    QVERIFY2(text.startsWith(u"无法替换'%1'文件夹下的'成绩汇总.XLS'"_s.arg(
                 QDir::toNativeSeparators(out.path()))),
             qPrintable(text));
    QVERIFY2(text.endsWith(u"未完成的考试（仍在进行或中途中断），未汇总：\r02考生.attempt"_s),
             qPrintable(text));
    Database summary = Database::openPlain(QDir(out.path()).filePath(u"成绩汇总.mdb"_s));
    QCOMPARE(test::storedResults(summary).size(), 1);
}

// Stopped while it reads: no message, the earlier summary and spreadsheet untouched and
// no part of a new one left behind.
void TestSummaryRun::stopLeavesTheSummaryAsItWas()
{
    QTemporaryDir results;
    QTemporaryDir out;
    for (const Candidate& candidate : kClass)
        storeCandidate(results.path(), candidate);
    const QDir output(out.path());
    // Each QFile closes at the end of its pass, so both earlier files are complete before the run
    // starts.
    for (const QString& name : {u"成绩汇总.mdb"_s, u"成绩汇总.xls"_s}) {
        QFile earlier(output.filePath(name));
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    }
    std::stop_source stop;
    qsizetype heard = 0;

    const SummaryRunReport report =
        runSummary({results.path(), out.path(), std::nullopt, std::nullopt, stop.get_token()},
                   test::suiteKey(), [&](qsizetype, qsizetype) {
                       ++heard;
                       // Asks to stop from the first progress call, so the run halts at the next
                       // file.
                       stop.request_stop();
                   });

    QVERIFY(report.stopped);
    QVERIFY(!report.written);
    QCOMPARE(report.messages, QList<SummaryMessage>{});
    QCOMPARE(heard, 1); // the run ends at the file after the stop
    // Hidden and system entries are listed too, so a temporary summary or journal left behind
    // would fail here.
    QCOMPARE(output.entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{u"成绩汇总.mdb"_s, u"成绩汇总.xls"_s}));
    for (const QString& name : {u"成绩汇总.mdb"_s, u"成绩汇总.xls"_s}) {
        QFile kept(output.filePath(name));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
    }
}

QTEST_GUILESS_MAIN(TestSummaryRun)
#include "tst_summaryrun.moc"
