/*
 * Checks the result-file helpers: which number and name pairs may form a file name, the paper,
 * time and message texts, and storeResult writing encrypted database files into a results folder.
 * Tests store through storeResult and read back through Database::openEncrypted with the same
 * suite key, so both sides must use one key. Repeated stores for one candidate must leave the
 * first file byte-for-byte unchanged and place later results beside it under names that don't end
 * in ".mdb".
 */
#include "desk/flow/ResultFile.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StoredRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::desk;
using namespace korv::bank;

namespace {

// Puts total into both integer places after the name and zeros the next three, with fixed paper
// and time texts, so equal arguments give records that compare equal.
ResultRecord record(const QString& number, const QString& name, int total)
{
    return {number, name, total, total, 0, 0, 0, u"第3套试卷"_s, u"2026/12/13 09:05:03"_s};
}

// An empty file yields a default record instead of an empty optional, so a missing row shows up as
// a failed comparison.
ResultRecord readBack(const QString& path)
{
    Database file = Database::openEncrypted(path, test::suiteKey());
    return test::firstStoredResult(file).value_or(ResultRecord{});
}

} // namespace

class TestResultFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidateNames_data();
    void candidateNames();
    void paperAndTimeTexts();
    void storedResultTexts_data();
    void storedResultTexts();
    void notStoredText();
    void storesAWholeReadableFile();
    void neverReplacesAnEarlierResult();
    void unwritableFolderIsReported();
};

// Number and name are joined into the file stem, so "CO" plus "n" spells a device name; 16
// characters pass and 17 fail, and blanks are kept as typed.
void TestResultFile::candidateNames_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ordinary") << u"2026001"_s << u"张三"_s << true;
    QTest::newRow("blanks as typed") << u" 12 "_s << u" 李 四"_s << true;
    QTest::newRow("16 characters") << u"1234567890123456"_s << u"欧阳"_s << true;
    QTest::newRow("17 characters") << u"12345678901234567"_s << u"欧阳"_s << false;
    QTest::newRow("long name") << u"1"_s << u"阿卜杜热合曼·买买提艾力江·吐尔逊"_s << false;
    QTest::newRow("slash") << u"../x"_s << u"王"_s << false;
    QTest::newRow("backslash") << u"1"_s << u"a\\b"_s << false;
    QTest::newRow("dot dot") << u"1"_s << u".."_s << false;
    QTest::newRow("colon") << u"C:"_s << u"王"_s << false;
    QTest::newRow("star") << u"1"_s << u"王*"_s << false;
    QTest::newRow("control character") << u"1\t2"_s << u"王"_s << false;
    QTest::newRow("device name") << u"CO"_s << u"n"_s << false;
    // A file name beginning with a dot is hidden; Windows drops trailing dots.
    QTest::newRow("number begins with a dot") << u".1"_s << u"王"_s << false;
    QTest::newRow("name begins with a dot after the number") << u"1"_s << u".王"_s << true;
    QTest::newRow("dot inside") << u"2026.1"_s << u"王.五"_s << true;
    QTest::newRow("number ends with a dot") << u"1."_s << u"王"_s << false;
    QTest::newRow("name ends with a dot") << u"1"_s << u"王."_s << false;
    QTest::newRow("dot before a trailing blank") << u"1"_s << u"王. "_s << true;
    QTest::newRow("only a dot") << u"1"_s << u"."_s << false;
    QTest::newRow("only blanks") << u"   "_s << u"  "_s << true;
}

void TestResultFile::candidateNames()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // An empty optional from candidateNameProblem means the pair is accepted.
    QCOMPARE(!candidateNameProblem(number, name).has_value(), accepted);
}

void TestResultFile::paperAndTimeTexts()
{
    QCOMPARE(paperDesignation(3, 3), u"第3套试卷"_s);
    // With 4 against 3 the random-paper text appears, while 0 still gets a numbered text, so no
    // lower bound applies.
    QCOMPARE(paperDesignation(4, 3), u"随机组卷"_s);
    QCOMPARE(paperDesignation(0, 3), u"第0套试卷"_s);
    const QString time = submissionTime(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3)));
    QCOMPARE(time, u"2024/03/05 09:05:03"_s);
    // 19 characters is "yyyy/MM/dd HH:mm:ss" on a 24-hour clock, as 21:30:59 shows.
    QCOMPARE(submissionTime(QDateTime(QDate(2026, 12, 13), QTime(21, 30, 59))).size(), 19);
}

