// The invigilator's view over a folder of simulated desks: journals written by the
// desk's own journal code, result files by its own result code, read back through the
// real reader process, with a clock the test moves.
#include "desk/flow/ResultFile.h"
#include "store/AttemptJournal.h"
#include "store/DatabaseKey.h"
#include "store/ResultFolder.h"
#include "tally/LabMonitor.h"
#include "tally/LabTexts.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/ManualClock.h"
#include "tests/tally/LabRowNames.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::desk;
using namespace korv::tally;
using namespace korv::bank;

namespace {

// A desk whose journal has gone unchanged for longer than this many seconds counts as silent; the
// test also moves the clock by this amount plus one to cross the limit.
constexpr int kSilentSeconds = 180;
// Only the silence limit is set here; every other field keeps the default LabLimits gives it.
const LabLimits kLimits{.silentSeconds = kSilentSeconds};

// Builds an attempt of five empty slots whose per-type counts 2+1+1+1 add up to the same five, so
// a fresh row reads 0 of 5 answered.
AttemptRecord attemptOf(const QString& number, const QString& name)
{
    AttemptRecord record;
    record.number = number;
    record.name = name;
    record.chosenPaper = 1;
    record.paper = u"第1套试卷"_s;
    record.perType = {2, 1, 1, 1};
    // The computer name is "PC-" plus the number, which followsThreeDesks reads back as the row's
    // computer cell.
    record.holder = JournalHolder{u"PC-"_s + number, 4242, u"token"_s, 0};
    for (int slot = 0; slot < 5; ++slot)
        record.slots.append(
            JournalSlot{QString::number(10001 + slot), 0, QString(), u"   "_s, QString()});
    return record;
}

// New bytes under the time and size the file had, as a write caught half-way may leave.
bool overwriteKeepingTime(const QString& path, const QByteArray& bytes)
{
    // The time is taken before the file is opened, since the write itself would move it.
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    // Opened for reading and writing without truncation, the file keeps its size when the new
    // bytes are as long as the old ones; the time is then set back. Any step that fails makes the
    // result false.
    return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.flush() &&
           file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class TestLabMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void followsThreeDesks();
    void unreadableFilesStayInTheirRows_data();
    void unreadableFilesStayInTheirRows();
    void namesWhatIsNoPlainFile_data();
    void namesWhatIsNoPlainFile();
    void readsOnlyWhatChanged();
    void readsAnUnreadableFileAgainLater();
    void missingFolderIsToldAndThenFollowed();

private:
    QString journalPath(const QString& number, const QString& name) const
    {
        // The journal name comes from journalFileName, as a desk names its own journal.
        return QDir(m_results->path()).filePath(journalFileName(number, name));
    }
    AttemptJournal startDesk(const QString& number, const QString& name)
    {
        // The journal object keeps hold of its file while it lives; followsThreeDesks relies on
        // replacing it to let the file go before removing it.
        return AttemptJournal::create(journalPath(number, name), test::suiteKey(),
                                      attemptOf(number, name));
    }

    // Recreated by init before each test function, so every test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_results;
    // Starts at the wall-clock time, so files written at the start of a test are new by this clock
    // too, until the test advances it.
    std::unique_ptr<ManualClock> m_clock;
};

void TestLabMonitor::init()
{
    m_results = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTime());
}

