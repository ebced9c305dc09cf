// A result folder that anyone in the lab could write into: forged files that crash,
// hang or mislead the database engine lie among three genuine results. Collecting
// must end by itself, take exactly the genuine rows, name every file it skipped and
// leave every file in the folder as it was.
#include "store/Database.h"
#include "store/ResultTable.h"
#include "store/Statement.h"
#include "tally/ResultCollection.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StoredRows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::tally;
using namespace korv::bank;
using namespace korv::test;

namespace {

ResultRecord resultOf(const QString& number, int total)
{
    return {number,    u"考生"_s,         total,
            total / 2, total - total / 2, 0,
            0,         u"第1套试卷"_s,    u"2026/12/13 09:05:03"_s};
}

void writeResult(const QString& path, const ResultRecord& record)
{
    Database file = Database::createEncrypted(path, suiteKey());
    createResultTable(file);
    appendResult(file, record);
}

// A result file whose database was changed by statements no desk runs.
void writeForged(const QString& path, const QStringList& statements)
{
    Database file = Database::createEncrypted(path, suiteKey());
    for (const QString& statement : statements)
        file.execute(statement.toStdString());
}

// Every file below the folder with its bytes, to show that nothing changed.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] =
            QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path).toUtf8() : fileBytes(path);
    }
    return files;
}

// A plain database, as korvtally's summary is, changed by `statements`.
QByteArray plainDatabase(const QStringList& statements)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"planted.mdb"_s);
    {
        Database file = Database::createPlain(path);
        for (const QString& statement : statements)
            file.execute(statement.toStdString());
    }
    return fileBytes(path);
}

// "type name" of every entry of the summary's schema.
QStringList schemaOf(const QString& summaryPath)
{
    Database summary = Database::openPlain(summaryPath);
    Statement entries = summary.prepare("SELECT type, name FROM sqlite_master ORDER BY name");
    QStringList schema;
    while (entries.step())
        schema.append(entries.text(0) + u' ' + entries.text(1));
    return schema;
}

} // namespace

class TestHostileFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plantedJournalWouldRollBackAWritableOpen();
    void forgedFilesCostOnlyThemselves();
    void plantedSummaryIsReplacedNotRead_data();
    void plantedSummaryIsReplacedNotRead();

private:
    // The genuine file 2026001 and a rollback journal that turns its 95 into 0.
    void plantJournal(const QString& folder);
};

void TestHostileFolder::plantJournal(const QString& folder)
{
    const QString genuine = QDir(folder).filePath(u"2026001考生.mdb"_s);
    writeResult(genuine, resultOf(u"2026001"_s, 95));
    // A copy scored 0, then caught in the middle of a change: its journal holds the
    // pages that say 0, and fits the genuine file page for page.
    const QString forger = QDir(folder).filePath(u"../forger.mdb"_s);
    QVERIFY(QFile::copy(genuine, forger));
    Database copy = Database::openEncrypted(forger, suiteKey());
    copy.execute("UPDATE 成绩 SET 总分 = 0");
    copy.execute("PRAGMA synchronous = OFF");
    copy.execute("BEGIN");
    copy.execute("UPDATE 成绩 SET 总分 = 1");
    QVERIFY(QFile::copy(forger + u"-journal"_s, genuine + u"-journal"_s));
}

void TestHostileFolder::plantedJournalWouldRollBackAWritableOpen()
{
    // The attack is real: an ordinary writable open rolls the journal into the file.
    QTemporaryDir root;
    const QString folder = root.filePath(u"results"_s);
    QVERIFY(QDir().mkpath(folder));
    plantJournal(folder);
    Database victim =
        Database::openEncrypted(QDir(folder).filePath(u"2026001考生.mdb"_s), suiteKey());
    QCOMPARE(test::firstStoredResult(victim).value_or(ResultRecord{}).总分, 0);
}

