/*
 * Exercises the encrypted attempt journal and the result-folder helpers beside it through QtTest,
 * with each test function getting a fresh temporary folder from init. Most tests create a journal
 * at one fixed name from a five-question sample record. They then change it through the public
 * calls, or by opening the file raw as an encrypted database and running SQL, and check what open,
 * readUntrusted or continueFound give back. Older table shapes must still read, with the missing
 * columns empty or unset, while forged content must fail with WrongSchema. The remaining tests
 * cover setting journals aside, removing abandoned part files, file-name rules, and finding the
 * newest handed-in result by modification time.
 */
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "tests/support/Bytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using korv::test::fileBytes;
using korv::test::writeFile;

namespace {

// Every create, open and raw open below uses this one key, so raw edits and journal reads work on
// the same file.
const DatabaseKey& key()
{
    return DatabaseKey::forPassword(u"618370"_s);
}

// Builds five slots for a paper whose four counts sum to five. Every slot starts with answer 0, no
// text and a three-space mark, and only slots 1 and 2 carry shuffled option orders, of four and
// five letters. Tests that compare a freshly created journal against this record set answeredMs to
// 0 first.
AttemptRecord sampleRecord()
{
    AttemptRecord record{u"2026001"_s, u"张三"_s, 4, u"随机组卷"_s, {2, 1, 1, 1}, 1, 0, {}};
    for (const QString& id : {u"10007"_s, u"10002"_s, u"20005"_s, u"30001"_s, u"40003"_s})
        record.slots.append({id, 0, QString(), u"   "_s, QString()});
    record.slots[1].optionOrder = u"CADB"_s;
    record.slots[2].optionOrder = u"EBDAC"_s;
    return record;
}

} // namespace

// QtTest runs each private slot as a test. Each _data slot feeds rows to the slot of the same name
// without the suffix, and init runs before every test.
class TestAttemptJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void keepsEveryChange();
    void neverReplacesAJournal();
    void journalOfAnEarlierDeskHasTheBanksOptionOrder();
    void journalOfAnEarlierDeskGainsTheTimeOfTheLastAnswer();
    void refusesWhatNoPaperHolds_data();
    void refusesWhatNoPaperHolds();
    void untrustedReadTakesOnlyTheJournalTables_data();
    void untrustedReadTakesOnlyTheJournalTables();
    void setAsideNeverDeletes();
    void newJournalNeverMeetsEngineFilesLeftAtItsName();
    void continuedJournalIsOurOwn();
    void holderAndHeartbeatAreKept();
    void takingOverIsNoticed();
    void abandonedPartFilesAreRemoved();
    void namesInTheResultFolder_data();
    void namesInTheResultFolder();
    void resultOfANumber_data();
    void resultOfANumber();
    void latestResultOfANumber();
    void resultOfAJournalsAttempt_data();
    void resultOfAJournalsAttempt();
    void whatIsAtAPath();

private:
    // The name is the number, then the name, then the .attempt ending, which
    // namesInTheResultFolder classifies as a journal. It lives in the current test's temporary
    // folder.
    QString path() const { return QDir(m_folder->path()).filePath(u"2026001张三.attempt"_s); }

    // Replaced in init before each test, so the previous folder and everything in it are removed
    // when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAttemptJournal::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestAttemptJournal::keepsEveryChange()
{
    AttemptRecord expected = sampleRecord();
    {
        // The inner block ends the writing journal before the file is opened afresh below, so the
        // read shows what reached the file rather than what one open journal holds.
        AttemptJournal journal = AttemptJournal::create(path(), key(), expected);
        // The last argument is the time used: an answer sets both usedMs and answeredMs to it,
        // here 1500 and then 2500 on the next line.
        journal.recordAnswer(2, 5, QString(), u"  *"_s, 1500);
        journal.recordAnswer(4, 0, u"巴黎 "_s, u"   "_s, 2500);
        // Question numbers count from 1, so 5 is the last question, while slots count from 0.
        journal.recordQuestion(5, 3000);
        journal.recordTimeUsed(8000);
        // Slot 5 is one past slots 0 to 4, so recording there throws, and the expected record
        // shows that nothing of it was kept.
        QVERIFY_THROWS_EXCEPTION(StoreError, journal.recordAnswer(5, 1, QString(), u"   "_s, 0));
    }
    expected.slots[2].answer = 5;
    expected.slots[2].mark = u"  *"_s;
    expected.slots[4].text = u"巴黎 "_s;
    expected.currentQuestion = 5;
    expected.usedMs = 8000;
    // Moving on and the clock running are no answer.
    expected.answeredMs = 2500;
    // As a desk that starts afresh reads it.
    QCOMPARE(AttemptJournal::open(path(), key()).read(), expected);
    // Only the journal is left: nothing half-written beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"2026001张三.attempt"_s});
}

