#include "bank/DemoQuestions.h"
#include "bank/KorvbankCommand.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/ChunkTable.h"
#include "store/DatabaseKey.h"
#include "store/PasswordHash.h"
#include "store/SettingsRecord.h"
#include "store/SuiteSettings.h"
#include "store/UserTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;

namespace {

struct Run
{
    int code;
    QString out;
    QString err;
};

Run korvbank(const QStringList& arguments, const QString& programFolder)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = runKorvbank(arguments, SuiteSettings(programFolder), outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

} // namespace

class TestKorvbank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void demoBankIsReadyToUse();
    void syntheticBankHasNOfEachType();
    void refusesToOverwrite();
    void misuse_data();
    void misuse();
    void passwordSettingChangesTheKey();
    void sqlcipherShellOpensASuiteFile();

private:
    QTemporaryDir m_dir;
};

void TestKorvbank::demoBankIsReadyToUse()
{
    const QString path = m_dir.filePath(u"demo.mdb"_s);
    const Run run = korvbank({u"create"_s, path, u"--demo"_s}, m_dir.path());
    QCOMPARE(run.code, 0);
    const QRegularExpressionMatch printed =
        QRegularExpression(u"管理员密码：(\\S+)"_s).match(run.out);
    QVERIFY2(printed.hasMatch(), qPrintable(run.out));

    DeskState state;
    QuestionBank bank = openQuestionBank(path, test::suiteKey(), state);
    QVERIFY(state.bankCount[0] >= 40 && state.bankCount[1] >= 20 && state.bankCount[2] >= 20 &&
            state.bankCount[3] >= 20);
    // Every fixed paper can be composed from the bank.
    const PaperSettings& paper = state.paperSettings;
    QVERIFY(paper.ZNo >= 1 && paper.SCNo >= 1);
    QVERIFY(paper.SCNo <= state.bankCount[0] && paper.SMNo <= state.bankCount[1] &&
            paper.SJNo <= state.bankCount[2] && paper.STNo <= state.bankCount[3]);
    const QString resultFolder = *readSettingsRecord(bank.database())->jgml;
    QVERIFY(resultFolder.endsWith(QDir::separator()));

    const QList<UserRecord> users = listUsers(bank.database());
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[0], (UserRecord{1, u"Guest"_s, QString(), u"一般用户"_s}));
    QCOMPARE(users[1].Faculty, u"管理员"_s);
    // Stored only as a hash, and the printed password is the one that signs in.
    QVERIFY(isPasswordHash(users[1].userpassword));
    QVERIFY(verifyPassword(users[1].userpassword, printed.captured(1)));
    QVERIFY(!run.out.contains(users[1].userpassword));

    const int pictures = countChunks(bank.database());
    QVERIFY(pictures >= 5);
    QCOMPARE(QImage::fromData(chunkAt(bank.database(), 5)->data, "BMP").isNull(), false);
    QCOMPARE(QImage::fromData(chunkAt(bank.database(), pictures)->data, "ICO").isNull(), false);
}

void TestKorvbank::syntheticBankHasNOfEachType()
{
    const QString path = m_dir.filePath(u"synthetic.mdb"_s);
    QCOMPARE(korvbank({u"create"_s, path, u"--synthetic"_s, u"25"_s}, m_dir.path()).code, 0);
    DeskState state;
    openQuestionBank(path, test::suiteKey(), state);
    QCOMPARE(state.bankCount, (std::array<int, 4>{25, 25, 25, 25}));
}

void TestKorvbank::refusesToOverwrite()
{
    const QString path = m_dir.filePath(u"existing.mdb"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not to be lost");
    file.close();
    for (const QStringList& options : {QStringList{u"--demo"_s}, {u"--synthetic"_s, u"3"_s}}) {
        const Run run = korvbank(QStringList{u"create"_s, path} + options, m_dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(u"已经存在"_s), qPrintable(run.err));
        QCOMPARE(test::fileBytes(path), "not to be lost"_ba);
    }
}

void TestKorvbank::misuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no kind") << QStringList{u"create"_s, u"x.mdb"_s};
    QTest::newRow("zero") << QStringList{u"create"_s, u"x.mdb"_s, u"--synthetic"_s, u"0"_s};
    QTest::newRow("too many") << QStringList{u"create"_s, u"x.mdb"_s, u"--synthetic"_s, u"10000"_s};
    QTest::newRow("not a number") << QStringList{u"create"_s, u"x.mdb"_s, u"--synthetic"_s,
                                                 u"ten"_s};
    QTest::newRow("unknown") << QStringList{u"drop"_s};
}

void TestKorvbank::misuse()
{
    QFETCH(QStringList, arguments);
    const Run run = korvbank(arguments, m_dir.path());
    QCOMPARE(run.code, 2);
    QVERIFY(run.err.contains(u"用法"_s));
    QVERIFY(!QFile::exists(m_dir.filePath(u"x.mdb"_s)));
}

void TestKorvbank::passwordSettingChangesTheKey()
{
    QTemporaryDir folder;
    const QString defaultKey = korvbank({u"key"_s}, folder.path()).out.trimmed();
    QCOMPARE(defaultKey, QString::fromLatin1(test::suiteKey().pragmaLiteral()));
    QVERIFY(QRegularExpression(u"^x'[0-9a-f]{64}'$"_s).match(defaultKey).hasMatch());
    {
        QSettings ini(QDir(folder.path()).filePath(SuiteSettings::fileName()),
                      QSettings::IniFormat);
        ini.setValue(u"database/password"_s, u"学校2026"_s);
    }
    const QString ownKey = korvbank({u"key"_s}, folder.path()).out.trimmed();
    QCOMPARE(ownKey, QString::fromLatin1(DatabaseKey::forPassword(u"学校2026"_s).pragmaLiteral()));
    QVERIFY(ownKey != defaultKey);
}

void TestKorvbank::sqlcipherShellOpensASuiteFile()
{
    // The real programs, as a teacher would use them: korvbank makes the bank and
    // prints the key, Debian's sqlcipher shell reads the bank with it.
    const QString bin = QStringLiteral(KORV_BIN_DIR);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"korvane.mdb"_s);
    QProcess create;
    create.start(bin + u"/korvbank"_s, {u"create"_s, path, u"--synthetic"_s, u"7"_s});
    QVERIFY(create.waitForFinished());
    QCOMPARE(create.exitCode(), 0);
    QProcess key;
    key.start(bin + u"/korvbank"_s, {u"key"_s});
    QVERIFY(key.waitForFinished());
    const QByteArray literal = key.readAllStandardOutput().trimmed();

    QProcess shell;
    shell.start(u"sqlcipher"_s, {path});
    QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is not installed");
    shell.write("PRAGMA key = \"" + literal + "\";\nSELECT count(*) FROM subjects;\n");
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.readAllStandardOutput().trimmed(), "28"_ba);
}

QTEST_MAIN(TestKorvbank)
#include "tst_korvbank.moc"
