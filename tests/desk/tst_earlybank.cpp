// The desk opens its bank on a worker thread while Qt starts. A bank that kills the
// start must still be caught by the next one, which then leaves the opening to the
// reader process's check.
#include "desk/EarlyBank.h"
#include "desk/state/BankOpenError.h"
#include "store/BankOpening.h"
#include "tests/support/BankFixture.h"
#include "ui/ProgramStartup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

class TestEarlyBank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensWhileTheProgramStarts();
    void aBankThatCannotBeOpenedIsToldWhenTaken();
    void aStartThatDiedOnTheBankLeavesItToTheCheck();

private:
    // Path of the marker file that BankOpening keeps for this bank under m_markers, for the
    // program korvane; the tests check it while a marker object lives and after a start died.
    QString markerOf(const QString& bankPath) const
    {
        return BankOpening::markerPath(m_markers, u"korvane"_s, bankPath);
    }

    // Recreated by each init, so each test gets an empty temporary folder, and the previous folder
    // is removed with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_markers;
};

void TestEarlyBank::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_markers = m_folder->filePath(u"cache/korvane"_s);
}

void TestEarlyBank::opensWhileTheProgramStarts()
{
    const QString bankPath = writeBank(m_folder->path(), bankWith({3, 2, 1, 4}));
    EarlyBank early(EarlySettings(m_folder->path()), u"korvane"_s, m_markers);
    QVERIFY(early.begun());
    // Held in an optional so the test can release it at will: the marker file stays while this
    // object lives and is gone after reset.
    std::optional<BankOpening> marker(early.takeMarker());
    QVERIFY(QFile::exists(markerOf(bankPath)));
    // get() waits for the opening begun in the constructor and returns its result.
    const OpenedBank opened = early.takeOpening().get();
    QCOMPARE(opened.bankCount, (std::array<int, 4>{3, 2, 1, 4}));
    QCOMPARE(opened.jgml, bankWith({3, 2, 1, 4}).settings.jgml.value_or(QString()));
    marker.reset();
    QVERIFY(!QFile::exists(markerOf(bankPath)));
}

void TestEarlyBank::aBankThatCannotBeOpenedIsToldWhenTaken()
{
    // No bank is written, yet the opening still begins; the failure surfaces only when the result
    // is taken, as a BankOpenError naming the expected korvane.mdb path in native separators.
    EarlyBank early(EarlySettings(m_folder->path()), u"korvane"_s, m_markers);
    QVERIFY(early.begun());
    const BankOpening marker = early.takeMarker();
    try {
        early.takeOpening().get();
        QFAIL("a missing bank was opened");
    } catch (const BankOpenError& error) {
        QVERIFY(error.message().contains(
            QDir::toNativeSeparators(QDir(m_folder->path()).filePath(u"korvane.mdb"_s))));
    }
}

void TestEarlyBank::aStartThatDiedOnTheBankLeavesItToTheCheck()
{
    const QString programs = m_folder->filePath(u"programs"_s);
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(QFile::copy(QStringLiteral(KORV_BIN_DIR "/korvane"),
                        QDir(programs).filePath(u"korvane"_s)));
    const QString bankPath = writeBank(programs, bankWith({2, 2, 2, 2}));
    // The bank is made to kill the start; startDies runs the copied program with the cache folder,
    // so the marker it leaves behind is the one markerOf finds.
    forgeCrashingSchema(bankPath);
    QVERIFY(startDies(QDir(programs).filePath(u"korvane"_s), m_folder->filePath(u"cache"_s)));
    QVERIFY(QFile::exists(markerOf(bankPath)));

    // A later start over the same folder finds that marker and does not begin opening, and the
    // marker stays in place.
    const EarlyBank next(EarlySettings(programs), u"korvane"_s, m_markers);
    QVERIFY(!next.begun());
    QVERIFY(QFile::exists(markerOf(bankPath)));
}

QTEST_GUILESS_MAIN(TestEarlyBank)
#include "tst_earlybank.moc"
