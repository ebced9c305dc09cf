/*
 * Tests how the result files in a folder are collected into a summary database. They cover which
 * names count as result files and in what order, what each file gives, which unreadable files are
 * skipped with a reason, and how files of other attempts are sorted into groups. Each test fills a
 * temporary result folder through helpers that write encrypted result files or plain bytes. It
 * then calls collectResults through Run::collect, which lists the folder with resultFileNames and
 * writes the summary into a second temporary folder. The returned Collection is checked field by
 * field, and usually also against the rows read back from the summary file.
 */
#include "desk/flow/ResultFile.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/StoreError.h"
#include "tally/ResultCollection.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StoredRows.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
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

// The number is the part of the file name before its first dot, so "a.mdb" and "c.mdb.bak" both
// give a plain letter. Every other field is fixed, so tests can compare whole records.
ResultRecord recordFor(const QString& fileName)
{
    return {fileName.section(u'.', 0, 0), u"考生"_s, 9, 4, 3, 2, 0, u"第1套试卷"_s,
            u"2026/12/13 09:05:03"_s};
}

// Rows are appended in list order. An empty list leaves a result table with no row, and a key
// other than the suite key makes a file that collecting cannot open.
void writeResultFile(const QString& path, const QList<ResultRecord>& rows,
                     const DatabaseKey& key = test::suiteKey())
{
    Database file = Database::createEncrypted(path, key);
    createResultTable(file);
    for (const ResultRecord& row : rows)
        appendResult(file, row);
}

// Writes the bytes as they are and checks that every byte was written; an empty array gives a
// zero-length file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every name ending in ".mdb" becomes a result file holding recordFor(name);
// anything else a text file.
void fillFolder(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        if (name.endsWith(u".mdb"_s, Qt::CaseInsensitive))
            writeResultFile(path, {recordFor(name)});
        else
            writeBytes(path, "notes");
    }
}

// Reduces records to their numbers, so order checks read as short lists.
QStringList numbersOf(const QList<ResultRecord>& records)
{
    QStringList numbers;
    for (const ResultRecord& record : records)
        numbers.append(record.学号);
    return numbers;
}

// Reads back what the summary file holds, in stored order, so it can be compared with what
// collectResults returned.
QList<ResultRecord> summaryRows(const QString& path)
{
    Database summary = Database::openPlain(path);
    return test::storedResults(summary);
}

// Two temporary folders that live as long as one test: result files go into one, and the summary
// goes into the other.
struct Run
{
    QTemporaryDir results;
    QTemporaryDir program;
    QString summaryPath() const { return QDir(program.path()).filePath(u"成绩汇总.mdb"_s); }
    // Lists the result folder again at every call, so a second call sees files added or removed
    // since the first.
    Collection collect() const
    {
        return collectResults(results.path(), resultFileNames(results.path()), summaryPath(),
                              test::suiteKey());
    }
};

} // namespace

class TestCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void collectsInCodeUnitOrder_data();
    void collectsInCodeUnitOrder();
    void secondRunReplacesTheSummary();
    void takesOnlyTheFirstRow();
    void keepsALongNameWhole();
    void unreadableFilesAreSkippedAndNamed_data();
    void unreadableFilesAreSkippedAndNamed();
    void folderWithOrWithoutSeparator_data();
    void folderWithOrWithoutSeparator();
    void collectsWhatTheDeskWrote();
    void answersComeWithTheirFile();
    void sortsOutFilesOfOtherAttempts_data();
    void sortsOutFilesOfOtherAttempts();
    void namesWhatTheDeskKeptButDidNotCollect();
    void namesWhatIsNoResultFile_data();
    void namesWhatIsNoResultFile();
    void undecodableNamesAsTheTeacherReadsThem_data();
    void undecodableNamesAsTheTeacherReadsThem();
};

