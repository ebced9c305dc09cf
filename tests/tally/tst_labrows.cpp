#include "tally/LabRows.h"
#include "tally/LabTexts.h"
#include "tests/tally/LabRowNames.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30, 0));

LabJournal journal(const QString& number, const QString& name, int secondsAgo, int answered = 1)
{
    return {number + name + u".attempt"_s, kNow.addSecs(-secondsAgo),
            JournalProgress{number, name, u"第1套试卷"_s, answered, 5, 65'000}};
}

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
    const QList<LabRow> rows = labRows({{journal(u"1"_s, u"甲"_s, secondsAgo)}, {}, {}}, kNow, 180);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(int(rows[0].state), state);
}

void TestLabRows::oneRowPerCandidate()
{
    QList<AnswerRow> answers(4);
    answers[0].answer = u"A"_s;
    answers[2].answer = u"乙醇"_s;
    answers[3].answer = u"  "_s; // blanks are no answer
    LabFolderContent content;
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
    content.laterAttempts = {u"3丙.mdb.2"_s, u"3丙.mdb.3"_s, u"33丙.mdb.9"_s};

    const QList<LabRow> rows = labRows(content, kNow, 180);
    QCOMPARE(test::rowNames(rows),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"broken.attempt"_s, u"forged.mdb"_s}));
    QCOMPARE(int(rows[0].state), int(LabState::Answering));
    QCOMPARE(rows[0].answered, 2);
    QCOMPARE(rows[1].answered, 4);
    QCOMPARE(rows[1].usedMs, 65'000);

    const LabRow& handedIn = rows[2];
    QCOMPARE(int(handedIn.state), int(LabState::Finished));
    QCOMPARE(handedIn.score, 88);
    QCOMPARE(handedIn.answered, 2);
    QCOMPARE(handedIn.total, 4);
    QCOMPARE(handedIn.usedMs, std::nullopt);
    QCOMPARE(handedIn.laterAttempt, 3);
    QCOMPARE(rows[0].laterAttempt, 0);

    QCOMPARE(int(rows[3].state), int(LabState::Unreadable));
    QCOMPARE(rows[3].problem, u"文件已损坏"_s);
    QCOMPARE(countStates(rows), (LabCounts{2, 1, 0, 2}));
}

void TestLabRows::csvKeepsTheTableAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << u"张三"_s << "张三"_ba;
    QTest::newRow("comma") << u"张,三"_s << "\"张,三\""_ba;
    QTest::newRow("quote") << u"张\"三"_s << "\"张\"\"三\""_ba;
    QTest::newRow("line break") << u"张\n三"_s << "\"张\n三\""_ba;
    QTest::newRow("formula") << u"=HYPERLINK(\"x\")"_s << "\"'=HYPERLINK(\"\"x\"\")\""_ba;
    QTest::newRow("plus") << u"+1"_s << "'+1"_ba;
    QTest::newRow("at") << u"@SUM(A1)"_s << "'@SUM(A1)"_ba;
}

void TestLabRows::csvKeepsTheTableAsText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    const QList<LabRow> rows = labRows({{journal(u"2026001"_s, name, 30, 3)}, {}, {}}, kNow, 180);
    const QByteArray csv = labCsv(rows);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF学号,姓名,试卷,状态,已答,已用时间,最后操作,总分,备注\r\n"));
    const QByteArray expected = "2026001," + field + ",第1套试卷,答题中,3 题（共 5 题）,00:01:05," +
                                kNow.addSecs(-30).toString(u"HH:mm:ss"_s).toUtf8() + ",,\r\n";
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2), expected);
}

QTEST_GUILESS_MAIN(TestLabRows)
#include "tst_labrows.moc"
