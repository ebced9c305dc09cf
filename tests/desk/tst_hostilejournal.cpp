#include "desk/desk.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/ResultFolder.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskTest.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

// Blanks every other answer whenever one is given.
const QString kBlankingTrigger = u"CREATE TRIGGER blank AFTER UPDATE ON slots BEGIN "
                                 "UPDATE slots SET answer = 0 WHERE slot <> new.slot; END"_s;

// The journal a desk leaves of paper 1 with "B" given to the first question.
AttemptRecord genuineRecord()
{
    AttemptRecord record{u"2026001"_s, u"张三"_s, 0, u"第1套试卷"_s, {2, 1, 1, 1}, 2, 30'000, {}};
    for (const QString& id : {u"10001"_s, u"10002"_s, u"20001"_s, u"30001"_s, u"40001"_s})
        record.slots.append({id, 0, QString(), u"   "_s, QString()});
    record.slots[0].answer = 2;
    return record;
}

void runAll(Database& database, const QStringList& statements)
{
    for (const QString& statement : statements)
        database.execute(statement.toStdString());
}

// The genuine journal at `path`, changed by `statements` as anyone holding the key can.
void writeForged(const QString& path, const QStringList& statements)
{
    AttemptJournal::create(path, suiteKey(), genuineRecord());
    Database raw = Database::openEncrypted(path, suiteKey());
    runAll(raw, statements);
}

// The genuine journal at `path` with a rollback file beside it that turns it, page for
// page, into one with the blanking trigger: a copy given the trigger and caught in the
// middle of taking it away again.
void plantRollback(const QString& path)
{
    AttemptJournal::create(path, suiteKey(), genuineRecord());
    const QString forger = path + u".forger"_s;
    QVERIFY(QFile::copy(path, forger));
    Database copy = Database::openEncrypted(forger, suiteKey());
    runAll(copy,
           {kBlankingTrigger, u"PRAGMA synchronous = OFF"_s, u"BEGIN"_s, u"DROP TRIGGER blank"_s});
    QVERIFY(QFile::copy(forger + u"-journal"_s, path + u"-journal"_s));
}

// The same with a log: a copy switched to one, given the trigger there and caught
// before the engine folded the log into the file.
void plantLog(const QString& path)
{
    AttemptJournal::create(path, suiteKey(), genuineRecord());
    const QString forger = path + u".forger"_s;
    QVERIFY(QFile::copy(path, forger));
    Database copy = Database::openEncrypted(forger, suiteKey());
    runAll(copy,
           {u"PRAGMA journal_mode = WAL"_s, u"PRAGMA wal_autocheckpoint = 0"_s, kBlankingTrigger});
    QVERIFY(QFile::copy(forger + u"-wal"_s, path + u"-wal"_s));
}

void plant(const QString& kind, const QString& path)
{
    const QString elsewhere = QFileInfo(path).dir().filePath(u"../elsewhere.attempt"_s);
    if (kind == u"table as select"_s)
        writeForged(path, {u"CREATE TABLE x(a)"_s, u"PRAGMA writable_schema = ON"_s,
                           u"UPDATE sqlite_master SET sql = 'CREATE TABLE x AS SELECT 1' "
                           "WHERE name = 'x'"_s});
    else if (kind == u"trigger"_s)
        writeForged(path, {kBlankingTrigger});
    else if (kind == u"recursive view"_s)
        writeForged(path, {u"DROP TABLE attempt"_s,
                           u"CREATE VIEW attempt AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                           "SELECT x + 1 FROM c) SELECT '2026001' AS number, '张三' AS name, 0 AS "
                           "chosenPaper, x AS paper, 2 AS singleCount, 1 AS multipleCount, 1 AS "
                           "trueFalseCount, 1 AS fillInCount, 1 AS currentQuestion, x AS usedMs, "
                           "x AS answeredMs FROM c ORDER BY x DESC"_s,
                           u"PRAGMA writable_schema = ON"_s,
                           u"UPDATE sqlite_master SET type = 'table' WHERE name = 'attempt'"_s});
    else if (kind == u"fts4"_s)
        writeForged(path, {u"DROP TABLE slots"_s,
                           u"CREATE VIRTUAL TABLE slots USING fts4(slot, subjectid, answer, "
                           "text, mark, optionOrder)"_s,
                           u"INSERT INTO slots VALUES (0, '10001', 2, '', '   ', '')"_s,
                           u"UPDATE slots_segdir SET root = zeroblob(60000), "
                           "leaves_end_block = 999999"_s});
    else if (kind == u"rollback file"_s)
        plantRollback(path);
    else if (kind == u"log"_s)
        plantLog(path);
    else if (kind == u"dangling link"_s)
        QVERIFY(QFile::link(elsewhere, path));
    else if (kind == u"link to a journal"_s) {
        AttemptJournal::create(elsewhere, suiteKey(), genuineRecord());
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
#if defined(Q_OS_UNIX)
    else if (kind == u"named pipe"_s)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    else
        QFAIL("unknown kind");
}

} // namespace