void TestLabMonitor::followsThreeDesks()
{
    // Started out of number order; the rows come back sorted by number, putting this desk third.
    AttemptJournal first = startDesk(u"2026003"_s, u"丙"_s);
    AttemptJournal second = startDesk(u"2026001"_s, u"甲"_s);
    AttemptJournal third = startDesk(u"2026002"_s, u"乙"_s);
    first.recordAnswer(0, 1, QString(), u"   "_s, 30'000);
    // Two answers recorded; the row reports the time used at the last one, 42 000 ms, not a sum.
    first.recordAnswer(4, 0, u"光合作用"_s, u"  *"_s, 42'000);

    LabMonitor monitor(m_results->path(), test::suiteKey(), *m_clock, kLimits);
    QSignalSpy refreshed(&monitor, &LabMonitor::refreshed);
    // Each refresh emits refreshed once.
    monitor.refresh();
    QCOMPARE(refreshed.size(), 1);
    QList<LabRow> rows = monitor.rows();
    QCOMPARE(test::rowNames(rows), (QStringList{u"2026001"_s, u"2026002"_s, u"2026003"_s}));
    QCOMPARE(rows[2].name, u"丙"_s);
    QCOMPARE(rows[2].paper, u"第1套试卷"_s);
    QCOMPARE(rows[2].answered, 2);
    QCOMPARE(rows[2].total, 5);
    QCOMPARE(rows[2].usedMs, 42'000);
    // Which computer each candidate sits at.
    QCOMPARE(rows[2].computer, u"PC-2026003"_s);
    QCOMPARE(labColumnTitles().last(), u"计算机"_s);
    QCOMPARE(labCells(rows[0]).last(), u"PC-2026001"_s);
    // The counts are, in order, answering, finished, silent and unreadable.
    QCOMPARE(countStates(rows), (LabCounts{3, 0, 0, 0}));

    // Past the limit only the desk that went on writing is still answering.
    m_clock->advance(kSilentSeconds + 1);
    second.recordAnswer(1, 2, QString(), u"   "_s, 200'000);
    monitor.refresh();
    rows = monitor.rows();
    QCOMPARE(int(rows[0].state), int(LabState::Answering));
    QCOMPARE(rows[0].answered, 1);
    // The change is dated by the monitor's clock at this refresh, not by the file's own time,
    // which lags 181 s behind it.
    QCOMPARE(rows[0].lastChange, m_clock->now());
    QCOMPARE(int(rows[1].state), int(LabState::Silent));
    QCOMPARE(int(rows[2].state), int(LabState::Silent));
    QCOMPARE(countStates(rows), (LabCounts{1, 0, 2, 0}));

    // A silent desk hands in after all: its result file takes over its row.
    const ResultRecord handedIn{
        u"2026003"_s, u"丙"_s, 17, 5, 4, 3, 5, u"第1套试卷"_s, u"2026/12/14 10:00:00"_s};
    // The result file goes into the same folder under the same key the monitor reads with.
    storeResult(m_results->path(), handedIn, {}, test::suiteKey());
    const QString journal = first.path();
    // Assigning a new journal closes the old one; the spare "x" journal made for this is removed
    // too, so it leaves no row.
    first = startDesk(u"x"_s, u"x"_s); // lets go of the journal, as the desk does
    QVERIFY(removeJournal(journal));
    QVERIFY(removeJournal(journalPath(u"x"_s, u"x"_s)));
    monitor.refresh();
    rows = monitor.rows();
    QCOMPARE(test::rowNames(rows), (QStringList{u"2026001"_s, u"2026002"_s, u"2026003"_s}));
    QCOMPARE(int(rows[2].state), int(LabState::Finished));
    QCOMPARE(rows[2].score, 17);
    QCOMPARE(rows[2].laterAttempt, 0);
    // 2026001 still answering, 2026003 finished, 2026002 silent.
    QCOMPARE(countStates(rows), (LabCounts{1, 1, 1, 0}));

    // A second result kept beside the first marks the row.
    storeResult(m_results->path(), handedIn, {}, test::suiteKey());
    monitor.refresh();
    // The row keeps the first result's score and reports the extra file as attempt 2.
    QCOMPARE(monitor.rows()[2].laterAttempt, 2);
    QCOMPARE(monitor.rows()[2].score, 17);

    // The candidate starts once more: the attempt under way is their third.
    const AttemptJournal again = startDesk(u"2026003"_s, u"丙"_s);
    monitor.refresh();
    // (Silent to this test's clock, which runs ahead of the file's own time.)
    QCOMPARE(int(monitor.rows()[2].state), int(LabState::Silent));
    QCOMPARE(monitor.rows()[2].attempt, 3);
}

void TestLabMonitor::unreadableFilesStayInTheirRows_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("damage");
    // Each case puts one damaged file beside one sound journal; only the kind of damage and the
    // extension vary.
    QTest::newRow("empty journal") << u"2026009坏.attempt"_s << u"empty"_s;
    QTest::newRow("random journal") << u"2026009坏.attempt"_s << u"random"_s;
    QTest::newRow("half a journal") << u"2026009坏.attempt"_s << u"half"_s;
    // A well-formed journal, but encrypted with a key the monitor does not hold.
    QTest::newRow("another key") << u"2026009坏.attempt"_s << u"key"_s;
    // A genuine result file under a journal's name.
    QTest::newRow("result file as journal") << u"2026009坏.attempt"_s << u"result"_s;
    QTest::newRow("random result") << u"2026009坏.mdb"_s << u"random"_s;
}

void TestLabMonitor::unreadableFilesStayInTheirRows()
{
    QFETCH(QString, fileName);
    QFETCH(QString, damage);
    AttemptJournal sound = startDesk(u"2026001"_s, u"甲"_s);
    const QString path = QDir(m_results->path()).filePath(fileName);
    if (damage == u"random"_s) {
        QVERIFY(test::writeFile(path, test::randomBytes(8192)));
    } else if (damage == u"empty"_s) {
        QVERIFY(test::writeFile(path, QByteArray()));
    } else if (damage == u"half"_s) {
        // The first half of a sound journal's bytes, as a copy cut off part-way would leave.
        const QByteArray whole = test::fileBytes(sound.path());
        QVERIFY(test::writeFile(path, whole.left(whole.size() / 2)));
    } else if (damage == u"key"_s) {
        AttemptJournal::create(path, DatabaseKey::forPassword(u"another"_s),
                               attemptOf(u"2026009"_s, u"坏"_s));
    } else {
        // The result is stored in a folder of its own, then copied in under the journal name; that
        // folder goes when the branch ends.
        const QTemporaryDir elsewhere;
        const ResultRecord record{u"2026009"_s, u"坏"_s, 1, 1, 0, 0, 0, u"随机组卷"_s, {}};
        QVERIFY(
            QFile::copy(storeResult(elsewhere.path(), record, {}, test::suiteKey()).path, path));
    }

    LabMonitor monitor(m_results->path(), test::suiteKey(), *m_clock, kLimits);
    monitor.refresh();
    const QList<LabRow> rows = monitor.rows();
    // A file that cannot be read has no number to show, so its row is named by the whole file
    // name.
    QCOMPARE(test::rowNames(rows), (QStringList{u"2026001"_s, fileName}));
    QCOMPARE(int(rows[0].state), int(LabState::Answering));
    QCOMPARE(int(rows[1].state), int(LabState::Unreadable));
    // Only that some reason is given is checked here; its wording is not.
    QVERIFY(!rows[1].problem.isEmpty());
    QCOMPARE(countStates(rows), (LabCounts{1, 0, 0, 1}));
}

void TestLabMonitor::namesWhatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("problem");
    QTest::newRow("pipe as journal")
        << u"fifo"_s << u"2026009坏.attempt"_s << u"是一个命名管道，不是结果文件"_s;
    QTest::newRow("pipe as result")
        << u"fifo"_s << u"2026009坏.mdb"_s << u"是一个命名管道，不是结果文件"_s;
    QTest::newRow("link to a journal")
        << u"link"_s << u"2026009坏.attempt"_s << u"是符号链接，未读取"_s;
    QTest::newRow("link to nothing")
        << u"dangling link"_s << u"2026009坏.attempt"_s << u"是符号链接，未读取"_s;
}

// What is not a plain file is named as what it is, as collecting the results names it,
// and never handed to the reader.
void TestLabMonitor::namesWhatIsNoPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(QString, problem);
    const AttemptJournal sound = startDesk(u"2026001"_s, u"甲"_s);
    const QString path = QDir(m_results->path()).filePath(fileName);
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"link"_s)
        QVERIFY(QFile::link(sound.path(), path));
    else
        QVERIFY(QFile::link(QDir(m_results->path()).filePath(u"gone.attempt"_s), path));

    LabMonitor monitor(m_results->path(), test::suiteKey(), *m_clock, kLimits);
    monitor.refresh();
    const QList<LabRow> rows = monitor.rows();
    QCOMPARE(test::rowNames(rows), (QStringList{u"2026001"_s, fileName}));
    QCOMPARE(int(rows[1].state), int(LabState::Unreadable));
    // The exact words are checked, as each kind has its own text.
    QCOMPARE(rows[1].problem, problem);
}

