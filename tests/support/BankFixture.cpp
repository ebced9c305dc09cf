/*
 * Test helpers that generate question banks, write them encrypted with the suite key, reshape or
 * damage an existing bank file, and start a program to see whether it dies. bankWith and writeBank
 * are meant to be used together; the paper table statements and forgeCrashingSchema work on a bank
 * that is already written.
 */
#include "BankFixture.h"

#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/SuiteSettings.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

using namespace korv::store;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace korv::test {

const DatabaseKey& suiteKey()
{
    return DatabaseKey::forPassword(SuiteSettings::defaultDatabasePassword());
}

BankContent bankWith(std::array<int, 4> perType)
{
    // Every type is generated with the largest count asked for, and at least 1 even when all
    // counts are 0; surplus questions are dropped below. For {3, 0, 5, 1}, 5 per type are asked
    // for.
    const int most = std::max(1, *std::max_element(perType.begin(), perType.end()));
    BankContent content = syntheticBankContent(most, u"/tmp/results/"_s);
    content.questions.removeIf([&perType](const Question& question) {
        // The first character of subjectid is the type and the rest is its number: "207" is type
        // 2, number 7, and is kept only while 7 <= perType[1].
        const int type = question.subjectid.left(1).toInt();
        return question.subjectid.mid(1).toInt() > perType[type - 1];
    });
    return content;
}

QString writeBank(const QString& folder, const BankContent& content)
{
    const QString path = QDir(folder).filePath(u"korvane.mdb"_s);
    writeNewBank(path, suiteKey(), content);
    return path;
}

namespace {

// Rebuilds paper with only the listed columns. The rows are copied with their rowid so they keep
// their identity, and the new table then takes the old name. laterColumns starts with ", ", so ",
// TmLx" becomes ", TmLx INTEGER" in the CREATE statement.
QStringList paperTableWith(const QString& laterColumns)
{
    const QString columns = u"Biaoti, ZNo, SCNo, SMNo, SJNo, STNo, SCfs, SMfs, SJfs, STfs, ZFjs, "
                            "JSsj, LxKs, mima, jgml, KeyDisp, UserID"_s +
                            laterColumns;
    return {
        u"CREATE TABLE old_paper (Biaoti TEXT, ZNo INTEGER, SCNo INTEGER, SMNo INTEGER, "
        "SJNo INTEGER, STNo INTEGER, SCfs INTEGER, SMfs INTEGER, SJfs INTEGER, STfs INTEGER, "
        "ZFjs INTEGER, JSsj INTEGER, LxKs INTEGER, mima TEXT, jgml TEXT, KeyDisp INTEGER, "
        "UserID TEXT%1)"_s.arg(laterColumns.isEmpty() ? QString() : laterColumns + u" INTEGER"_s),
        u"INSERT INTO old_paper (rowid, %1) SELECT rowid, %1 FROM paper"_s.arg(columns),
        u"DROP TABLE paper"_s, u"ALTER TABLE old_paper RENAME TO paper"_s};
}

} // namespace

QStringList paperTableOfOldBanks()
{
    return paperTableWith(QString());
}

QStringList paperTableBeforeOptionShuffle()
{
    return paperTableWith(u", TmLx"_s);
}

void forgeCrashingSchema(const QString& bankPath)
{
    Database bank = Database::openEncrypted(bankPath, suiteKey());
    bank.execute("CREATE TABLE x(a)");
    // writable_schema lets the next statement change sqlite_master directly, so x's stored SQL no
    // longer matches the table the file holds.
    bank.execute("PRAGMA writable_schema = ON");
    bank.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE x AS SELECT 1' WHERE name = 'x'");
}

bool startDies(const QString& program, const QString& cacheFolder)
{
    QProcess start;
    // The program gets the test's cache folder and the offscreen platform so it needs no display,
    // and its error output is discarded.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CACHE_HOME"_s, cacheFolder);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    start.setProcessEnvironment(environment);
    start.setStandardErrorFile(QProcess::nullDevice());
    start.start(program);
    // A program still running after 60 seconds gives false, just as a clean exit does.
    return start.waitForFinished(60'000) &&
           (start.exitStatus() == QProcess::CrashExit || start.exitCode() != 0);
}

} // namespace korv::test
