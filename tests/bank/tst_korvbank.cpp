/*
 * Tests korvbank through the in-process korvbank helper and through the built program started with
 * QProcess. Covered cases: demo and synthetic bank contents, demo users and their sign-in, refusal
 * to overwrite, and recovery after a create killed partway. Also covered: usage errors, the
 * printed key and its password setting, the sqlcipher shell, a settings file that cannot be read,
 * CSV formula escaping, imports where every row fails, and format detection of text files. Most
 * files go into the shared m_dir under distinct names; tests that list or control a folder's whole
 * contents make their own QTemporaryDir.
 */
#include "bank/BankContent.h"
#include "bank/DemoQuestions.h"
#include "bank/KorvbankCommand.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/ChunkTable.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/PasswordHash.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "store/SuiteSettings.h"
#include "store/UserTable.h"
#include "tests/bank/KorvbankRun.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StoredRows.h"

#include <sys/resource.h>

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
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;
using namespace korv::bank;

namespace {

using test::korvbank;
using test::Run;

} // namespace

class TestKorvbank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // m_dir lives for the whole test object, so every test that uses it picks a file name no other
    // test uses.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void demoBankIsReadyToUse();
    void demoMaintainersSignInOnlyWithThePrintedPasswords();
    void syntheticBankHasNOfEachType();
    void refusesToOverwrite();
    void killedCreateDoesNotBlockTheNext();
    void misuse_data();
    void misuse();
    void passwordSettingChangesTheKey();
    void sqlcipherShellOpensASuiteFile();
    void unreadableSettingsStopKorvbank();
    void csvExportKeepsFormulasAsText();
    void skippingEveryQuestionOfAFileFails_data();
    void skippingEveryQuestionOfAFileFails();
    void textFilesOfOtherPlatformsAreKnownByWhatTheyHold_data();
    void textFilesOfOtherPlatformsAreKnownByWhatTheyHold();

private:
    QTemporaryDir m_dir;
};

void TestKorvbank::demoBankIsReadyToUse()
{
    const QString path = m_dir.filePath(u"demo.mdb"_s);
    const Run run = korvbank({u"create"_s, path, u"--demo"_s}, m_dir.path());
    QCOMPARE(run.code, 0);
    // Each password is captured up to the next whitespace.
    const QRegularExpressionMatch printed =
        QRegularExpression(u"管理员密码：(\\S+)"_s).match(run.out);
    QVERIFY2(printed.hasMatch(), qPrintable(run.out));
    const QRegularExpressionMatch printedGuest =
        QRegularExpression(u"一般用户登录名：Guest\n一般用户密码：(\\S+)"_s).match(run.out);
    QVERIFY2(printedGuest.hasMatch(), qPrintable(run.out));

    DeskState state;
    QuestionBank bank = openQuestionBank(path, test::suiteKey(), state);
    // These are the same per-type minimums the demo content's type rules require: 40, 20, 20 and
    // 20.
    QVERIFY(state.bankCount[0] >= 40 && state.bankCount[1] >= 20 && state.bankCount[2] >= 20 &&
            state.bankCount[3] >= 20);
    // Every fixed paper can be composed from the bank.
    const PaperSettings& paper = state.paperSettings;
    // Each fixed paper needs at least one question of the first count, and no count may ask for
    // more questions of a type than the bank holds.
    QVERIFY(paper.ZNo >= 1 && paper.SCNo >= 1);
    QVERIFY(paper.SCNo <= state.bankCount[0] && paper.SMNo <= state.bankCount[1] &&
            paper.SJNo <= state.bankCount[2] && paper.STNo <= state.bankCount[3]);
    // The result folder stored in the settings record must end with a separator.
    const QString resultFolder = *readSettingsRecord(bank.database())->jgml;
    QVERIFY(resultFolder.endsWith(QDir::separator()));

    const QList<UserRecord> users = test::storedUsers(bank.database());
    // Exactly two users are stored: Guest first with userid 1, then the 管理员 account.
    QCOMPARE(users.size(), 2);
    QCOMPARE(users[0].userid, 1);
    QCOMPARE(users[0].UserName, u"Guest"_s);
    QCOMPARE(users[0].Faculty, u"一般用户"_s);
    QCOMPARE(users[1].Faculty, u"管理员"_s);
    // Both stored only as hashes, and each printed password is the one that signs in.
    for (const auto& [user, password] : {std::pair{users[0], printedGuest.captured(1)},
                                         std::pair{users[1], printed.captured(1)}}) {
        // Each stored password must be a hash, must verify against its printed password, and must
        // never appear in the printed output.
        QVERIFY2(isPasswordHash(user.userpassword), qPrintable(user.UserName));
        QVERIFY2(verifyPassword(user.userpassword, password), qPrintable(user.UserName));
        QVERIFY(!run.out.contains(user.userpassword));
    }
    // Each its own, so knowing one does not give the other.
    QVERIFY(printedGuest.captured(1) != printed.captured(1));

    // Chunk 5 must decode as BMP, and chunk `pictures`, the highest count, as ICO.
    const int pictures = countChunks(bank.database());
    QVERIFY(pictures >= 5);
    QCOMPARE(QImage::fromData(chunkAt(bank.database(), 5)->data, "BMP").isNull(), false);
    QCOMPARE(QImage::fromData(chunkAt(bank.database(), pictures)->data, "ICO").isNull(), false);
}