// Order is by UTF-16 code units, not by locale or by number. Names with another ending, including
// ".MDB" in upper case and ".mdb.bak", are passed over without being reported as skipped.
void TestCollection::collectsInCodeUnitOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("collected");
    QTest::newRow("other files passed over")
        << QStringList{u"b.mdb"_s, u"a.mdb"_s, u"notes.txt"_s} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("upper-case ending passed over")
        << QStringList{u"a.MDB"_s, u"b.mdb"_s, u"c.mdb.bak"_s} << QStringList{u"b"_s};
    QTest::newRow("no result file") << QStringList{u"notes.txt"_s, u"x.MDB"_s} << QStringList{};
    // Capital letters have lower code units than small ones, so both capitals come before both
    // small letters.
    QTest::newRow("upper case before lower case")
        << QStringList{u"b.mdb"_s, u"B.mdb"_s, u"a.mdb"_s, u"A.mdb"_s}
        << QStringList{u"A"_s, u"B"_s, u"a"_s, u"b"_s};
    QTest::newRow("digits and Latin before Chinese")
        << QStringList{u"张三.mdb"_s, u"9李四.mdb"_s, u"Zed.mdb"_s, u"1王五.mdb"_s, u"阿.mdb"_s}
        << QStringList{u"1王五"_s, u"9李四"_s, u"Zed"_s, u"张三"_s, u"阿"_s};
    // "100赵" comes before "10王" because their third code units compare '0' with a Chinese
    // character, and "10王" comes before "9张" because '1' is below '9'.
    QTest::newRow("texts, not numbers") << QStringList{u"9张.mdb"_s, u"10王.mdb"_s, u"100赵.mdb"_s}
                                        << QStringList{u"100赵"_s, u"10王"_s, u"9张"_s};
}

void TestCollection::collectsInCodeUnitOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, collected);
    Run run;
    fillFolder(run.results.path(), files);

    const Collection collection = run.collect();
    QCOMPARE(numbersOf(collection.records), collected);
    QCOMPARE(collection.skipped, QList<SkippedFile>{});
    // The summary holds exactly the returned records, in the same order.
    QCOMPARE(summaryRows(run.summaryPath()), collection.records);
}

// The second run sees only b and c, and the summary then holds just those two, so the rows of the
// first run are replaced, not added to.
void TestCollection::secondRunReplacesTheSummary()
{
    Run run;
    fillFolder(run.results.path(), {u"a.mdb"_s, u"b.mdb"_s});
    run.collect();
    QVERIFY(QFile::remove(QDir(run.results.path()).filePath(u"a.mdb"_s)));
    fillFolder(run.results.path(), {u"c.mdb"_s});

    run.collect();
    QCOMPARE(numbersOf(summaryRows(run.summaryPath())), (QStringList{u"b"_s, u"c"_s}));
}

// A file with two rows gives only its first row; the second, with a total of 99, appears neither
// in the records nor in the summary.
void TestCollection::takesOnlyTheFirstRow()
{
    Run run;
    ResultRecord second = recordFor(u"a.mdb"_s);
    second.总分 = 99;
    writeResultFile(QDir(run.results.path()).filePath(u"a.mdb"_s), {recordFor(u"a.mdb"_s), second});

    QCOMPARE(run.collect().records, QList{recordFor(u"a.mdb"_s)});
    QCOMPARE(summaryRows(run.summaryPath()), QList{recordFor(u"a.mdb"_s)});
}

// A twenty-digit number and a long name with a middle dot must come back unchanged from the
// summary.
void TestCollection::keepsALongNameWhole()
{
    Run run;
    ResultRecord record = recordFor(u"a.mdb"_s);
    record.姓名 = u"阿卜杜热合曼·买买提艾力江·吐尔逊"_s;
    record.学号 = u"20260000000000001234"_s;
    writeResultFile(QDir(run.results.path()).filePath(u"a.mdb"_s), {record});

    run.collect();
    QCOMPARE(summaryRows(run.summaryPath()), QList{record});
}