void TestHostileFolder::forgedFilesCostOnlyThemselves()
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"results"_s);
    const QDir dir(folder);
    QVERIFY(QDir().mkpath(folder));
    plantJournal(folder);
    writeResult(dir.filePath(u"2026002考生.mdb"_s), resultOf(u"2026002"_s, 80));
    writeResult(dir.filePath(u"2026003考生.mdb"_s), resultOf(u"2026003"_s, 70));
    const QByteArray good = fileBytes(dir.filePath(u"2026002考生.mdb"_s));

    // Each of these once crashed, froze or misled the grading tool.
    writeForged(
        dir.filePath(u"f1 schema crash.mdb"_s),
        {u"CREATE TABLE x(a)"_s, u"PRAGMA writable_schema = ON"_s,
         u"UPDATE sqlite_master SET sql = 'CREATE TABLE x AS SELECT 1' WHERE name = 'x'"_s});
    writeForged(dir.filePath(u"f2 recursive view.mdb"_s),
                {u"CREATE VIEW 成绩 AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                 "FROM c) SELECT x AS 学号, x AS 姓名, x AS 总分, x AS 单选题, x AS 多选题, "
                 "x AS 是非题, x AS 填空题, x AS 试卷号, x AS 提交时间, -x AS rowid FROM c"_s,
                 u"PRAGMA writable_schema = ON"_s,
                 u"UPDATE sqlite_master SET type = 'table' WHERE name = '成绩'"_s});
    writeForged(dir.filePath(u"f3 fts4.mdb"_s),
                {u"CREATE VIRTUAL TABLE 成绩 USING fts4(学号, 姓名, 总分, 单选题, 多选题, 是非题, "
                 "填空题, 试卷号, 提交时间)"_s,
                 u"INSERT INTO 成绩 VALUES ('1', '考生', 1, 1, 0, 0, 0, 'x', 'y')"_s,
                 u"UPDATE 成绩_segdir SET root = zeroblob(60000), leaves_end_block = 999999"_s});
    writeForged(dir.filePath(u"f4 rtree.mdb"_s),
                {u"CREATE VIRTUAL TABLE 成绩 USING rtree(id, a, b)"_s,
                 u"INSERT INTO 成绩 VALUES (1, 0, 1)"_s, u"UPDATE 成绩_node SET data = x'0000'"_s});
    writeForged(
        dir.filePath(u"f5 text score.mdb"_s),
        {u"create table 成绩(学号 text(16),姓名 text(16),总分 integer,单选题 integer,"
         "多选题 integer,是非题 integer,填空题 integer,试卷号 text(20),提交时间 text(20))"_s,
         u"INSERT INTO 成绩 VALUES ('9', '考生', 'abc', 1e300, 4294967301, 0, -1, 'x', 'y')"_s});
    QByteArray flipped = good;
    for (qsizetype i = 1100; i < 1200; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    QVERIFY(writeFile(dir.filePath(u"f6 flipped.mdb"_s), flipped));
    QVERIFY(writeFile(dir.filePath(u"f7 truncated.mdb"_s), good.left(1500)));
    QVERIFY(writeFile(dir.filePath(u"f8 empty.mdb"_s), QByteArray()));
    QVERIFY(writeFile(dir.filePath(u".2026004考生.mdb"_s), good));
    QVERIFY(QFile::link(dir.filePath(u"2026002考生.mdb"_s), dir.filePath(u"f9 link.mdb"_s)));
    QVERIFY(dir.mkdir(u"x.mdb"_s));
    const std::map<QString, QByteArray> before = snapshot(folder);

    const QString summary = root.filePath(u"成绩汇总.mdb"_s);
    const Collection collection =
        collectResults(folder, resultFileNames(folder), summary, suiteKey());

    QCOMPARE(collection.records,
             (QList<ResultRecord>{resultOf(u"2026001"_s, 95), resultOf(u"2026002"_s, 80),
                                  resultOf(u"2026003"_s, 70)}));
    QStringList skipped;
    for (const SkippedFile& file : collection.skipped)
        skipped << file.name;
    QCOMPARE(skipped,
             (QStringList{u".2026004考生.mdb"_s, u"f1 schema crash.mdb"_s,
                          u"f2 recursive view.mdb"_s, u"f3 fts4.mdb"_s, u"f4 rtree.mdb"_s,
                          u"f5 text score.mdb"_s, u"f6 flipped.mdb"_s, u"f7 truncated.mdb"_s,
                          u"f8 empty.mdb"_s, u"f9 link.mdb"_s, u"x.mdb"_s}));
    for (const SkippedFile& file : collection.skipped)
        QVERIFY2(!file.reason.isEmpty(), qPrintable(file.name));
    QVERIFY(collection.skipped[5].reason.contains(u"总分"_s));
    QVERIFY(snapshot(folder) == before);
}

void TestHostileFolder::plantedSummaryIsReplacedNotRead_data()
{
    QTest::addColumn<QByteArray>("planted");
    const QString table = u"CREATE TABLE 成绩(学号 text(16),姓名 text(16),总分 integer,"
                          "单选题 integer,多选题 integer,是非题 integer,填空题 integer,"
                          "试卷号 text(20),提交时间 text(20))"_s;
    QTest::newRow("garbage") << randomBytes(4096);
    QTest::newRow("trigger that zeroes every score")
        << plainDatabase({table, u"CREATE TRIGGER zero AFTER INSERT ON 成绩 BEGIN "
                                 "UPDATE 成绩 SET 总分 = 0; END"_s});
    QTest::newRow("view in place of the table")
        << plainDatabase({u"CREATE VIEW 成绩 AS SELECT 1 AS 学号"_s});
    QTest::newRow("schema the engine cannot load") << plainDatabase(
        {u"CREATE TABLE x(a)"_s, u"PRAGMA writable_schema = ON"_s,
         u"UPDATE sqlite_master SET sql = 'CREATE TABLE x AS SELECT 1' WHERE name = 'x'"_s});
}

void TestHostileFolder::plantedSummaryIsReplacedNotRead()
{
    QFETCH(QByteArray, planted);
    QTemporaryDir root;
    const QString folder = root.filePath(u"results"_s);
    QVERIFY(QDir().mkpath(folder));
    writeResult(QDir(folder).filePath(u"2026001考生.mdb"_s), resultOf(u"2026001"_s, 95));
    writeResult(QDir(folder).filePath(u"2026002考生.mdb"_s), resultOf(u"2026002"_s, 80));
    const QString summary = root.filePath(u"成绩汇总.mdb"_s);
    QVERIFY(writeFile(summary, planted));
    QVERIFY(writeFile(summary + u"-journal"_s, randomBytes(4096)));

    const Collection collection =
        collectResults(folder, resultFileNames(folder), summary, suiteKey());

    QCOMPARE(collection.records,
             (QList<ResultRecord>{resultOf(u"2026001"_s, 95), resultOf(u"2026002"_s, 80)}));
    QCOMPARE(schemaOf(summary), QStringList{u"table 成绩"_s});
    Database written = Database::openPlain(summary);
    QCOMPARE(test::storedResults(written), collection.records);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"成绩汇总.mdb"_s});
}

QTEST_GUILESS_MAIN(TestHostileFolder)
#include "tst_hostilefolder.moc"
