// A bank whose schema crashes the database engine: the start that opens it dies, and
// the next start must say so instead of dying again. The normal start never waits
// for the reader process.
#include "store/SuiteSettings.h"
#include "tests/support/BankFixture.h"
#include "ui/MessageBox.h"
#include "ui/ProgramStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::bank;
using namespace korv::test;

namespace {

// The folder holding the built programs, fixed at compile time by KORV_BIN_DIR; copyProgram takes
// korvinit and korvreader from it.
const QString kBuiltPrograms = QStringLiteral(KORV_BIN_DIR);

// Copies a built program into toFolder under the same name. It returns false when QFile::copy
// fails, including when a file of that name is already there, because QFile::copy never
// overwrites.
bool copyProgram(const QString& name, const QString& toFolder)
{
    return QFile::copy(QDir(kBuiltPrograms).filePath(name), QDir(toFolder).filePath(name));
}

} // namespace

class TestBankOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void aStartThatDiedOnTheBankRefusesItNextTime();
    void theNormalStartRunsNoReader();
    void aMissingReaderIsNamed();

private:
    QString markerOf(const QString& bankPath) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_markers;
};

// Runs before each test. Each test gets a fresh temporary folder, so no marker or bank from one
// test is left for the next. Message boxes go into test mode with an empty record, so the counts
// of shown messages start at zero.
void TestBankOpening::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // The marker folder lies inside "cache", the folder handed to startDies. The marker the dying
    // start leaves is therefore the one markerOf finds and the one beginBankOpening checks.
    m_markers = m_folder->filePath(u"cache/korvane"_s);
    QCoreApplication::setApplicationName(u"korvinit"_s);
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
}

// The program name is fixed to korvinit, the program that aStartThatDiedOnTheBankRefusesItNextTime
// copies and starts, so its markers and this test's are looked up alike.
QString TestBankOpening::markerOf(const QString& bankPath) const
{
    return BankOpening::markerPath(m_markers, u"korvinit"_s, bankPath);
}

void TestBankOpening::aStartThatDiedOnTheBankRefusesItNextTime()
{
    const QString programs = m_folder->filePath(u"programs"_s);
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(copyProgram(u"korvinit"_s, programs));
    QVERIFY(copyProgram(u"korvreader"_s, programs));
    const QString bankPath = writeBank(programs, bankWith({2, 2, 2, 2}));
    forgeCrashingSchema(bankPath);

    // The copied korvinit is expected to die on the forged schema. The marker it leaves behind
    // records an opening that never finished.
    QVERIFY(startDies(QDir(programs).filePath(u"korvinit"_s), m_folder->filePath(u"cache"_s)));
    QVERIFY(QFile::exists(markerOf(bankPath)));

    const SuiteSettings settings(programs);
    const QString reader = QDir(programs).filePath(u"korvreader"_s);
    // With that marker present, the start is refused with no opening. Exactly one critical message
    // is shown, naming the bank in native separators and containing the words the checks below
    // look for.
    QVERIFY(!beginBankOpening(settings, SuiteKey(settings.databasePassword()), m_markers, reader));
    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage refusal = MessageBox::shown().first();
    QCOMPARE(refusal.icon, QMessageBox::Critical);
    QVERIFY(refusal.text.contains(QDir::toNativeSeparators(bankPath)));
    QVERIFY(refusal.text.contains(u"已损坏"_s));
    QVERIFY(refusal.text.contains(u"备份"_s));
    // Refusing does not clear the marker, so every later start keeps refusing while the damaged
    // bank stays in place.
    QVERIFY(QFile::exists(markerOf(bankPath)));

    // The teacher puts a sound bank in its place: the check passes and the start goes on.
    QVERIFY(QFile::remove(bankPath));
    writeBank(programs, bankWith({2, 2, 2, 2}));
    MessageBox::clearShown();
    // The marker from the crash is still there, yet with a sound bank at the same path the opening
    // succeeds and nothing is shown.
    std::optional<BankOpening> opening =
        beginBankOpening(settings, SuiteKey(settings.databasePassword()), m_markers, reader);
    QVERIFY(opening);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(QFile::exists(markerOf(bankPath)));
    // The marker lives exactly as long as the BankOpening: destroying it removes the marker.
    opening.reset();
    QVERIFY(!QFile::exists(markerOf(bankPath)));
}

void TestBankOpening::theNormalStartRunsNoReader()
{
    const QString bankPath = writeBank(m_folder->path(), bankWith({1, 1, 1, 1}));
    const SuiteSettings settings(m_folder->path());
    // No marker exists and the reader path names nothing. Success here therefore shows the reader
    // was not needed.
    std::optional<BankOpening> opening =
        beginBankOpening(settings, SuiteKey(settings.databasePassword()), m_markers,
                         m_folder->filePath(u"no such reader"_s));
    QVERIFY(opening);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(QFile::exists(markerOf(bankPath)));
    opening.reset();
    QVERIFY(!QFile::exists(markerOf(bankPath)));
}

void TestBankOpening::aMissingReaderIsNamed()
{
    const QString bankPath = writeBank(m_folder->path(), bankWith({1, 1, 1, 1}));
    // The fresh temporary folder has no marker folder yet, and QFile::open creates no folders.
    QVERIFY(QDir().mkpath(m_markers));
    QFile marker(markerOf(bankPath));
    // An empty marker imitates a start that died, so beginBankOpening has to turn to the reader,
    // which does not exist.
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    const QString reader = m_folder->filePath(u"no such reader"_s);
    const SuiteSettings settings(m_folder->path());
    QVERIFY(!beginBankOpening(settings, SuiteKey(settings.databasePassword()), m_markers, reader));
    QCOMPARE(MessageBox::shown().size(), 1);
    // The one message names the missing reader's path, so the user can tell which file to restore.
    QVERIFY(MessageBox::shown().first().text.contains(QDir::toNativeSeparators(reader)));
    // A failed check leaves the marker, so the next start asks again.
    QVERIFY(QFile::exists(markerOf(bankPath)));
}

QTEST_MAIN(TestBankOpening)
#include "tst_bankopening.moc"