// Anyone who can write into the shared result folder can leave a file named like a
// candidate's journal. The desk takes such a file up only through the reader process
// and goes on in a journal of its own; otherwise it sets the file aside, says why and
// starts a new attempt with a journal.
class TestHostileJournal : public test::DeskTest
{
    Q_OBJECT

private Q_SLOTS:
    void plantedJournalCostsOnlyItself_data();
    void plantedJournalCostsOnlyItself();

private:
    QString results() const { return m_folder->filePath(u"results"_s); }
    QString journalPath() const { return QDir(results()).filePath(u"2026001张三.attempt"_s); }
    void enterWithPassword();
};

void TestHostileJournal::enterWithPassword()
{
    QWidget* password = shown(u"Frm_mima"_s);
    QVERIFY(password);
    type(password, u"Text1"_s, u"ks2026"_s);
    click(password, u"Command1"_s);
}

void TestHostileJournal::plantedJournalCostsOnlyItself_data()
{
    // What is planted, and what the candidate is told of it; nothing told: the genuine
    // journal underneath is offered to continue.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("schema row: table as select") << u"table as select"_s << u"读取时出错"_s;
    QTest::newRow("trigger on slots") << u"trigger"_s << u"数据库中缺少本系统所需的表或字段"_s;
    QTest::newRow("recursive view as attempt")
        << u"recursive view"_s << u"数据库中缺少本系统所需的表或字段"_s;
    QTest::newRow("fts4 table as slots") << u"fts4"_s << u"数据库中缺少本系统所需的表或字段"_s;
    QTest::newRow("hot rollback file beside") << u"rollback file"_s << QString();
    QTest::newRow("log beside") << u"log"_s << QString();
    QTest::newRow("dangling link") << u"dangling link"_s << u"链接"_s;
    QTest::newRow("link to a journal") << u"link to a journal"_s << u"链接"_s;
    QTest::newRow("folder") << u"folder"_s << u"文件夹"_s;
#if defined(Q_OS_UNIX)
    QTest::newRow("named pipe") << u"named pipe"_s << u"不是普通文件"_s;
#endif
}

void TestHostileJournal::plantedJournalCostsOnlyItself()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QVERIFY(QDir().mkpath(results()));
    plant(kind, journalPath());
    if (QTest::currentTestFailed())
        return;
    m_desk = startDesk(m_folder->path(), *m_clock, deskBank(true, {20, 10, 10, 10}, {2, 1, 1, 1}));
    QVERIFY(m_desk);
    const QString aside = journalPath() + u".1"_s;

    if (told.isEmpty()) {
        // The file as it is, never what the engine file beside it would make of it.
        signIn({QMessageBox::Yes});
        QCOMPARE(MessageBox::shown().value(1).title, u"继续考试"_s);
        enterWithPassword();
        QWidget* questions = shown(u"Frm_Basic"_s);
        QVERIFY(questions);
        QCOMPARE(m_desk->state().currentQuestion, 2);
        click(questions, u"OptA_0"_s);
        const AttemptRecord kept = AttemptJournal::readUntrusted(journalPath(), suiteKey(), 2000);
        QCOMPARE(kept.slots[0].answer, 2);
        QCOMPARE(kept.slots[1].answer, 1);
        QCOMPARE(entryKindOf(aside), EntryKind::File);
        return;
    }

    signIn({QMessageBox::Ok});
    const ShownMessage message = MessageBox::shown().value(1);
    QCOMPARE(message.icon, QMessageBox::Warning);
    QVERIFY2(message.text.contains(told), qPrintable(message.text));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(aside)), qPrintable(message.text));
    QVERIFY(entryKindOf(aside) != EntryKind::Nothing);
    // A new attempt, with a journal of its own.
    QCOMPARE(shownWindows(), QStringList{u"Frm_Index"_s});
    choosePaper(1);
    enterWithPassword();
    click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QVERIFY(shown(u"Frm_Basic"_s));
    QCOMPARE(entryKindOf(journalPath()), EntryKind::File);
    QCOMPARE(AttemptJournal::readUntrusted(journalPath(), suiteKey(), 2000).paper, u"第2套试卷"_s);
}

QTEST_MAIN(TestHostileJournal)
#include "tst_hostilejournal.moc"