// A lab's folder is read again only where a file changed; a file that changes back to
// readable is read anew.
void TestLabMonitor::readsOnlyWhatChanged()
{
    AttemptJournal desk = startDesk(u"2026001"_s, u"甲"_s);
    LabMonitor monitor(m_results->path(), test::suiteKey(), *m_clock, kLimits);
    monitor.refresh();
    // The first refresh reads the file and remembers it.
    QCOMPARE(monitor.rows()[0].answered, 0);

    // The same size and time as before, other bytes: taken as unchanged.
    const QString path = desk.path();
    const QByteArray saved = test::fileBytes(path);
    // Same size and modification time, unreadable content: the monitor does not read it again, so
    // the row stays Answering.
    QVERIFY(overwriteKeepingTime(path, test::randomBytes(int(saved.size()))));
    monitor.refresh();
    QCOMPARE(int(monitor.rows()[0].state), int(LabState::Answering));

    // Restoring the bytes and then recording an answer changes the file's time, so the next
    // refresh reads it again and sees one answer.
    QVERIFY(test::writeFile(path, saved));
    desk.recordAnswer(0, 2, QString(), u"   "_s, 1000);
    monitor.refresh();
    QCOMPARE(int(monitor.rows()[0].state), int(LabState::Answering));
    QCOMPARE(monitor.rows()[0].answered, 1);
}