void TestAttemptJournal::neverReplacesAJournal()
{
    {
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    const QByteArray before = fileBytes(path());
    AttemptRecord other = sampleRecord();
    // A different chosen paper, so any overwrite would change the file's bytes.
    other.chosenPaper = 1;
    try {
        AttemptJournal::create(path(), key(), other);
        QFAIL("a second journal replaced the first");
    } catch (const StoreError& error) {
        // The refusal is reported as AlreadyExists, and the byte comparison after the catch shows
        // the first journal untouched.
        QCOMPARE(error.kind(), StoreError::Kind::AlreadyExists);
    }
    QCOMPARE(fileBytes(path()), before);
}

void TestAttemptJournal::journalOfAnEarlierDeskHasTheBanksOptionOrder()
{
    {
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    {
        // The slots table as desks wrote it before options could be shuffled.
        Database raw = Database::openEncrypted(path(), key());
        // Copies the slots table without its optionOrder column, then swaps the copy in under the
        // same name.
        raw.execute("CREATE TABLE earlier(slot INTEGER PRIMARY KEY, subjectid TEXT, "
                    "answer INTEGER, text TEXT, mark TEXT)");
        raw.execute("INSERT INTO earlier SELECT slot, subjectid, answer, text, mark FROM slots");
        raw.execute("DROP TABLE slots");
        raw.execute("ALTER TABLE earlier RENAME TO slots");
    }
    AttemptRecord expected = sampleRecord();
    // A journal with no answer yet reads back answeredMs as 0, and the missing column reads as an
    // empty option order in every slot.
    expected.answeredMs = 0;
    for (JournalSlot& slot : expected.slots)
        slot.optionOrder.clear();
    QCOMPARE(AttemptJournal::open(path(), key()).read(), expected);
    // Writing still works on the older table: the answer lands without an optionOrder column, and
    // its time of 900 sets both usedMs and answeredMs.
    AttemptJournal journal = AttemptJournal::open(path(), key());
    journal.recordAnswer(1, 4, QString(), u"  *"_s, 900);
    expected.slots[1].answer = 4;
    expected.slots[1].mark = u"  *"_s;
    expected.usedMs = 900;
    expected.answeredMs = 900;
    QCOMPARE(journal.read(), expected);
}

void TestAttemptJournal::journalOfAnEarlierDeskGainsTheTimeOfTheLastAnswer()
{
    {
        AttemptJournal journal = AttemptJournal::create(path(), key(), sampleRecord());
        // Sets usedMs to 40000 with no answer recorded; continueFound later takes this as the time
        // of the last answer.
        journal.recordTimeUsed(40'000);
    }
    {
        // The attempt table as desks wrote it before the time of the last answer was kept.
        Database raw = Database::openEncrypted(path(), key());
        // The same columns in the same order as the attempt table, minus answeredMs, so the INSERT
        // below copies the one row across unchanged.
        raw.execute("CREATE TABLE earlier(number TEXT, name TEXT, chosenPaper INTEGER, "
                    "paper TEXT, singleCount INTEGER, multipleCount INTEGER, "
                    "trueFalseCount INTEGER, fillInCount INTEGER, currentQuestion INTEGER, "
                    "usedMs INTEGER)");
        raw.execute("INSERT INTO earlier SELECT number, name, chosenPaper, paper, singleCount, "
                    "multipleCount, trueFalseCount, fillInCount, currentQuestion, usedMs "
                    "FROM attempt");
        raw.execute("DROP TABLE attempt");
        raw.execute("ALTER TABLE earlier RENAME TO attempt");
    }
    // Read as it is, by the invigilator's view and by the desk that takes it up.
    const AttemptRecord found = AttemptJournal::readUntrusted(path(), key(), 2000);
    // With the column gone, the time of the last answer is unknown, and readUntrusted reports that
    // as nullopt rather than 0.
    QCOMPARE(found.answeredMs, std::nullopt);
    // Taken up by a desk in a journal of its own: counted from there.
    AttemptJournal journal = AttemptJournal::continueFound(path(), key(), found);
    QCOMPARE(journal.read().answeredMs, 40'000);
    // Time passing without an answer leaves answeredMs at 40000; only the answer at 47000 below
    // moves it.
    journal.recordTimeUsed(45'000);
    QCOMPARE(journal.read().answeredMs, 40'000);
    journal.recordAnswer(0, 2, QString(), u"   "_s, 47'000);
    QCOMPARE(AttemptJournal::readUntrusted(path(), key(), 2000).answeredMs, 47'000);
}

void TestAttemptJournal::refusesWhatNoPaperHolds_data()
{
    // Each change makes a journal that no desk wrote: a forged or broken file.
    QTest::addColumn<QString>("change");
    // 500 single questions against five slots.
    QTest::newRow("too many questions") << u"UPDATE attempt SET singleCount = 500"_s;
    QTest::newRow("no question") << u"UPDATE attempt SET singleCount = 0, multipleCount = 0, "
                                    "trueFalseCount = 0, fillInCount = 0"_s;
    QTest::newRow("negative count") << u"UPDATE attempt SET multipleCount = -1"_s;
    // currentQuestion counts from 1, so 0 is below the range and the 6 two rows down is one past
    // the five questions.
    QTest::newRow("question 0") << u"UPDATE attempt SET currentQuestion = 0"_s;
    QTest::newRow("question past the end") << u"UPDATE attempt SET currentQuestion = 6"_s;
    QTest::newRow("time before the start") << u"UPDATE attempt SET usedMs = -1"_s;
    QTest::newRow("no time") << u"UPDATE attempt SET usedMs = NULL"_s;
    QTest::newRow("answered before the start") << u"UPDATE attempt SET answeredMs = -1"_s;
    // 86,400,000 ms make one day, so this value is one millisecond past it.
    QTest::newRow("answered after a day") << u"UPDATE attempt SET answeredMs = 86400001"_s;
    // Copies the single attempt row onto itself, leaving two.
    QTest::newRow("two attempts") << u"INSERT INTO attempt SELECT * FROM attempt"_s;
    QTest::newRow("no attempt") << u"DELETE FROM attempt"_s;
    QTest::newRow("answer code too large") << u"UPDATE slots SET answer = 256 WHERE slot = 0"_s;
    // ' * ' is neither mark the tests write: three spaces, or two spaces and an asterisk.
    QTest::newRow("unknown mark") << u"UPDATE slots SET mark = ' * ' WHERE slot = 1"_s;
    QTest::newRow("slot missing") << u"DELETE FROM slots WHERE slot = 3"_s;
    // A sixth slot, numbered 5, for five questions.
    QTest::newRow("slot too many") << u"INSERT INTO slots VALUES (5, '40004', 0, '', '   ', '')"_s;
    // The same five rows, but numbered from 1000 rather than from 0.
    QTest::newRow("slots renumbered") << u"UPDATE slots SET slot = slot + 1000"_s;
    // hex of 100000 zero bytes is a text of 200,000 characters.
    QTest::newRow("huge text") << u"UPDATE slots SET text = hex(zeroblob(100000)) WHERE slot = 4"_s;
    // Slot 2 holds a five-letter order, so six letters is one too many.
    QTest::newRow("option order too long")
        << u"UPDATE slots SET optionOrder = 'ABCDEF' WHERE slot = 2"_s;
    // Clears the application id in the SQLite header.
    QTest::newRow("not our journal") << u"PRAGMA application_id = 0"_s;
    QTest::newRow("no slots table") << u"DROP TABLE slots"_s;
}

// Each row is applied through a raw encrypted open that is closed before open and read run, so
// refusing the file falls to read's own checks.
void TestAttemptJournal::refusesWhatNoPaperHolds()
{
    QFETCH(QString, change);
    {
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    {
        Database raw = Database::openEncrypted(path(), key());
        raw.execute(change.toStdString());
    }
    try {
        AttemptJournal::open(path(), key()).read();
        QFAIL("a journal no desk could write was read");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), StoreError::Kind::WrongSchema);
    }
}

void TestAttemptJournal::untrustedReadTakesOnlyTheJournalTables_data()
{
    // Each change brings something into the file that no desk writes: reading it might
    // run code of the file's author or never end.
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("trigger on slots")
        << QStringList{u"CREATE TRIGGER blank AFTER UPDATE ON slots BEGIN "
                       "UPDATE slots SET answer = 0 WHERE slot <> new.slot; END"_s};
    QTest::newRow("index") << QStringList{u"CREATE INDEX byAnswer ON slots(answer)"_s};
    QTest::newRow("another table") << QStringList{u"CREATE TABLE notes(x)"_s};
    QTest::newRow("view beside") << QStringList{u"CREATE VIEW everything AS SELECT * FROM slots"_s};
    // Renames the real table, puts a view in its place, then rewrites sqlite_master so the view is
    // listed with the type table.
    QTest::newRow("view posing as attempt") << QStringList{
        u"ALTER TABLE attempt RENAME TO real"_s, u"CREATE VIEW attempt AS SELECT * FROM real"_s,
        u"PRAGMA writable_schema = ON"_s,
        u"UPDATE sqlite_master SET type = 'table' WHERE name = 'attempt'"_s};
    // An FTS4 virtual table with the same six column names as slots, so only its kind tells it
    // apart.
    QTest::newRow("fts4 posing as slots")
        << QStringList{u"DROP TABLE slots"_s,
                       u"CREATE VIRTUAL TABLE slots USING fts4(slot, subjectid, answer, text, "
                       "mark, optionOrder)"_s};
    // An added column must be refused, unlike the older tables above, which lack one.
    QTest::newRow("column of no journal") << QStringList{u"ALTER TABLE slots ADD COLUMN x"_s};
}

// Unlike refusesWhatNoPaperHolds, these checks go through readUntrusted; the failure expected is
// again WrongSchema.
void TestAttemptJournal::untrustedReadTakesOnlyTheJournalTables()
{
    QFETCH(QStringList, changes);
    {
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    {
        Database raw = Database::openEncrypted(path(), key());
        for (const QString& change : changes)
            raw.execute(change.toStdString());
    }
    try {
        AttemptJournal::readUntrusted(path(), key(), 2000);
        QFAIL("a journal with more than a desk writes was read");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), StoreError::Kind::WrongSchema);
    }
}

void TestAttemptJournal::setAsideNeverDeletes()
{
    {
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    const QByteArray journal = fileBytes(path());
    // A journal cut off mid-change comes with the engine's rollback file.
    QFile rollback(path() + u"-journal"_s);
    QVERIFY(rollback.open(QIODevice::WriteOnly));
    rollback.write("rollback");
    rollback.close();
    // Or with a log someone put beside it.
    QVERIFY(writeFile(path() + u"-wal"_s, "log"));

    // The first free number is 1. The journal moves together with its -journal and -wal
    // companions, and none of the three is left at the old path.
    const QString first = setJournalAside(path());
    QCOMPARE(first, path() + u".1"_s);
    QCOMPARE(fileBytes(first), journal);
    QCOMPARE(fileBytes(first + u"-journal"_s), QByteArray("rollback"));
    QCOMPARE(fileBytes(first + u"-wal"_s), QByteArray("log"));
    for (const QString& ending : {u""_s, u"-journal"_s, u"-wal"_s})
        QVERIFY2(!QFile::exists(path() + ending), qPrintable(ending));

    // The next one set aside takes the next free number.
    {
        // A new journal at the freed name is set aside as .2 because .1 is taken, and .1 still
        // holds the first journal's bytes.
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    QCOMPARE(setJournalAside(path()), path() + u".2"_s);
    QCOMPARE(fileBytes(first), journal);

    // Nothing is left at the path after the second move, so setting aside throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, setJournalAside(path()));
}

void TestAttemptJournal::newJournalNeverMeetsEngineFilesLeftAtItsName()
{
    // The log of another journal, caught before the engine folded it into its file.
    const QString other = m_folder->filePath(u"other.attempt"_s);
    {
        AttemptJournal::create(other, key(), sampleRecord());
    }
    // This connection stays open to the end of the test. With write-ahead logging on and automatic
    // checkpoints off, the update stays in the other journal's -wal file instead of being folded
    // into its database, so the copy below takes a log that holds real changes.
    Database logged = Database::openEncrypted(other, key());
    logged.execute("PRAGMA journal_mode = WAL");
    logged.execute("PRAGMA wal_autocheckpoint = 0");
    logged.execute("UPDATE slots SET answer = 1");
    QVERIFY(QFile::copy(other + u"-wal"_s, path() + u"-wal"_s));
    // 4096 bytes of filler posing as a rollback file at the new journal's name.
    QVERIFY(writeFile(path() + u"-journal"_s, QByteArray(4096, 'x')));

    // create must start a fresh database here: the expected record holds only the answer written
    // through this journal, not the answer 1 on every slot from the copied log.
    AttemptJournal journal = AttemptJournal::create(path(), key(), sampleRecord());
    journal.recordAnswer(0, 2, QString(), u"   "_s, 1000);
    AttemptRecord expected = sampleRecord();
    expected.slots[0].answer = 2;
    expected.usedMs = 1000;
    expected.answeredMs = 1000;
    QCOMPARE(AttemptJournal::readUntrusted(path(), key(), 2000), expected);
}

void TestAttemptJournal::continuedJournalIsOurOwn()
{
    // Slot 3 starts answered, so there is something to carry over, and answeredMs 0 lets the
    // record compare equal with the set-aside file read back.
    AttemptRecord record = sampleRecord();
    record.slots[3].answer = 1;
    record.answeredMs = 0;
    {
        AttemptJournal::create(path(), key(), record);
    }
    const QByteArray found = fileBytes(path());
    // continueFound moves the found file to the first free set-aside name and writes a new journal
    // from the record in its place.
    AttemptJournal continued = AttemptJournal::continueFound(path(), key(), record);
    // The found file is kept as it was; a new one takes its place.
    QCOMPARE(fileBytes(path() + u".1"_s), found);
    QVERIFY(fileBytes(path()) != found);
    continued.recordAnswer(4, 0, u"巴黎"_s, u"   "_s, 2000);
    QCOMPARE(AttemptJournal::readUntrusted(path(), key(), 2000).slots[4].text, u"巴黎"_s);
    // The set-aside copy still reads as the record given, untouched by the answer written through
    // the continued journal.
    QCOMPARE(AttemptJournal::readUntrusted(path() + u".1"_s, key(), 2000), record);
}

void TestAttemptJournal::holderAndHeartbeatAreKept()
{
    AttemptRecord record = sampleRecord();
    // Only heartbeatMs of the holder changes later; the other three fields must come back as
    // given.
    record.holder = JournalHolder{u"PC-07"_s, 4242, u"token"_s, 1'772'700'000'000};
    AttemptJournal journal = AttemptJournal::create(path(), key(), record);
    // A heartbeat carries the time used too: usedMs becomes 9000, while answeredMs stays 0 because
    // no answer was recorded.
    journal.recordHeartbeat(9000, 1'772'700'005'000);
    record.usedMs = 9000;
    record.answeredMs = 0;
    record.holder->heartbeatMs = 1'772'700'005'000;
    QCOMPARE(AttemptJournal::readUntrusted(path(), key(), 2000), record);
}

void TestAttemptJournal::takingOverIsNoticed()
{
    AttemptJournal mine = AttemptJournal::create(path(), key(), sampleRecord());
    QVERIFY(!mine.takenOver());
    // The folder gone away is not another desk.
    const QString folder = m_folder->path();
    // While the folder is renamed away the journal's file cannot be found, and that alone must not
    // count as a takeover, either before or after the folder returns.
    QVERIFY(QDir().rename(folder, folder + u"-away"_s));
    QVERIFY(!mine.takenOver());
    QVERIFY(QDir().rename(folder + u"-away"_s, folder));
    QVERIFY(!mine.takenOver());
    {
        // Continuing the journal found at the path replaces the file there, and the still-open
        // first journal then reports that it was taken over.
        AttemptJournal::continueFound(path(), key(), sampleRecord());
    }
    QVERIFY(mine.takenOver());
}

void TestAttemptJournal::abandonedPartFilesAreRemoved()
{
    // Left by writes that a crash cut off, by one still running on another desk, and
    // files that only look alike.
    const QDir dir(m_folder->path());
    // Abandoned names are a dot, a result or journal file name, a dash, 32 hex digits and .part,
    // with -journal possibly after that.
    const QString hex(32, u'a');
    const QStringList abandoned{u".2026002李四.mdb-"_s + hex + u".part"_s,
                                u".2026003王五.attempt-"_s + hex + u".part"_s,
                                u".2026003王五.attempt-"_s + hex + u".part-journal"_s};
    // Of the kept names, the first is shaped like the abandoned ones but left fresh, the second
    // lacks the leading dot, the third has another ending, and the fourth lacks the 32 digits.
    const QStringList kept{u".2026004赵六.mdb-"_s + QString(32, u'b') + u".part"_s,
                           u"2026005.mdb-"_s + hex + u".part"_s, u".notes-"_s + hex + u".txt"_s,
                           u".x-short.part"_s};
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : abandoned + kept) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();
        // Every file but the first kept one is backdated an hour, so that one counts as still
        // being written.
        if (name != kept.first())
            QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }

    {
        // Creating a journal in the folder is what clears the stale part files.
        AttemptJournal::create(path(), key(), sampleRecord());
    }
    for (const QString& name : abandoned)
        QVERIFY2(!dir.exists(name), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(dir.exists(name), qPrintable(name));
}

// Each row gives a name and whether it is a result, a later attempt, a journal or a set-aside
// journal. No name fits more than one kind, and the engine's file, a zero or non-numeric attempt
// and the upper-case ending fit none.
void TestAttemptJournal::namesInTheResultFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("laterAttempt");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("result") << u"2026001张三.mdb"_s << true << false << false << false;
    QTest::newRow("second attempt") << u"2026001张三.mdb.2"_s << false << true << false << false;
    QTest::newRow("tenth attempt") << u"2026001张三.mdb.10"_s << false << true << false << false;
    QTest::newRow("not numbered") << u"2026001张三.mdb.x"_s << false << false << false << false;
    QTest::newRow("zero") << u"2026001张三.mdb.0"_s << false << false << false << false;
    QTest::newRow("journal") << u"2026001张三.attempt"_s << false << false << true << false;
    QTest::newRow("set aside") << u"2026001张三.attempt.1"_s << false << false << false << true;
    QTest::newRow("engine's file")
        << u"2026001张三.attempt-journal"_s << false << false << false << false;
    QTest::newRow("upper case") << u"2026001张三.MDB"_s << false << false << false << false;
}

void TestAttemptJournal::namesInTheResultFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(bool, laterAttempt);
    QFETCH(bool, journal);
    QFETCH(bool, setAside);
    QCOMPARE(isResultFileName(name), result);
    QCOMPARE(isLaterAttemptFileName(name), laterAttempt);
    QCOMPARE(isJournalFileName(name), journal);
    QCOMPARE(isSetAsideJournalFileName(name), setAside);
}

void TestAttemptJournal::resultOfANumber_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<std::optional<QString>>("name");
    // none marks rows where the file is not a result of the number.
    const std::optional<QString> none;
    QTest::newRow("same name") << u"2026001张三.mdb"_s << u"2026001"_s << u"张三"_s
                               << std::optional(u"张三"_s);
    QTest::newRow("other name") << u"2026001李四.mdb"_s << u"2026001"_s << u"张三"_s
                                << std::optional(u"李四"_s);
    QTest::newRow("later attempt")
        << u"2026001李四.mdb.3"_s << u"2026001"_s << u"张三"_s << std::optional(u"李四"_s);
    QTest::newRow("Latin name") << u"2026001Tom.mdb"_s << u"2026001"_s << u"张三"_s
                                << std::optional(u"Tom"_s);
    // A digit right after the number makes the cut unclear, so the name is taken only when it
    // equals the typed name, as the row three below shows with 1张三.
    QTest::newRow("longer number") << u"20260011张三.mdb"_s << u"2026001"_s << u"张三"_s << none;
    // The same holds for a number ending in a letter followed by a letter: the rest, b, differs
    // from the typed name.
    QTest::newRow("number ends in a letter")
        << u"2026001Ab.mdb"_s << u"2026001A"_s << u"张三"_s << none;
    QTest::newRow("cut unclear, the typed name")
        << u"20260011张三.mdb"_s << u"2026001"_s << u"1张三"_s << std::optional(u"1张三"_s);
    QTest::newRow("other number") << u"2026002张三.mdb"_s << u"2026001"_s << u"张三"_s << none;
    // A result with nothing after the number has no name and does not count.
    QTest::newRow("number alone") << u"2026001.mdb"_s << u"2026001"_s << u"张三"_s << none;
    QTest::newRow("journal") << u"2026001张三.attempt"_s << u"2026001"_s << u"张三"_s << none;
    // A part file is no result, even though its name contains the result's name.
    QTest::newRow("part file") << u".2026001张三.mdb-"_s + QString(32, u'a') + u".part"_s
                               << u"2026001"_s << u"张三"_s << none;
    QTest::newRow("upper case") << u"2026001张三.MDB"_s << u"2026001"_s << u"张三"_s << none;
}

void TestAttemptJournal::resultOfANumber()
{
    QFETCH(QString, fileName);
    QFETCH(QString, number);
    QFETCH(QString, typedName);
    QFETCH(std::optional<QString>, name);
    QCOMPARE(resultNameOf(fileName, number, typedName), name);
}

void TestAttemptJournal::latestResultOfANumber()
{
    const QDir dir(m_folder->path());
    const QDateTime base(QDate(2026, 3, 5), QTime(9, 0));
    // 王五's later attempt is the newest result of the number; a journal and another
    // number's result are newer still.
    const QList<std::pair<QString, int>> files{
        {u"2026001张三.mdb"_s, 0},     {u"2026001王五.mdb"_s, 60},
        {u"2026001王五.mdb.2"_s, 120}, {u"2026001张三.attempt"_s, 300},
        {u"20260011张三.mdb"_s, 400},  {u"2026002张三.mdb"_s, 500}};
    // Each file is written, then its modification time is set to base plus the listed minutes,
    // which is all the search below compares.
    for (const auto& [name, minutes] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();
        QVERIFY(file.setFileTime(base.addSecs(minutes * 60), QFileDevice::FileModificationTime));
    }
    // Only .mdb and later-attempt names of number 2026001 with a clear cut count. The journal and
    // the files of 20260011 and 2026002 are passed over, though they are newer.
    const std::optional<HandedInResult> latest =
        latestResultOf(m_folder->path(), u"2026001"_s, u"张三"_s);
    QVERIFY(latest);
    QCOMPARE(latest->name, u"王五"_s);
    // The later attempt was stamped 120 minutes after base, which is 7200 seconds.
    QCOMPARE(latest->written, base.addSecs(7200));
    QVERIFY(!latestResultOf(m_folder->path(), u"2026003"_s, u"张三"_s));
}

void TestAttemptJournal::resultOfAJournalsAttempt_data()
{
    // Minutes after 9:00 at which the journal last changed and the result was written.
    QTest::addColumn<int>("journalAt");
    QTest::addColumn<int>("resultAt");
    QTest::addColumn<bool>("handedIn");
    // A result counts when it was written no earlier than the journal's last change, equal times
    // included; one from before belongs to an earlier attempt.
    QTest::newRow("result after the journal") << 30 << 31 << true;
    QTest::newRow("in the same second") << 30 << 30 << true;
    QTest::newRow("an earlier attempt's result") << 30 << 10 << false;
    // -1 means no result file is written at all.
    QTest::newRow("no result") << 30 << -1 << false;
}

void TestAttemptJournal::resultOfAJournalsAttempt()
{
    QFETCH(int, journalAt);
    QFETCH(int, resultAt);
    QFETCH(bool, handedIn);
    const QDateTime base(QDate(2026, 3, 5), QTime(9, 0));
    // Returns false if opening, writing the one byte, flushing or setting the time fails, so
    // QVERIFY stops the test at once.
    const auto writeAt = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush() &&
               file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(writeAt(path(), base.addSecs(journalAt * 60)));
    if (resultAt >= 0)
        QVERIFY(writeAt(m_folder->filePath(u"2026001张三.mdb"_s), base.addSecs(resultAt * 60)));
    // The journal's path is passed so its modification time can be compared with the result's.
    const std::optional<HandedInResult> result =
        resultOfJournal(m_folder->path(), u"2026001"_s, u"张三"_s, path());
    QCOMPARE(result.has_value(), handedIn);
}

void TestAttemptJournal::whatIsAtAPath()
{
    const QDir dir(m_folder->path());
    QVERIFY(writeFile(dir.filePath(u"file"_s), "x"));
    QVERIFY(dir.mkdir(u"folder"_s));
    // A link to a name that is never created, so it dangles.
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"dangling"_s)));
    QVERIFY(QFile::link(dir.filePath(u"file"_s), dir.filePath(u"link"_s)));
    QCOMPARE(entryKindOf(dir.filePath(u"file"_s)), EntryKind::File);
    QCOMPARE(entryKindOf(dir.filePath(u"folder"_s)), EntryKind::Folder);
    // A link is reported as Link whether its target is missing or is a file, so the target is
    // never followed.
    QCOMPARE(entryKindOf(dir.filePath(u"dangling"_s)), EntryKind::Link);
    QCOMPARE(entryKindOf(dir.filePath(u"link"_s)), EntryKind::Link);
    // A path with nothing at it gives Nothing rather than throwing.
    QCOMPARE(entryKindOf(dir.filePath(u"nothing"_s)), EntryKind::Nothing);
}

// Builds a main that runs every test slot without a GUI application. The moc include supplies the
// Q_OBJECT code for the class declared in this file.
QTEST_GUILESS_MAIN(TestAttemptJournal)
#include "tst_attemptjournal.moc"