// Random bytes are reported with the same cause as a wrong password, and an empty file with the
// same cause as a plain database; both texts come from StoreError::cause. The last two reasons are
// fixed texts: one for a missing result table, one for a table with no row.
void TestCollection::unreadableFilesAreSkippedAndNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The StoreError is built with empty other arguments only so that the cause text for a kind
    // can be read.
    const auto cause = [](StoreError::Kind kind) { return StoreError(kind, {}, {}).cause(); };
    QTest::newRow("corrupt") << u"corrupt"_s << cause(StoreError::Kind::WrongPassword);
    QTest::newRow("empty file") << u"empty file"_s << cause(StoreError::Kind::NotADatabase);
    QTest::newRow("other password")
        << u"other password"_s << cause(StoreError::Kind::WrongPassword);
    QTest::newRow("plain database") << u"plain database"_s << cause(StoreError::Kind::NotADatabase);
    QTest::newRow("no result table")
        << u"no result table"_s << u"不是考试结果文件（其中没有“成绩”表）"_s;
    QTest::newRow("no row") << u"no row"_s << u"其中没有成绩记录"_s;
}

void TestCollection::unreadableFilesAreSkippedAndNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Run run;
    // a and c stay readable on either side of the bad b, so the test shows that one bad file
    // neither stops the run nor moves the others.
    fillFolder(run.results.path(), {u"a.mdb"_s, u"c.mdb"_s});
    const QString bad = QDir(run.results.path()).filePath(u"b.mdb"_s);
    if (kind == u"corrupt"_s) {
        writeBytes(bad, test::randomBytes(4096));
    } else if (kind == u"empty file"_s) {
        writeBytes(bad, {});
    } else if (kind == u"other password"_s) {
        writeResultFile(bad, {recordFor(u"b.mdb"_s)}, DatabaseKey::forPassword(u"other"_s));
    } else if (kind == u"plain database"_s) {
        Database plain = Database::createPlain(bad);
        createResultTable(plain);
        appendResult(plain, recordFor(u"b.mdb"_s));
    } else if (kind == u"no result table"_s) {
        Database other = Database::createEncrypted(bad, test::suiteKey());
        other.execute("create table notes(x text)");
    } else {
        writeResultFile(bad, {});
    }

    const Collection collection = run.collect();
    QCOMPARE(numbersOf(collection.records), (QStringList{u"a"_s, u"c"_s}));
    // The skipped entry names the file by its bare name, not by its path.
    QCOMPARE(collection.skipped, (QList<SkippedFile>{{u"b.mdb"_s, reason}}));
    QCOMPARE(summaryRows(run.summaryPath()), collection.records);
}

// The folder may end in a slash, a backslash or neither, and resultFolderPath makes all three find
// the same file. A folder that does not exist gives an empty list rather than an error.
void TestCollection::folderWithOrWithoutSeparator_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("found");
    QTest::newRow("no separator") << QString() << true;
    QTest::newRow("slash") << u"/"_s << true;
    QTest::newRow("backslash") << u"\\"_s << true;
    QTest::newRow("missing folder") << u"/missing/"_s << false;
}

void TestCollection::folderWithOrWithoutSeparator()
{
    QFETCH(QString, suffix);
    QFETCH(bool, found);
    QTemporaryDir results;
    fillFolder(results.path(), {u"a.mdb"_s});

    const QStringList names = resultFileNames(resultFolderPath(results.path() + suffix));
    QCOMPARE(names, found ? QStringList{u"a.mdb"_s} : QStringList{});
}

