/*
 * Tests the row building of the invigilator's table without touching any files: each journal and
 * result is built in memory with a modification time counted back from a fixed now, and labRows
 * turns that folder content and the limits into sorted rows with a state each. The cell,
 * count-line and CSV functions then turn those rows into the texts shown on screen and exported.
 * The cases pin down where a desk turns silent, when a paper's time counts as over, how the last
 * action and idleness are read from the journal, how attempts are counted across result files and
 * names, and how CSV fields are quoted.
 */
#include "tally/LabRows.h"
#include "tally/LabTexts.h"
#include "tests/tally/LabRowNames.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::reader;
using namespace korv::tally;

namespace {

// A fixed now, so the times shown in the cells can be worked out exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30, 0));
// Silent after 180 s without a change to the journal; idle after 300 s without an answer.
const LabLimits kLimits{.silentSeconds = 180, .idleSeconds = 300};

// The journal is named number plus name, dated secondsAgo before now, and holds a five-question
// paper; answeredMs, when given, is the time used at the last answer.
LabJournal journal(const QString& number, const QString& name, int secondsAgo, int answered = 1,
                   std::int64_t usedMs = 65'000, std::optional<std::int64_t> answeredMs = {})
{
    return {number + name + u".attempt"_s, kNow.addSecs(-secondsAgo),
            JournalProgress{number, name, u"第1套试卷"_s, answered, 5, usedMs, answeredMs}};
}

LabLimits paperTime(std::optional<int> minutes, bool countUp)
{
    LabLimits limits = kLimits;
    limits.minutes = minutes;
    limits.countUp = countUp;
    return limits;
}

// Only the total score is set; the part scores are zero and the submission time is fixed, since
// the rows read neither.
LabResult result(const QString& number, const QString& name, int secondsAgo, int score,
                 AnswerRowsReading answers = QList<AnswerRow>{})
{
    const ResultRecord record{
        number, name, score, 0, 0, 0, 0, u"随机组卷"_s, u"2026/12/14 09:20:00"_s};
    return {number + name + u".mdb"_s, kNow.addSecs(-secondsAgo),
            ResultFileContent{record, std::move(answers)}};
}

} // namespace

class TestLabRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runningOrSilent_data();
    void runningOrSilent();
    void oneRowPerCandidate();
    void pastItsTime_data();
    void pastItsTime();
    void overtimeIsItsOwnState_data();
    void overtimeIsItsOwnState();
    void lastActionIsTheLastAnswer_data();
    void lastActionIsTheLastAnswer();
    void laterAttemptUnderWay_data();
    void laterAttemptUnderWay();
    void laterAttemptUnderAnotherName();
    void countsLine_data();
    void countsLine();
    void csvKeepsTheTableAsText_data();
    void csvKeepsTheTableAsText();
};

void TestLabRows::runningOrSilent_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<int>("state");
    const int answering = int(LabState::Answering);
    const int silent = int(LabState::Silent);
    QTest::newRow("just now") << 0 << answering;
    // The limit is inclusive: 180 s is still answering, 181 s is silent.
    QTest::newRow("at the limit") << 180 << answering;
    QTest::newRow("past the limit") << 181 << silent;
    QTest::newRow("long gone") << 3600 << silent;
    // Another PC's clock ahead of this one.
    QTest::newRow("later than now") << -600 << answering;
}

void TestLabRows::runningOrSilent()
{
    QFETCH(int, secondsAgo);
    QFETCH(int, state);
    const QList<LabRow> rows =
        labRows({{journal(u"1"_s, u"甲"_s, secondsAgo)}, {}, {}}, kNow, kLimits);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(int(rows[0].state), state);
}

