/*
 * Qt Test cases for the store's Database wrapper: creating and opening encrypted and plain files,
 * the typed StoreError that each failed open or create throws, bound parameters, and Transaction
 * scopes. Each test works on its own file inside one QTemporaryDir that lives as long as the test
 * object, so file names never collide between tests. Encrypted files use the key from
 * korv::test::suiteKey(). Tests close a Database by ending its scope before they read the file's
 * bytes or open it again.
 */
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;
using korv::store::Database;
using korv::store::StoreError;

// Registers StoreError::Kind with the meta-type system so that openFailuresAreTyped_data can
// declare it as a column type with QTest::addColumn.
Q_DECLARE_METATYPE(StoreError::Kind)

namespace {

// Writes bytes over any file at path. QVERIFY in a void helper only returns from the helper, so a
// failed open skips the write but still records the failure for the running test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes when it goes out of scope, so the bytes are on disk before the caller opens
    // or reads it.
    file.write(bytes);
}

// Returns the number of rows in table t. The count query always yields exactly one row, so a
// single step is enough.
int countRows(Database& database)
{
    korv::store::Statement count = database.prepare("SELECT count(*) FROM t");
    count.step();
    return static_cast<int>(count.integer(0));
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fails every test at once if the temporary folder could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void encryptedFileOpensOnlyWithItsKey();
    void openFailuresAreTyped_data();
    void openFailuresAreTyped();
    void createRefusesAnExistingFile();
    void plainFileIsOrdinarySqlite();
    void parametersStayData();
    void transactionIsAllOrNothing();
    void nestedTransactionRollsBackOnlyItsPart();

private:
    // Maps a name into the shared temporary folder, which is removed when the test object is
    // destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestDatabase::encryptedFileOpensOnlyWithItsKey()
{
    const QString file = path(u"secret.mdb"_s);
    {
        // The inner scope closes the database, so the checks below see what was actually written
        // to disk.
        Database database = Database::createEncrypted(file, korv::test::suiteKey());
        database.execute("CREATE TABLE t (x TEXT)");
        database.prepare("INSERT INTO t VALUES (?)").bind(1, u"答案"_s).run();
    }
    // Neither the stored text nor the plain SQLite header may appear anywhere in the file, which
    // is how an encrypted file differs from the plain one in plainFileIsOrdinarySqlite.
    QVERIFY(!korv::test::fileBytes(file).contains("答案"_ba));
    QVERIFY(!korv::test::fileBytes(file).startsWith("SQLite format 3"));

    Database again = Database::openEncrypted(file, korv::test::suiteKey());
    korv::store::Statement query = again.prepare("SELECT x FROM t");
    QVERIFY(query.step());
    QCOMPARE(query.text(0), u"答案"_s);

    // A wrong key must throw WrongPassword and name the file. If openEncrypted returns instead,
    // QFAIL ends the test.
    try {
        Database::openEncrypted(file, korv::store::DatabaseKey::forPassword(u"wrong"_s));
        QFAIL("a wrong key opened the file");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), StoreError::Kind::WrongPassword);
        QCOMPARE(error.path(), file);
    }
}

void TestDatabase::openFailuresAreTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<StoreError::Kind>("kind");

    // Each row names what is on disk and the Kind the open must report. No file gives Missing.
    // Empty or text bytes give NotADatabase. 4096 identical bytes, the size of a page, give
    // WrongPassword rather than NotADatabase.
    QTest::newRow("missing") << u"none.mdb"_s << QByteArray() << StoreError::Kind::Missing;
    QTest::newRow("empty") << u"empty.mdb"_s << ""_ba << StoreError::Kind::NotADatabase;
    QTest::newRow("text") << u"notes.mdb"_s << "学号,姓名\n1,张三\n"_ba
                          << StoreError::Kind::NotADatabase;
    QTest::newRow("page-sized noise")
        << u"noise.mdb"_s << QByteArray(4096, '\x5a') << StoreError::Kind::WrongPassword;
}