// storeResult writes files the way the desk does, with the number at the start of the file name.
// Collecting goes by file name, so the second record written comes first here.
void TestCollection::collectsWhatTheDeskWrote()
{
    Run run;
    const QList<ResultRecord> written{
        {u"2026002"_s, u"李四"_s, 88, 40, 20, 18, 10, u"随机组卷"_s, u"2026/12/13 10:00:00"_s},
        {u"2026001"_s, u"张三"_s, 95, 40, 25, 20, 10, u"第2套试卷"_s, u"2026/12/13 09:59:59"_s}};
    for (const ResultRecord& record : written)
        storeResult(run.results.path(), record, {}, test::suiteKey());

    const Collection collection = run.collect();
    QCOMPARE(collection.records, (QList{written[1], written[0]}));
    QCOMPARE(collection.skipped, QList<SkippedFile>{});
}

// storeResult names each file by its number and name, so recordFor("a.mdb") lands in "a考生.mdb".
// Each entry of Collection::answers pairs a file name with either its answer rows or a reason
// text, in the same order as the records.
void TestCollection::answersComeWithTheirFile()
{
    Run run;
    const QList<AnswerRow> answers{
        {1, QuestionType::SingleChoice, u"10002"_s, u"B"_s, u"B"_s, true, 5},
        {2, QuestionType::FillIn, u"40009"_s, u"两个 空格\t和\n换行"_s, u"x"_s, false, 0}};
    storeResult(run.results.path(), recordFor(u"a.mdb"_s), answers, test::suiteKey());
    storeResult(run.results.path(), recordFor(u"b.mdb"_s), {}, test::suiteKey());
    // c has no answer table, so its reading is a reason text; b, stored with no answers, still
    // reads as an empty list.
    writeResultFile(QDir(run.results.path()).filePath(u"c.mdb"_s), {recordFor(u"c.mdb"_s)});
    // d is stored with answers and then renamed. Every answer's 序号 is then set to 1, so the second
    // answer row no longer carries 2 and reading its answers fails, while its result row is still
    // collected.
    const QString forged = QDir(run.results.path()).filePath(u"d.mdb"_s);
    storeResult(run.results.path(), recordFor(u"d.mdb"_s), answers, test::suiteKey());
    QVERIFY(QFile::rename(QDir(run.results.path()).filePath(u"d考生.mdb"_s), forged));
    {
        Database file = Database::openEncrypted(forged, test::suiteKey());
        file.execute("UPDATE 答题 SET 序号 = 1");
    }

    const Collection collection = run.collect();
    // Every file is collected for its row, whatever its answers.
    QCOMPARE(numbersOf(collection.records), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    QCOMPARE(collection.answers.size(), 4);
    QCOMPARE(collection.answers[0], (CollectedAnswers{u"a考生.mdb"_s, answers}));
    QCOMPARE(collection.answers[1], (CollectedAnswers{u"b考生.mdb"_s, QList<AnswerRow>{}}));
    QCOMPARE(collection.answers[2], (CollectedAnswers{u"c.mdb"_s, u"其中没有“答题”表"_s}));
    QCOMPARE(collection.answers[3].fileName, u"d.mdb"_s);
    QVERIFY(std::get<QString>(collection.answers[3].reading).contains(u"第 2 行的序号不是 2"_s));
}

// Only lower-case ".mdb.N" and ".attempt.N", with N a positive number without a leading zero,
// count as kept attempts. A name ending exactly in ".attempt" is unfinished. Rollback files ending
// in "-journal", and every other variant, fall in no group.
void TestCollection::sortsOutFilesOfOtherAttempts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group"); // "later", "unfinished", "set aside" or "none"
    const auto row = [](const QString& name, const QString& group) {
        QTest::newRow(qPrintable(name)) << name << group;
    };
    row(u"2026001张三.mdb.2"_s, u"later"_s);
    row(u"x.mdb.3"_s, u"later"_s);
    row(u"x.mdb.10"_s, u"later"_s);
    row(u"2026001张三.attempt"_s, u"unfinished"_s);
    row(u"x.mdb.attempt"_s, u"unfinished"_s);
    row(u"x.attempt.1"_s, u"set aside"_s);
    row(u"x.attempt.12"_s, u"set aside"_s);
    // The database engine's rollback files sit beside results and journals.
    row(u"x.mdb-journal"_s, u"none"_s);
    row(u"x.attempt-journal"_s, u"none"_s);
    row(u"x.mdb.2-journal"_s, u"none"_s);
    row(u"x.attempt.1-journal"_s, u"none"_s);
    // Collected, not kept aside.
    row(u"x.mdb"_s, u"none"_s);
    row(u"x.attempt.mdb"_s, u"none"_s);
    row(u"x.mdb.0"_s, u"none"_s);
    row(u"x.mdb.02"_s, u"none"_s);
    row(u"x.mdb."_s, u"none"_s);
    row(u"x.mdb.a"_s, u"none"_s);
    row(u"x.mdb.2.bak"_s, u"none"_s);
    row(u"x.MDB.2"_s, u"none"_s);
    row(u"x.ATTEMPT"_s, u"none"_s);
    row(u"x.attempt.0"_s, u"none"_s);
    row(u"x.attempt."_s, u"none"_s);
    row(u"notes.txt"_s, u"none"_s);
}

