/*
 * Writes question banks into temporary folders and opens them with openQuestionBank. A good bank
 * fills the DeskState's per-type counts and paper settings. A bad one, a wrong key or a missing
 * file throws BankOpenError, with a cause and a message that names the file, and leaves that state
 * at its defaults. Separate tests check how pictureBytes trims stored picture bytes to the
 * declared size, and that extractPicture returns every byte of a stored picture by its row.
 */
#include "desk/state/BankOpenError.h"
#include "desk/state/DeskState.h"
#include "desk/state/ExtractPicture.h"
#include "desk/state/QuestionBank.h"
#include "store/ChunkTable.h"
#include "store/DatabaseKey.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;
using namespace korv::bank;

using BankEdit = std::function<void(BankContent&)>;
// Registering the function type lets each row carry a lambda that edits the bank content before it
// is written.
Q_DECLARE_METATYPE(BankEdit)

class TestQuestionBank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsSettingsAndUsers_data();
    void countsSettingsAndUsers();
    void reopeningSeesChangedQuestions();
    void banksTheDeskCannotRunOn_data();
    void banksTheDeskCannotRunOn();
    void wrongPasswordNamesFileAndCause();
    void pictureBytes_data();
    void pictureBytes();
    void extractedPictureHoldsEveryByte_data();
    void extractedPictureHoldsEveryByte();
};

void TestQuestionBank::countsSettingsAndUsers_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("every type") << QList<int>{12, 7, 5, 3};
    QTest::newRow("no true/false") << QList<int>{4, 2, 0, 1};
}

void TestQuestionBank::countsSettingsAndUsers()
{
    QFETCH(QList<int>, counts);
    QTemporaryDir dir;
    // The four counts go by question type in the order bankCount uses; the second row leaves type
    // 2 empty to check that a zero count is read as zero.
    BankContent content = test::bankWith({counts[0], counts[1], counts[2], counts[3]});
    const QString path = test::writeBank(dir.path(), content);

    DeskState state;
    QuestionBank bank = openQuestionBank(path, test::suiteKey(), state);
    for (int t = 0; t < 4; ++t)
        QCOMPARE(state.bankCount[t], counts[t]);
    const SettingsRecord& stored = content.settings;
    // The stored settings fields are optional, hence the dereference; each is compared with the
    // plain value the desk copied into its state.
    QCOMPARE(state.paperSettings.Biaoti, *stored.Biaoti);
    QCOMPARE(state.paperSettings.SCNo, *stored.SCNo);
    QCOMPARE(state.paperSettings.STNo, *stored.STNo);
    QCOMPARE(state.paperSettings.JSsj, *stored.JSsj);
    QCOMPARE(state.paperSettings.LxKs, *stored.LxKs);
}

void TestQuestionBank::reopeningSeesChangedQuestions()
{
    QTemporaryDir dir;
    const QString path = test::writeBank(dir.path(), test::bankWith({3, 2, 0, 1}));
    DeskState state;
    // An optional holds the bank so it can be destroyed before the second opening.
    std::optional<QuestionBank> bank = openQuestionBank(path, test::suiteKey(), state);

    // The editor adds through the open bank; the desk then opens it afresh.
    appendQuestions(
        bank->database(),
        {{subjectIdFor(QuestionType::TrueFalse, 1), u"第章"_s, u" "_s, u"Y"_s, {}, false}});
    // The first bank is destroyed before the file is opened again, so the counts below come from a
    // fresh opening that sees the appended question.
    bank.reset();
    bank = openQuestionBank(path, test::suiteKey(), state);
    // Index 2 goes from 0 to 1 for the appended TrueFalse question; the other counts are those
    // written.
    QCOMPARE(state.bankCount, (std::array<int, 4>{3, 2, 1, 1}));
}

void TestQuestionBank::banksTheDeskCannotRunOn_data()
{
    QTest::addColumn<BankEdit>("edit");
    QTest::addColumn<QString>("cause");

    QTest::newRow("no settings row")
        << BankEdit([](BankContent& c) { c.settings = {}; }) << u"没有设置记录"_s;
    // The question window opens on a single-choice question.
    QTest::newRow("no single-choice question")
        << BankEdit([](BankContent& c) { c.settings.SCNo = 0; }) << u"“单选题数（SCNo）”的值 0"_s;
    // SCNo is set above the range that opening accepts, and the cause must name the field.
    QTest::newRow("count too large")
        << BankEdit([](BankContent& c) { c.settings.SCNo = 32768; }) << u"SCNo"_s;
    QTest::newRow("negative minutes")
        << BankEdit([](BankContent& c) { c.settings.JSsj = -1; }) << u"JSsj"_s;
    QTest::newRow("mark without a value")
        << BankEdit([](BankContent& c) { c.settings.STfs.reset(); }) << u"STfs"_s;
}