void TestLabRows::oneRowPerCandidate()
{
    // Four answer rows, of which only "A" and "乙醇" count: the default empty one and the one of
    // spaces do not, so the finished row shows 2 of 4.
    QList<AnswerRow> answers(4);
    answers[0].answer = u"A"_s;
    answers[2].answer = u"乙醇"_s;
    answers[3].answer = u"  "_s; // blanks are no answer
    LabFolderContent content;
    // A file that could not be read is given as a problem text instead of content.
    content.results = {result(u"3"_s, u"丙"_s, 600, 88, answers),
                       result(u"1"_s, u"甲"_s, 300, 70),
                       {u"forged.mdb"_s, kNow, QString(u"不是考试结果文件"_s)}};
    content.journals = {
        journal(u"2"_s, u"乙"_s, 10, 4),
        // Handed in: the journal, written before the result file, is about to go. Seen
        // changing only now, it still does not count as a second attempt.
        LabJournal{u"3丙.attempt"_s, kNow, JournalProgress{u"3"_s, u"丙"_s, {}, 0, 5, 0},
                   kNow.addSecs(-700)},
        // A second attempt under way: the journal changed after the result file.
        journal(u"1"_s, u"甲"_s, 5, 2),
        {u"broken.attempt"_s, kNow, QString(u"文件已损坏"_s)},
    };
    // "3丙.mdb.2" and "3丙.mdb.3" belong to 3丙, the highest giving laterAttempt 3; "33丙.mdb.9"
    // belongs to another number whose digits begin the same and is not counted for 3丙.
    content.laterAttempts = {u"3丙.mdb.2"_s, u"3丙.mdb.3"_s, u"33丙.mdb.9"_s};

    const QList<LabRow> rows = labRows(content, kNow, kLimits);
    // Numbered rows first, by number, then the unreadable files by their names.
    QCOMPARE(test::rowNames(rows),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"broken.attempt"_s, u"forged.mdb"_s}));
    QCOMPARE(int(rows[0].state), int(LabState::Answering));
    QCOMPARE(rows[0].answered, 2);
    QCOMPARE(rows[1].answered, 4);
    // The used time comes from the journal, 65 000 ms by default.
    QCOMPARE(rows[1].usedMs, 65'000);

    const LabRow& handedIn = rows[2];
    QCOMPARE(int(handedIn.state), int(LabState::Finished));
    QCOMPARE(handedIn.score, 88);
    QCOMPARE(handedIn.answered, 2);
    // Answered and total come from the result's answer list, not from the journal's five.
    QCOMPARE(handedIn.total, 4);
    // A result file carries no used time, so the row has none.
    QCOMPARE(handedIn.usedMs, std::nullopt);
    QCOMPARE(handedIn.laterAttempt, 3);
    // 1甲's journal changed 5 s ago, after its result 300 s ago, so it is answering again; with no
    // later result file named, its laterAttempt stays 0.
    QCOMPARE(rows[0].laterAttempt, 0);

    QCOMPARE(int(rows[3].state), int(LabState::Unreadable));
    QCOMPARE(rows[3].problem, u"文件已损坏"_s);
    // Rows 1 and 2 answering, 3 finished, no silent desk, two unreadable files.
    QCOMPARE(countStates(rows), (LabCounts{2, 1, 0, 2}));
}

void TestLabRows::pastItsTime_data()
{
    QTest::addColumn<std::optional<int>>("minutes");
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<qint64>("usedMs");
    QTest::addColumn<bool>("past");
    // As the desk's own clock shows it: whole seconds, counting down over at the limit,
    // counting up once past it.
    QTest::newRow("down, a second before") << std::optional(90) << false << 5'399'999LL << false;
    QTest::newRow("down, at the limit") << std::optional(90) << false << 5'400'000LL << true;
    QTest::newRow("down, long past") << std::optional(90) << false << 7'200'000LL << true;
    // Counting up, 5 400 999 ms still shows 90:00 and is not over; 5 401 000 ms shows 90:01 and
    // is.
    QTest::newRow("up, at the limit") << std::optional(90) << true << 5'400'999LL << false;
    QTest::newRow("up, a second past") << std::optional(90) << true << 5'401'000LL << true;
    QTest::newRow("up, before") << std::optional(30) << true << 60'000LL << false;
    // 200 minutes are 12 000 000 ms exactly, over when counting down; the time runs past three
    // hours.
    QTest::newRow("three hours and more") << std::optional(200) << false << 12'000'000LL << true;
    // Zero minutes counting down are over at once.
    QTest::newRow("no minutes, at once down") << std::optional(0) << false << 0LL << true;
    // With no minutes known, no time counts as over, not even a whole day.
    QTest::newRow("bank not read") << std::optional<int>() << false << 86'400'000LL << false;
}