// A file met in the middle of a change cannot be read; it is tried again a little
// later although nothing about it seems to have changed.
void TestLabMonitor::readsAnUnreadableFileAgainLater()
{
    const AttemptJournal desk = startDesk(u"2026001"_s, u"甲"_s);
    const QByteArray whole = test::fileBytes(desk.path());
    // Unreadable from the first look, with nothing about size or time to show a later change.
    QVERIFY(overwriteKeepingTime(desk.path(), test::randomBytes(int(whole.size()))));
    LabMonitor monitor(m_results->path(), test::suiteKey(), *m_clock, kLimits);
    monitor.refresh();
    QCOMPARE(int(monitor.rows()[0].state), int(LabState::Unreadable));

    // The sound bytes go back under the same time, so only a timed retry can notice them.
    QVERIFY(overwriteKeepingTime(desk.path(), whole));
    m_clock->advance(5);
    monitor.refresh();
    // Five seconds on, the file has not been tried again yet.
    QCOMPARE(int(monitor.rows()[0].state), int(LabState::Unreadable));
    m_clock->advance(5);
    monitor.refresh();
    // Ten seconds on it has, so by this clock the retry comes after more than 5 s and no later
    // than 10 s.
    QCOMPARE(int(monitor.rows()[0].state), int(LabState::Answering));
    QCOMPARE(monitor.rows()[0].number, u"2026001"_s);
}

void TestLabMonitor::missingFolderIsToldAndThenFollowed()
{
    // The folder does not exist yet when the monitor is made.
    const QString later = QDir(m_results->path()).filePath(u"考试结果"_s);
    LabMonitor monitor(later, test::suiteKey(), *m_clock, kLimits);
    monitor.refresh();
    // A missing folder is reported as not found rather than as an empty lab.
    QVERIFY(!monitor.folderFound());
    QVERIFY(monitor.rows().isEmpty());

    QVERIFY(QDir().mkpath(later));
    AttemptJournal::create(QDir(later).filePath(journalFileName(u"1"_s, u"甲"_s)), test::suiteKey(),
                           attemptOf(u"1"_s, u"甲"_s));
    // The same monitor picks the folder up once it appears, with no need to be made again.
    monitor.refresh();
    QVERIFY(monitor.folderFound());
    QCOMPARE(test::rowNames(monitor.rows()), QStringList{u"1"_s});
}

QTEST_MAIN(TestLabMonitor)
#include "tst_labmonitor.moc"