// The desk's own sign-in rule: with the list untouched (Guest) and the box empty, a
// demo bank lets nobody in.
void TestKorvbank::demoMaintainersSignInOnlyWithThePrintedPasswords()
{
    const QString path = m_dir.filePath(u"signin.mdb"_s);
    const Run run = korvbank({u"create"_s, path, u"--demo"_s}, m_dir.path());
    QCOMPARE(run.code, 0);
    const QString admin = QRegularExpression(u"管理员密码：(\\S+)"_s).match(run.out).captured(1);
    const QString guest = QRegularExpression(u"一般用户密码：(\\S+)"_s).match(run.out).captured(1);
    QVERIFY2(!admin.isEmpty() && !guest.isEmpty(), qPrintable(run.out));

    DeskState state;
    QuestionBank bank = openQuestionBank(path, test::suiteKey(), state);
    Database& database = bank.database();
    using Maintainer = std::optional<SignedInMaintainer>;
    const Maintainer nobody;
    // Only two pairs let anyone in: (-1, Guest's password) gives Guest, and (1, admin's password)
    // gives admin. Empty passwords, index 0, and each password on the other index all give
    // nothing.
    QCOMPARE(signInMaintainer(database, -1, QString()), nobody);
    QCOMPARE(signInMaintainer(database, 0, QString()), nobody);
    QCOMPARE(signInMaintainer(database, 0, admin), nobody);
    QCOMPARE(signInMaintainer(database, 1, guest), nobody);
    QCOMPARE(signInMaintainer(database, -1, guest),
             Maintainer(SignedInMaintainer{u"Guest"_s, u"一般用户"_s}));
    QCOMPARE(signInMaintainer(database, 1, admin),
             Maintainer(SignedInMaintainer{u"admin"_s, u"管理员"_s}));
}

void TestKorvbank::syntheticBankHasNOfEachType()
{
    const QString path = m_dir.filePath(u"synthetic.mdb"_s);
    // The number after --synthetic is the count per type, so 25 gives exactly 25 of each of the
    // four types.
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
    // Both the demo and the synthetic kinds must exit with 1, say 已经存在, and leave the existing
    // bytes untouched.
    for (const QStringList& options : {QStringList{u"--demo"_s}, {u"--synthetic"_s, u"3"_s}}) {
        const Run run = korvbank(QStringList{u"create"_s, path} + options, m_dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(u"已经存在"_s), qPrintable(run.err));
        QCOMPARE(test::fileBytes(path), "not to be lost"_ba);
    }
    // No hidden files may remain in m_dir, so a refused create leaves no temporary file behind.
    QCOMPARE(QDir(m_dir.path()).entryList({u".*"_s}, QDir::Files | QDir::Hidden), QStringList());
}