void TestResultFile::storedResultTexts_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("existing"); // empty: none
    QTest::addColumn<QString>("expected");
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    // Appended only when an earlier file exists; %1 is that file and %2 the new one, both in
    // native separators.
    const QString beside = u"\r\r结果文件夹中已有学号和姓名相同的结果文件“%1”，它没有被改动；"
                           "这次的结果另存为“%2”。\r请告诉监考老师。"_s;
    QTest::newRow("ordinary") << u"2026001"_s << u"张三"_s << u"/r/2026001张三.mdb"_s << QString()
                              << u"你的考试结果已经保存。\r\r学号：2026001\r姓名：张三"_s;
    QTest::newRow("blanks as typed")
        << u" 12 "_s << u" 李 四"_s << u"/r/ 12  李 四.mdb"_s << QString()
        << u"你的考试结果已经保存。\r\r学号： 12 \r姓名： 李 四"_s;
    QTest::newRow("beside an earlier result")
        << u"2026001"_s << u"张三"_s << u"/r/2026001张三.mdb.2"_s << u"/r/2026001张三.mdb"_s
        << u"你的考试结果已经保存。\r\r学号：2026001\r姓名：张三"_s +
               beside.arg(native(u"/r/2026001张三.mdb"_s), native(u"/r/2026001张三.mdb.2"_s));
    QTest::newRow("beside several")
        << u"7"_s << u"王五"_s << u"/r/7王五.mdb.12"_s << u"/r/7王五.mdb"_s
        << u"你的考试结果已经保存。\r\r学号：7\r姓名：王五"_s +
               beside.arg(native(u"/r/7王五.mdb"_s), native(u"/r/7王五.mdb.12"_s));
}

void TestResultFile::storedResultTexts()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    // An empty "existing" column becomes nullopt, the case with no earlier file.
    const StoredResult stored{path, existing.isEmpty() ? std::nullopt : std::optional(existing)};
    QCOMPARE(storedResultText(number, name, stored), expected);
}

void TestResultFile::notStoredText()
{
    // The folder is shown in native separators and the error text is followed by the full-width
    // full stop.
    QCOMPARE(
        resultNotStoredText(u"/r"_s, u"disk full"_s),
        u"考试结果无法保存到“"_s + QDir::toNativeSeparators(u"/r"_s) +
            u"”：\rdisk full。\r\r你的答案都还在。请告诉监考老师，问题解决后再按“结束考试”。"_s);
}

void TestResultFile::storesAWholeReadableFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"考试结果"_s); // made when missing
    const QList<AnswerRow> answers{
        {1, QuestionType::SingleChoice, u"10004"_s, u"C"_s, u"C"_s, true, 18},
        {2, QuestionType::FillIn, u"40001"_s, QString(), u"CPU"_s, false, 0}};
    const StoredResult stored =
        storeResult(folder, record(u"2026001"_s, u"张三"_s, 18), answers, test::suiteKey());
    // The stem is the number directly followed by the name, then ".mdb".
    QCOMPARE(stored.path, QDir(folder).filePath(u"2026001张三.mdb"_s));
    QVERIFY(!stored.existing);
    QCOMPARE(readBack(stored.path), record(u"2026001"_s, u"张三"_s, 18));
    Database file = Database::openEncrypted(stored.path, test::suiteKey());
    // readAnswersChecked returns a variant; std::get throws if it holds the other alternative,
    // which fails the test.
    QCOMPARE(std::get<QList<AnswerRow>>(readAnswersChecked(file)), answers);
    // Nothing else is left in the folder, not even hidden.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"2026001张三.mdb"_s});
}

// Three stores for the same candidate with totals 10, 20 and 30, so each file can be told apart by
// its total.
void TestResultFile::neverReplacesAnEarlierResult()
{
    QTemporaryDir dir;
    const StoredResult first =
        storeResult(dir.path(), record(u"7"_s, u"王五"_s, 10), {}, test::suiteKey());
    const QByteArray firstBytes = test::fileBytes(first.path);
    const StoredResult second =
        storeResult(dir.path(), record(u"7"_s, u"王五"_s, 20), {}, test::suiteKey());
    const StoredResult third =
        storeResult(dir.path(), record(u"7"_s, u"王五"_s, 30), {}, test::suiteKey());

    // Both later stores name the first file as the existing one, not the file written just before
    // them.
    QCOMPARE(second.existing, std::optional(first.path));
    QCOMPARE(third.existing, std::optional(first.path));
    // The first file's bytes match those read before the later stores, so it was not rewritten.
    QCOMPARE(test::fileBytes(first.path), firstBytes);
    QCOMPARE(readBack(first.path).总分, 10);
    QCOMPARE(readBack(second.path).总分, 20);
    QCOMPARE(readBack(third.path).总分, 30);
    // The grading tool collects only names ending in ".mdb": the first stays the
    // candidate's one result there.
    QCOMPARE(QDir(dir.path()).entryList({u"*.mdb"_s}, QDir::Files), QStringList{u"7王五.mdb"_s});
    // Three files in all, hidden included: the first result and the two placed beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TestResultFile::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    // A plain file named "file" makes "file/results" impossible to create as a folder.
    QFile blocker(dir.filePath(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        storeResult(dir.filePath(u"file/results"_s), record(u"1"_s, u"赵"_s, 1), {},
                    test::suiteKey());
        // Reached only if storeResult returned instead of throwing.
        QFAIL("stored into a folder that cannot exist");
    } catch (const StoreError& error) {
        // Failing to make the folder must be reported as an Io error, not another kind.
        QCOMPARE(error.kind(), StoreError::Kind::Io);
    }
}

// Runs without a GUI; the moc include is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestResultFile)
#include "tst_resultfile.moc"