void TestQuestionBank::banksTheDeskCannotRunOn()
{
    QFETCH(BankEdit, edit);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    BankContent content = test::bankWith({2, 2, 2, 2});
    // The edit runs before the bank is written, so the file itself carries the bad settings.
    edit(content);
    const QString path = test::writeBank(dir.path(), content);
    // Clearing the record leaves Biaoti empty, and the test takes that as the sign to remove the
    // paper rows. It opens the file directly with the same key, in a scope that closes it before
    // openQuestionBank runs.
    if (!content.settings.Biaoti) {
        // An empty record stands for a bank whose settings row is missing.
        QuestionBank bank(Database::openEncrypted(path, test::suiteKey()));
        bank.database().execute("DELETE FROM paper");
    }

    // A fresh state shows whether a failed opening leaves anything behind.
    DeskState state;
    try {
        openQuestionBank(path, test::suiteKey(), state);
        QFAIL("the desk opened a bank it cannot run on");
    } catch (const BankOpenError& error) {
        QVERIFY2(error.cause().contains(cause), qPrintable(error.cause()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(path)));
    }
    // After a failure the counts and settings must still be at their defaults, so nothing is
    // partly filled.
    QCOMPARE(state.bankCount, (std::array<int, 4>{}));
    QCOMPARE(state.paperSettings, PaperSettings{});
}

void TestQuestionBank::wrongPasswordNamesFileAndCause()
{
    QTemporaryDir dir;
    const QString path = test::writeBank(dir.path(), test::bankWith({1, 0, 0, 0}));
    DeskState state;
    try {
        // The bank was written with the suite key, so any other key must fail with a cause about
        // the password.
        openQuestionBank(path, DatabaseKey::forPassword(u"123456"_s), state);
        QFAIL("opened with a wrong password");
    } catch (const BankOpenError& error) {
        QVERIFY(error.cause().contains(u"密码"_s));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(path)));
    }
    try {
        // The same state object is reused; a missing file fails with a cause of its own.
        openQuestionBank(dir.filePath(u"absent.mdb"_s), test::suiteKey(), state);
        QFAIL("opened a missing file");
    } catch (const BankOpenError& error) {
        QVERIFY(error.cause().contains(u"不存在"_s));
    }
}

void TestQuestionBank::pictureBytes_data()
{
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("kept");

    // The rows imply pieces of 10000 bytes: kept is the stored bytes cut to the declared size
    // rounded up to whole pieces. A declared size of zero keeps nothing.
    QTest::newRow("exact size") << qint64(25000) << 25000 << 25000;
    QTest::newRow("no size") << qint64(0) << 500 << 0;
    // The pieces cover the declared size rounded up to whole pieces, no further.
    QTest::newRow("declared smaller, one piece") << qint64(4000) << 15000 << 10000;
    // 10001 rounds up to two pieces, 20000 bytes, so 20000 of the 50000 stored bytes are kept.
    QTest::newRow("declared smaller, big pieces") << qint64(10001) << 50000 << 20000;
    // When fewer bytes are stored than declared, all of the stored bytes are kept.
    QTest::newRow("declared larger") << qint64(30000) << 12000 << 12000;
}

void TestQuestionBank::pictureBytes()
{
    QFETCH(qint64, declared);
    QFETCH(int, stored);
    QFETCH(int, kept);
    const QByteArray bytes = test::randomBytes(stored);
    // Random bytes make any wrong cut or reordering show up in the comparison.
    QCOMPARE(korv::desk::pictureBytes(declared, bytes), bytes.left(kept));
}

void TestQuestionBank::extractedPictureHoldsEveryByte_data()
{
    QTest::addColumn<int>("size");
    // The sizes sit at a piece boundary, one byte past it, and across several pieces.
    QTest::newRow("10000") << 10000;
    QTest::newRow("10001") << 10001;
    QTest::newRow("25000") << 25000;
}

void TestQuestionBank::extractedPictureHoldsEveryByte()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    BankContent content = test::bankWith({1, 0, 0, 0});
    const QByteArray picture = test::randomBytes(size);
    // The picture under test is the fifth in the list, and it is extracted as row 5.
    content.pictures = {"a"_ba, "b"_ba, "c"_ba, "d"_ba, picture};
    DeskState state;
    QuestionBank bank =
        openQuestionBank(test::writeBank(dir.path(), content), test::suiteKey(), state);

    QCOMPARE(extractPicture(bank, 5), picture);
    // A row that is not there gives no picture for the window to cope with.
    QCOMPARE(extractPicture(bank, 6), QByteArray());
}

QTEST_GUILESS_MAIN(TestQuestionBank)
#include "tst_questionbank.moc"