void TestCollection::sortsOutFilesOfOtherAttempts()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    // a.mdb and notes.txt are always in the list and must land in no group, so every row also
    // checks that ordinary names are not put in a group.
    const UncollectedFiles files = uncollectedFiles({u"a.mdb"_s, name, u"notes.txt"_s});

    const QStringList one{name};
    QCOMPARE(files.laterAttempts, group == u"later"_s ? one : QStringList{});
    QCOMPARE(files.unfinished, group == u"unfinished"_s ? one : QStringList{});
    QCOMPARE(files.setAside, group == u"set aside"_s ? one : QStringList{});
    // The whole value equals a default UncollectedFiles exactly when the row expects no group.
    QCOMPARE(files == UncollectedFiles{}, group == u"none"_s);
}

// Storing one candidate three times gives files ending in ".mdb", ".mdb.2" and ".mdb.3". Only the
// first is collected; the two with a total of 12 are reported as later attempts, in name order.
void TestCollection::namesWhatTheDeskKeptButDidNotCollect()
{
    Run run;
    const QDir folder(run.results.path());
    // Three results of one candidate: the first is collected, the others kept beside it.
    ResultRecord first{
        u"2026001"_s, u"张三"_s, 95, 40, 25, 20, 10, u"第2套试卷"_s, u"2026/12/13 09:59:59"_s};
    ResultRecord again = first;
    again.总分 = 12;
    storeResult(run.results.path(), first, {}, test::suiteKey());
    storeResult(run.results.path(), again, {}, test::suiteKey());
    storeResult(run.results.path(), again, {}, test::suiteKey());
    // One attempt still running, and one the candidate declined to resume.
    AttemptRecord attempt{u"2026002"_s, u"李四"_s, 1, u"第1套试卷"_s,
                          {1, 0, 0, 0}, 1,         0, {{u"10001"_s, 0, {}, u"   "_s, {}}}};
    // journalFileName builds the name from number and name. setJournalAside then gives the
    // declined journal the ".attempt.1" ending that the set-aside group reports.
    AttemptJournal::create(folder.filePath(journalFileName(u"2026002"_s, u"李四"_s)),
                           test::suiteKey(), attempt);
    attempt.number = u"2026003"_s;
    const QString declined = folder.filePath(journalFileName(u"2026003"_s, u"王五"_s));
    AttemptJournal::create(declined, test::suiteKey(), attempt);
    setJournalAside(declined);
    // These rollback files must appear in no group and must not be reported as skipped.
    writeBytes(folder.filePath(u"2026002李四.attempt-journal"_s), "rollback");
    writeBytes(folder.filePath(u"2026001张三.mdb-journal"_s), "rollback");

    const Collection collection = run.collect();
    QCOMPARE(collection.records, QList{first});
    QCOMPARE(summaryRows(run.summaryPath()), QList{first});
    QCOMPARE(collection.skipped, QList<SkippedFile>{});
    QCOMPARE(collection.uncollected.laterAttempts,
             (QStringList{u"2026001张三.mdb.2"_s, u"2026001张三.mdb.3"_s}));
    QCOMPARE(collection.uncollected.unfinished, QStringList{u"2026002李四.attempt"_s});
    QCOMPARE(collection.uncollected.setAside, QStringList{u"2026003王五.attempt.1"_s});
}