void TestDatabase::openFailuresAreTyped()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(StoreError::Kind, kind);
    // A null content row writes nothing, so the path stays absent.
    if (!content.isNull())
        writeFile(path(name), content);
    try {
        Database::openEncrypted(path(name), korv::test::suiteKey());
        QFAIL("opened");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), kind);
        // Every failure must carry a non-empty cause as well as its kind.
        QVERIFY(!error.cause().isEmpty());
    }
    // Opening never creates or changes a file.
    QCOMPARE(QFile::exists(path(name)), !content.isNull());
    if (!content.isNull())
        QCOMPARE(korv::test::fileBytes(path(name)), content);
}

void TestDatabase::createRefusesAnExistingFile()
{
    const QString file = path(u"taken.mdb"_s);
    writeFile(file, "keep me"_ba);
    // Both creation modes are tried on the same file. The original bytes are compared after each
    // pass, so the second pass also shows that the first refusal changed nothing.
    for (const bool encrypted : {true, false}) {
        try {
            if (encrypted)
                Database::createEncrypted(file, korv::test::suiteKey());
            else
                Database::createPlain(file);
            QFAIL("created over an existing file");
        } catch (const StoreError& error) {
            QCOMPARE(error.kind(), StoreError::Kind::AlreadyExists);
        }
        QCOMPARE(korv::test::fileBytes(file), "keep me"_ba);
    }
}

void TestDatabase::plainFileIsOrdinarySqlite()
{
    const QString file = path(u"summary.mdb"_s);
    {
        Database database = Database::createPlain(file);
        database.execute("CREATE TABLE t (x TEXT)");
    }
    // A plain file starts with the standard 16-byte SQLite header, whose last byte is a NUL. The
    // QByteArray is therefore built with an explicit length so that the NUL is kept.
    QVERIFY(korv::test::fileBytes(file).startsWith(QByteArray("SQLite format 3\0", 16)));
    Database::openPlain(file); // reopens without a key
    try {
        // Opening a file that was never encrypted with a key is reported as NotADatabase, not
        // WrongPassword.
        Database::openEncrypted(file, korv::test::suiteKey());
        QFAIL("a plain file opened as an encrypted one");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), StoreError::Kind::NotADatabase);
    }
}

void TestDatabase::parametersStayData()
{
    Database database = Database::createPlain(path(u"params.db"_s));
    database.execute("CREATE TABLE t (x TEXT)");
    // Text shaped like SQL, bound as a parameter, must be stored and read back verbatim, and table
    // t must still exist afterwards.
    const QString hostile = u"x'); DROP TABLE t; --"_s;
    database.prepare("INSERT INTO t VALUES (?)").bind(1, hostile).run();
    korv::store::Statement query = database.prepare("SELECT x FROM t");
    QVERIFY(query.step());
    QCOMPARE(query.text(0), hostile);
    QVERIFY(database.hasTable("t"));
}

void TestDatabase::transactionIsAllOrNothing()
{
    Database database = Database::createPlain(path(u"tx.db"_s));
    database.execute("CREATE TABLE t (x INTEGER)");
    {
        // The Transaction ends its scope without commit(). The count of 0 and inTransaction()
        // being false show that both inserts were rolled back and the connection left the
        // transaction.
        korv::store::Transaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
        database.execute("INSERT INTO t VALUES (2)");
        // Leaves without commit, as an exception half-way would.
    }
    QCOMPARE(countRows(database), 0);
    QVERIFY(!database.inTransaction());
    {
        korv::store::Transaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
        database.execute("INSERT INTO t VALUES (2)");
        // Only a scope that commits keeps both rows.
        transaction.commit();
    }
    QCOMPARE(countRows(database), 2);
}

void TestDatabase::nestedTransactionRollsBackOnlyItsPart()
{
    Database database = Database::createPlain(path(u"nested.db"_s));
    database.execute("CREATE TABLE t (x INTEGER)");
    korv::store::Transaction outer(database);
    database.execute("INSERT INTO t VALUES (1)");
    {
        // The inner Transaction, ended without commit, must undo only its own insert of 2. The
        // insert of 1 stays in the outer transaction, which is still open.
        korv::store::Transaction inner(database);
        database.execute("INSERT INTO t VALUES (2)");
    }
    // The inner rollback must not end the outer transaction. Once the outer one commits, exactly
    // one row remains.
    QVERIFY(database.inTransaction());
    outer.commit();
    QCOMPARE(countRows(database), 1);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