void TestLabRows::pastItsTime()
{
    QFETCH(std::optional<int>, minutes);
    QFETCH(bool, countUp);
    QFETCH(qint64, usedMs);
    QFETCH(bool, past);
    // Written in full because the test slot has the same name.
    QCOMPARE(korv::tally::pastItsTime(usedMs, paperTime(minutes, countUp)), past);
}

void TestLabRows::overtimeIsItsOwnState_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<qint64>("usedMs");
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<int>("state");
    const int answering = int(LabState::Answering);
    const int overtime = int(LabState::Overtime);
    const int silent = int(LabState::Silent);
    // 45 minutes are 2 700 000 ms; 2 000 000 ms is within them.
    QTest::newRow("within the time") << 5 << 2'000'000LL << false << answering;
    // Counting down, reaching 2 700 000 ms exactly is already over.
    QTest::newRow("past the time") << 5 << 2'700'000LL << false << overtime;
    // Counting up, 2 760 000 ms shows 46:00, a minute over.
    QTest::newRow("counting up, past") << 5 << 2'760'000LL << true << overtime;
    // A desk gone quiet is the graver news.
    QTest::newRow("past the time and silent") << 600 << 2'700'000LL << false << silent;
}

void TestLabRows::overtimeIsItsOwnState()
{
    QFETCH(int, secondsAgo);
    QFETCH(qint64, usedMs);
    QFETCH(bool, countUp);
    QFETCH(int, state);
    const QList<LabRow> rows = labRows({{journal(u"1"_s, u"甲"_s, secondsAgo, 1, usedMs)}, {}, {}},
                                       kNow, paperTime(45, countUp));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(int(rows[0].state), state);
    const LabCounts counts = countStates(rows);
    // Each row counts under its own state only: an overtime desk is not also counted as answering.
    QCOMPARE(counts.overtime, int(state == int(LabState::Overtime)));
    QCOMPARE(counts.answering, int(state == int(LabState::Answering)));
    // The row says so in words as well as in colour.
    QCOMPARE(labCells(rows[0])[3], labStateText(LabState(state)));
}