// Each row puts a b.mdb that is no regular result file, or a file whose name is not UTF-8, between
// the readable a.mdb and c.mdb. The skipped name is shown with its undecodable bytes written out
// as escapes.
void TestCollection::namesWhatIsNoResultFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // as the teacher reads it
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << u"fifo"_s << u"b.mdb"_s << u"是一个命名管道，不是结果文件"_s;
    QTest::newRow("link to a result") << u"link"_s << u"b.mdb"_s << u"是符号链接，未读取"_s;
    QTest::newRow("link to nothing") << u"dangling link"_s << u"b.mdb"_s << u"是符号链接，未读取"_s;
    QTest::newRow("name not in UTF-8") << u"raw name"_s << u"b\\xFF\\xFE考生.mdb"_s
                                       << u"文件名不是 UTF-8 编码，无法读取，未汇总"_s;
}

void TestCollection::namesWhatIsNoResultFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Run run;
    fillFolder(run.results.path(), {u"a.mdb"_s, u"c.mdb"_s});
    const QDir folder(run.results.path());
    const QByteArray b = QFile::encodeName(folder.filePath(u"b.mdb"_s));
    // Named by its bytes: no QString gives this name.
    const QByteArray raw =
        QFile::encodeName(run.results.path()) + "/b\xFF\xFE" + u"考生.mdb"_s.toUtf8();
    if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(b.constData(), 0600), 0);
    } else if (kind == u"link"_s) {
        QVERIFY(QFile::link(folder.filePath(u"a.mdb"_s), folder.filePath(u"b.mdb"_s)));
    } else if (kind == u"dangling link"_s) {
        QVERIFY(QFile::link(folder.filePath(u"gone.mdb"_s), folder.filePath(u"b.mdb"_s)));
    } else {
        // O_EXCL makes the call fail if the name already exists, and QVERIFY then reports it.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }

    const Collection collection = run.collect();
    // QTemporaryDir cannot remove a name Qt does not list.
    ::unlink(raw.constData());
    QCOMPARE(numbersOf(collection.records), (QStringList{u"a"_s, u"c"_s}));
    QCOMPARE(collection.skipped, (QList<SkippedFile>{{name, reason}}));
}

// Each byte of an invalid UTF-8 sequence is shown as a backslash, an x and two upper-case hex
// digits. Valid characters around it, such as a following Chinese character, stay as they are.
// Overlong and surrogate encodings count as invalid.
void TestCollection::undecodableNamesAsTheTeacherReadsThem_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("readable");
    QTest::newRow("valid") << u"张三.mdb"_s.toUtf8() << u"张三.mdb"_s;
    QTest::newRow("GBK") << QByteArray("\xD5\xC5\xC8\xFD.mdb") << u"\\xD5\\xC5\\xC8\\xFD.mdb"_s;
    QTest::newRow("character cut short at the end") << QByteArray("a\xE5\xBC") << u"a\\xE5\\xBC"_s;
    QTest::newRow("character cut short before another")
        << QByteArray("\xE5\xBC") + u"张"_s.toUtf8() << u"\\xE5\\xBC张"_s;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF.mdb") << u"\\xC0\\xAF.mdb"_s;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << u"\\xED\\xA0\\x80"_s;
}

void TestCollection::undecodableNamesAsTheTeacherReadsThem()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, readable);
    QCOMPARE(readableFileName(name), readable);
}

QTEST_GUILESS_MAIN(TestCollection)
#include "tst_collection.moc"