void TestKorvbank::killedCreateDoesNotBlockTheNext()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"korvane.mdb"_s);
    // Killed halfway through writing: the file size limit ends it with SIGXFSZ once it
    // has written 256 KB of the 8 MB bank (and no core file is written).
    QProcess killed;
    // The modifier runs in the child before korvbank starts. Writing past 256 KB raises SIGXFSZ,
    // which QProcess reports as CrashExit, and a zero core limit keeps a core file out of the
    // folder.
    killed.setChildProcessModifier([] {
        const rlimit size{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &size);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
    killed.start(QStringLiteral(KORV_BIN_DIR) + u"/korvbank"_s,
                 {u"create"_s, path, u"--synthetic"_s, u"9999"_s});
    QVERIFY(killed.waitForFinished(60000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    // The bank path itself must not exist, yet something must be left behind. Otherwise the test
    // could not show that the next create removes it.
    QVERIFY(!QFile::exists(path));
    const QStringList leftovers = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(!leftovers.isEmpty(), "the killed create left nothing to clean up");

    // Not what a killed create of this bank leaves: never removed.
    const QStringList others{u"korvane.mdb.korvbank-0123456789abcdef.tmp"_s,
                             u".korvane.mdb.korvbank-0123456789abcdef.tmp.keep"_s,
                             u".korvane.mdb.korvbank-0123.tmp"_s,
                             u".korvane.mdb.korvbank-0123456789abcdeg.tmp"_s,
                             u".korvane_mdb.korvbank-0123456789abcdef.tmp"_s,
                             u".other.mdb.korvbank-0123456789abcdef.tmp"_s};
    for (const QString& name : others)
        QVERIFY(test::writeFile(QDir(folder.path()).filePath(name), "keep"));

    const Run run = korvbank({u"create"_s, path, u"--synthetic"_s, u"3"_s}, folder.path());
    QCOMPARE(run.code, 0);
    DeskState state;
    openQuestionBank(path, test::suiteKey(), state);
    QCOMPARE(state.bankCount, (std::array<int, 4>{3, 3, 3, 3}));
    // After the new create, the folder must hold exactly these six files and the bank, so the
    // killed create's leftover is gone while the near-misses keep their bytes.
    QStringList expected = others + QStringList{u"korvane.mdb"_s};
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : others)
        QCOMPARE(test::fileBytes(QDir(folder.path()).filePath(name)), "keep"_ba);
}

void TestKorvbank::misuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no kind") << QStringList{u"create"_s, u"x.mdb"_s};
    // 0 and 10000 fall outside the accepted counts, unlike 3, 7, 25 and 9999 used elsewhere.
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
    // Every misuse must exit with 2 and print a usage text to stderr.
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
    // Seven per type gives 7 × 4 = 28 rows, the count the shell must print.
    create.start(bin + u"/korvbank"_s, {u"create"_s, path, u"--synthetic"_s, u"7"_s});
    QVERIFY(create.waitForFinished());
    QCOMPARE(create.exitCode(), 0);
    QProcess key;
    key.start(bin + u"/korvbank"_s, {u"key"_s});
    QVERIFY(key.waitForFinished());
    const QByteArray literal = key.readAllStandardOutput().trimmed();

    QProcess shell;
    shell.start(u"sqlcipher"_s, {path});
    // waitForStarted fails when no sqlcipher program can be launched.
    QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is not installed");
    shell.write("PRAGMA key = \"" + literal + "\";\nSELECT count(*) FROM subjects;\n");
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.readAllStandardOutput().trimmed(), "28"_ba);
}

void TestKorvbank::unreadableSettingsStopKorvbank()
{
    // The real program beside a korv.ini saved as UTF-16, where QSettings would find
    // no password and key the bank with the default one.
    QTemporaryDir folder;
    // The copy sits in the same folder as the UTF-16 korv.ini, so it is that file the program
    // reads.
    const QString program = QDir(folder.path()).filePath(u"korvbank"_s);
    QVERIFY(QFile::copy(QStringLiteral(KORV_BIN_DIR) + u"/korvbank"_s, program));
    const QString ini = QDir(folder.path()).filePath(SuiteSettings::fileName());
    const QString text = u"[database]\npassword=学校2026\n"_s;
    QVERIFY(
        test::writeFile(ini, "\xff\xfe"_ba + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                        text.size() * 2)));
    const QString path = QDir(folder.path()).filePath(u"korvane.mdb"_s);

    QProcess create;
    create.start(program, {u"create"_s, path, u"--demo"_s});
    QVERIFY(create.waitForFinished());
    // The refusal is an ordinary exit with code 1: the message names the ini path and UTF-16,
    // nothing is printed to stdout, and no bank is created.
    QCOMPARE(create.exitStatus(), QProcess::NormalExit);
    QCOMPARE(create.exitCode(), 1);
    const QString err = QString::fromUtf8(create.readAllStandardError());
    QVERIFY2(err.contains(u"无法读取设置文件“%1”"_s.arg(QDir::toNativeSeparators(ini))) &&
                 err.contains(u"UTF-16"_s),
             qPrintable(err));
    QCOMPARE(create.readAllStandardOutput(), QByteArray());
    QVERIFY(!QFile::exists(path));
}

// Questions that begin like formulas leave as text in a CSV export and come back from its
// import as they were.
void TestKorvbank::csvExportKeepsFormulasAsText()
{
    QTemporaryDir source;
    // The bank starts empty, and two questions are put in whose section, content, options and key
    // begin with =, +, -, @ or an apostrophe.
    BankContent content = test::bankWith({0, 0, 0, 0});
    content.questions = {{u"10001"_s,
                          u"=第1章"_s,
                          u"=HYPERLINK(\"http://x\",\"点此\")"_s,
                          u"A"_s,
                          {u"+1"_s, u"-1"_s, u"@A1"_s, u"'=已带撇号"_s, {}},
                          false},
                         {u"40001"_s, u"第2章"_s, u"-5加3等于（　）。"_s, u"-2"_s, {}, false}};
    const QString bank = test::writeBank(source.path(), content);
    const QString file = m_dir.filePath(u"公式.csv"_s);
    const Run exported = korvbank({u"export"_s, bank, file}, m_dir.path());
    QVERIFY2(exported.code == 0, qPrintable(exported.err));
    const QByteArray written = test::fileBytes(file);
    // Export puts an apostrophe before any field starting with =, +, - or @, and also before one
    // already starting with an apostrophe, so '=已带撇号 becomes ''=已带撇号. A field holding quotes is
    // still wrapped in CSV quotes.
    QVERIFY(written.contains("\r\n单选题,'=第1章,\"'=HYPERLINK("));
    QVERIFY(written.contains(",'+1,'-1,'@A1,''=已带撇号,"));

    const QString copy = m_dir.filePath(u"公式副本.mdb"_s);
    // Importing into a fresh empty bank must give back exactly the original questions, so import
    // strips the added apostrophe and only that one.
    QCOMPARE(korvbank({u"create"_s, copy, u"--empty"_s}, m_dir.path()).code, 0);
    const Run imported = korvbank({u"import"_s, copy, file}, m_dir.path());
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    Database database = Database::openEncrypted(copy, test::suiteKey());
    QCOMPARE(listQuestions(database), content.questions);
}