void TestLabRows::lastActionIsTheLastAnswer_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<std::optional<qint64>>("answeredMs");
    QTest::addColumn<int>("actionSecondsAgo");
    QTest::addColumn<QString>("note");
    // The journal reports 1 000 000 ms used; the last action lies (used − answeredMs) before the
    // journal's time, for example 2 s + 60 s = 62 s ago.
    const qint64 used = 1'000'000;
    QTest::newRow("answered just now") << 2 << std::optional(used) << 2 << QString();
    QTest::newRow("a minute without") << 2 << std::optional(used - 60'000) << 62 << QString();
    QTest::newRow("a moment short of idle")
        << 0 << std::optional(used - 299'000) << 299 << QString();
    QTest::newRow("idle") << 0 << std::optional(used - 300'000) << 300 << u"空闲"_s;
    // An answer at 0 ms puts the last action 1 000 s before the journal's 3 s age, 1003 s ago.
    QTest::newRow("idle since the start") << 3 << std::optional(qint64(0)) << 1003 << u"空闲"_s;
    // A silent desk says more than idleness would.
    QTest::newRow("silent") << 200 << std::optional(used - 600'000) << 800 << QString();
    // A journal of an earlier desk: when it last changed, as before.
    QTest::newRow("earlier desk") << 4 << std::optional<qint64>() << 4 << QString();
    // An answer time later than the used time is ignored and the journal's own time is shown.
    QTest::newRow("answered after now, forged") << 4 << std::optional(used + 1) << 4 << QString();
}

void TestLabRows::lastActionIsTheLastAnswer()
{
    QFETCH(int, secondsAgo);
    QFETCH(std::optional<qint64>, answeredMs);
    QFETCH(int, actionSecondsAgo);
    QFETCH(QString, note);
    const QList<LabRow> rows = labRows(
        {{journal(u"1"_s, u"甲"_s, secondsAgo, 1, 1'000'000, answeredMs)}, {}, {}}, kNow, kLimits);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].lastChange, kNow.addSecs(-actionSecondsAgo));
    const QStringList cells = labCells(rows[0]);
    // Cell 6 shows the last action as HH:mm:ss, cell 8 the note.
    QCOMPARE(cells[6], kNow.addSecs(-actionSecondsAgo).toString(u"HH:mm:ss"_s));
    QCOMPARE(cells[8], note);
}

void TestLabRows::laterAttemptUnderWay_data()
{
    QTest::addColumn<int>("journalSecondsAgo");
    QTest::addColumn<QStringList>("laterAttempts");
    QTest::addColumn<qint64>("answeredMs");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("note");
    // 399 000 ms of the journal's 400 000 ms used, so the last answer came one second before the
    // journal's time.
    const qint64 justNow = 399'000;
    // The result is 600 s old; a journal 700 s old is older than it, so the attempt counts as
    // handed in, while one 5 s old is a second attempt.
    QTest::newRow("first attempt handed in")
        << 700 << QStringList() << justNow << u"已交卷"_s << QString();
    QTest::newRow("second under way")
        << 5 << QStringList() << justNow << u"答题中"_s << u"第 2 次"_s;
    // The kept "1甲.mdb.2" raises the attempt under way to the third; "1甲乙.mdb.3" is another name's
    // file and not counted.
    QTest::newRow("third under way, second kept")
        << 5 << QStringList{u"1甲.mdb.2"_s, u"1甲乙.mdb.3"_s} << justNow << u"答题中"_s
        << u"第 3 次"_s;
    // An answer at 0 ms puts the last one 400 s back, past the 300 s idle limit, so idleness is
    // added to the attempt note.
    QTest::newRow("second under way, idle")
        << 5 << QStringList() << qint64(0) << u"答题中"_s << u"第 2 次；空闲"_s;
    QTest::newRow("handed in, later one kept") << 700 << QStringList{u"1甲.mdb.2"_s} << justNow
                                               << u"已交卷"_s << u"另有第 2 次交卷的结果文件"_s;
}

void TestLabRows::laterAttemptUnderWay()
{
    QFETCH(int, journalSecondsAgo);
    QFETCH(QStringList, laterAttempts);
    QFETCH(qint64, answeredMs);
    QFETCH(QString, state);
    QFETCH(QString, note);
    LabFolderContent content;
    // The result file was written ten minutes ago, by its own time.
    LabResult handedIn = result(u"1"_s, u"甲"_s, 600, 70);
    content.results = {handedIn, result(u"2"_s, u"乙"_s, 600, 80)};
    LabJournal running = journal(u"1"_s, u"甲"_s, 0, 1, 400'000, answeredMs);
    running.modified = kNow.addSecs(-journalSecondsAgo);
    content.journals = {running};
    content.laterAttempts = laterAttempts;
    const QList<LabRow> rows = labRows(content, kNow, kLimits);
    QCOMPARE(test::rowNames(rows), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(labCells(rows[0])[3], state);
    QCOMPARE(labCells(rows[0])[8], note);
    // Another candidate is not counted with them.
    QCOMPARE(labCells(rows[1])[8], QString());
}

void TestLabRows::laterAttemptUnderAnotherName()
{
    // One 学号 signed in under three names, one after the other, and another 学号 whose
    // digits begin the same.
    LabFolderContent content;
    content.results = {result(u"1"_s, u"甲"_s, 900, 70), result(u"11"_s, u"甲"_s, 1200, 50),
                       result(u"1"_s, u"丁"_s, 300, 80)};
    content.journals = {journal(u"1"_s, u"戊"_s, 0, 1, 65'000, 65'000)};
    content.laterAttempts = {u"1甲.mdb.2"_s, u"11甲.mdb.2"_s};
    const QList<LabRow> rows = labRows(content, kNow, kLimits);
    QStringList notes;
    for (const LabRow& row : rows)
        notes.append(row.number + row.name + u": "_s + labCells(row)[8]);
    // Rows sort by number, then by name.
    QCOMPARE(notes,
             (QStringList{u"1丁: 第 3 次"_s, u"1戊: 第 4 次"_s, u"1甲: 另有第 2 次交卷的结果文件"_s,
                          u"11甲: 另有第 2 次交卷的结果文件"_s}));
}

void TestLabRows::countsLine_data()
{
    QTest::addColumn<LabCounts>("counts");
    QTest::addColumn<QString>("text");
    // The parts are joined by two ideographic spaces; overtime is listed second.
    QTest::newRow("none") << LabCounts{}
                          << u"答题中 0 人　　超时 0 人　　已交卷 0 人　　已中断 0 人"_s;
    QTest::newRow("each") << LabCounts{.answering = 12, .finished = 3, .silent = 2, .overtime = 4}
                          << u"答题中 12 人　　超时 4 人　　已交卷 3 人　　已中断 2 人"_s;
    // The unreadable-file part appears when that count is not zero, with its own unit.
    QTest::newRow("unreadable files")
        << LabCounts{.answering = 1, .unreadable = 2}
        << u"答题中 1 人　　超时 0 人　　已交卷 0 人　　已中断 0 人　　无法读取的文件 2 个"_s;
}

void TestLabRows::countsLine()
{
    QFETCH(LabCounts, counts);
    QFETCH(QString, text);
    QCOMPARE(labCountsText(counts), text);
}

void TestLabRows::csvKeepsTheTableAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << u"张三"_s << "张三"_ba;
    // A field holding a comma, a quote or a line break is wrapped in quotes, and any quote inside
    // it is doubled.
    QTest::newRow("comma") << u"张,三"_s << "\"张,三\""_ba;
    QTest::newRow("quote") << u"张\"三"_s << "\"张\"\"三\""_ba;
    QTest::newRow("line break") << u"张\n三"_s << "\"张\n三\""_ba;
    // A field starting with =, + or @ gets a leading apostrophe so a spreadsheet keeps it as text;
    // this one needs quoting as well.
    QTest::newRow("formula") << u"=HYPERLINK(\"x\")"_s << "\"'=HYPERLINK(\"\"x\"\")\""_ba;
    QTest::newRow("plus") << u"+1"_s << "'+1"_ba;
    QTest::newRow("at") << u"@SUM(A1)"_s << "'@SUM(A1)"_ba;
}

void TestLabRows::csvKeepsTheTableAsText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    const QList<LabRow> rows =
        labRows({{journal(u"2026001"_s, name, 30, 3)}, {}, {}}, kNow, kLimits);
    const QByteArray csv = labCsv(rows);
    // The file begins with a UTF-8 byte-order mark, and every line ends in CR LF.
    QVERIFY(csv.startsWith(
        "\xEF\xBB\xBF学号,姓名,试卷,状态,已答,已用时间,最后操作,总分,备注,计算机\r\n"));
    // 65 000 ms used shows as 00:01:05; score, note and computer are empty, leaving three trailing
    // commas.
    const QByteArray expected = "2026001," + field + ",第1套试卷,答题中,3 题（共 5 题）,00:01:05," +
                                kNow.addSecs(-30).toString(u"HH:mm:ss"_s).toUtf8() + ",,,\r\n";
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2), expected);
}

// The row functions need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestLabRows)
#include "tst_labrows.moc"