void TestKorvbank::skippingEveryQuestionOfAFileFails_data()
{
    QTest::addColumn<QStringList>("switches");

    QTest::newRow("import") << QStringList{u"--skip-bad"_s};
    QTest::newRow("dry run") << QStringList{u"--skip-bad"_s, u"--dry-run"_s};
}

void TestKorvbank::skippingEveryQuestionOfAFileFails()
{
    QFETCH(QStringList, switches);

    const QString bank =
        m_dir.filePath(u"全部有错-%1.mdb"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QCOMPARE(korvbank({u"create"_s, bank, u"--empty"_s}, m_dir.path()).code, 0);
    const QByteArray before = test::fileBytes(bank);
    const QString file = m_dir.filePath(u"全部有错.csv"_s);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // Both data rows fail: row 2 has no answer, and row 3's type is none of the four types the
    // summary names. With --skip-bad every row is skipped, nothing is added, and the run still
    // fails.
    csv.write(u"题型,题目,选项A,选项B,答案\r\n"
              "单选题,没有答案的题目,甲,乙,\r\n"
              "问答题,什么是CPU？,,,中央处理器\r\n"_s.toUtf8());
    csv.close();

    const Run run = korvbank(QStringList{u"import"_s, bank, file} + switches, m_dir.path());
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"第 2 行：没有答案"_s) && run.err.contains(u"未加入任何题目"_s),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Even without --dry-run the bank file keeps its exact bytes when nothing was added.
    QCOMPARE(test::fileBytes(bank), before);
}

void TestKorvbank::textFilesOfOtherPlatformsAreKnownByWhatTheyHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("printed");

    const QString gift = u"// 平台导出\n"
                         "::Q1::[plain]1KB等于多少字节？{=[plain]1024}\n\n"
                         "::Q2::[plain]1MB等于1024KB。{TRUE}\n"_s;
    const QString aiken = u"属于输入设备的是\nA. 键盘\nB. 显示器\nANSWER: A\n"_s;
    // The .txt name does not decide the format: the content is read as GIFT. Q1 becomes a fill-in
    // and Q2 a true-or-false, giving one of each.
    QTest::newRow("GIFT export")
        << u"题库.gift.txt"_s << gift << QStringList() << 0
        << u"已加入 2 道题目（单选题 0 道，多选题 0 道，判断题 1 道，填空题 1 道）"_s;
    QTest::newRow("Aiken")
        << u"单选.txt"_s << aiken << QStringList() << 0
        << u"已加入 1 道题目（单选题 1 道，多选题 0 道，判断题 0 道，填空题 0 道）"_s;
    // Forcing --format txt reads the same GIFT text as numbered Word text, which finds no question
    // and exits with 1.
    QTest::newRow("named as Word text")
        << u"题库.gift.txt"_s << gift << QStringList{u"--format"_s, u"txt"_s} << 1
        << u"文件中没有找到题目：每道题应以题号开头"_s;
}

void TestKorvbank::textFilesOfOtherPlatformsAreKnownByWhatTheyHold()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, switches);
    QFETCH(int, code);
    QFETCH(QString, printed);

    const QString bank =
        m_dir.filePath(u"其他平台-%1.mdb"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QCOMPARE(korvbank({u"create"_s, bank, u"--empty"_s}, m_dir.path()).code, 0);
    const QString file = m_dir.filePath(name);
    QFile written(file);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(text.toUtf8());
    written.close();

    const Run run = korvbank(QStringList{u"import"_s, bank, file} + switches, m_dir.path());
    // stdout and stderr are joined, because success counts and errors are printed to different
    // streams.
    const QString said = run.out + run.err;
    QVERIFY2(run.code == code && said.contains(printed), qPrintable(said));
}

QTEST_MAIN(TestKorvbank)
#include "tst_korvbank.moc"
