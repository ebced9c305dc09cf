#include "store/Database.h"
#include "store/ResultTable.h"
#include "tally/Form1.h"
#include "tally/ResultFolderSetting.h"
#include "tally/TallyTexts.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/Windows.h"
#include "tests/tally/Xlrd.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using korv::tally::Form1;

namespace {

const QString kFinished =
    u"成绩汇总已经完成，请打开当前目录下的\r'成绩汇总.XLS'的文件查看学生成绩。"_s;
const QString kLaterAttempt = u"以下 1 个文件是考生再次考试的成绩，已保留，未汇总：\r1.mdb.2"_s;
const QString kUnfinished =
    u"以下 1 个文件是未完成的考试（仍在进行或中途中断），未汇总：\r2.attempt"_s;
const QString kSetAside = u"以下 1 个文件是已搁置的考试记录（考生未继续作答、无法读取或属于其他"
                          "题库），未汇总：\r3.attempt.1"_s;
// The files of other attempts, as every closing message ends with them.
const QString kNotCollected =
    u"\r\r"_s + kLaterAttempt + u"\r\r"_s + kUnfinished + u"\r\r"_s + kSetAside;

void writeResult(const QString& path, const QString& number)
{
    Database file = Database::createEncrypted(path, test::suiteKey());
    createResultTable(file);
    appendResult(file,
                 {number, u"王五"_s, 60, 30, 20, 10, 0, u"第1套试卷"_s, u"2026/12/13 09:05:03"_s});
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsTheResultFolderFromTheBank_data();
    void readsTheResultFolderFromTheBank();
    void showsWhatItWillDo();
    void endsWithTheRightMessage_data();
    void endsWithTheRightMessage();
    void closingTextsEndWithTheFilesNotCollected_data();
    void closingTextsEndWithTheFilesNotCollected();
};

void TestForm1::init()
{
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
}

void TestForm1::readsTheResultFolderFromTheBank_data()
{
    QTest::addColumn<std::optional<QString>>("jgml");
    QTest::addColumn<QString>("read");
    QTest::newRow("set") << std::optional{u"D:\\成绩\\"_s} << u"D:\\成绩\\"_s;
    QTest::newRow("without a value") << std::optional<QString>{} << QString();
}

void TestForm1::readsTheResultFolderFromTheBank()
{
    QFETCH(std::optional<QString>, jgml);
    QFETCH(QString, read);
    QTemporaryDir program;
    BankContent content = test::bankWith({1, 0, 0, 0});
    content.settings.jgml = jgml;
    const QString bank = test::writeBank(program.path(), content);

    QCOMPARE(readResultFolderSetting(bank, test::suiteKey()), std::optional{read});
}

void TestForm1::showsWhatItWillDo()
{
    QTemporaryDir program;
    Form1 window(u"C:\\考试结果\\"_s, program.path(), test::suiteKey());
    QCOMPARE(window.windowTitle(), u"Form1"_s);
    QCOMPARE(test::child<QLabel>(&window, u"Label1"_s)->text(),
             u"将'C:\\考试结果\\'文件夹下的所有数据库文件(内含学生成绩)，汇总到当前目录下的"
             "'成绩汇总.XLS'中。\n\n注意：如果'成绩汇总.XLS'正被你打开，请关闭后再运行！"_s);
    QCOMPARE(test::child<QPushButton>(&window, u"Command1"_s)->text(), u"成绩汇总"_s);
}

void TestForm1::endsWithTheRightMessage_data()
{
    QTest::addColumn<QStringList>("files"); // "bad" in a name: unreadable
    QTest::addColumn<QString>("jgmlSuffix");
    QTest::addColumn<bool>("spreadsheetHeldOpen");
    QTest::addColumn<QStringList>("texts"); // "<jgml>" stands for the folder setting
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QMessageBox::Icon>>("icons");
    QTest::addColumn<int>("rows");            // in the spreadsheet; -1: none written
    QTest::addColumn<QStringList>("summary"); // numbers in the summary database

    using Icons = QList<QMessageBox::Icon>;
    const QString tally = u"korvtally"_s;
    QTest::newRow("collected") << QStringList{u"2.mdb"_s, u"1.mdb"_s} << u"/"_s << false
                               << QStringList{kFinished} << QStringList{tally}
                               << Icons{QMessageBox::NoIcon} << 2 << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("folder without separator")
        << QStringList{u"1.mdb"_s} << QString() << false << QStringList{kFinished}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    QTest::newRow("one unreadable file named")
        << QStringList{u"1.mdb"_s, u"bad.mdb"_s} << u"\\"_s << false
        << QStringList{kFinished + u"\r\r以下 1 个文件未能汇总，请检查：\rbad.mdb："_s +
                       u"数据库密码不正确，或者文件已损坏"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    QTest::newRow("only other files")
        << QStringList{u"notes.txt"_s} << u"/"_s << false << QStringList{u"没有数据导出"_s}
        << QStringList{u"错误提示"_s} << Icons{QMessageBox::Critical} << -1 << QStringList{};
    QTest::newRow("only unreadable files")
        << QStringList{u"bad.mdb"_s} << u"/"_s << false
        << QStringList{u"没有数据导出"_s,
                       u"以下 1 个文件未能汇总，请检查：\rbad.mdb：数据库密码不正确，或者文件已损坏"_s}
        << QStringList{u"错误提示"_s, tally} << Icons{QMessageBox::Critical, QMessageBox::Warning}
        << -1 << QStringList{};
    QTest::newRow("spreadsheet held open")
        << QStringList{u"1.mdb"_s} << u"/"_s << true << QStringList{cannotReplaceText({}, {})}
        << QStringList{tally} << Icons{QMessageBox::Critical} << -1 << QStringList{u"1"_s};
    QTest::newRow("empty folder")
        << QStringList{} << u"/"_s << false
        << QStringList{u"不存在'<jgml>'这个文件夹,或者虽然有这个文件夹，\r但该文件夹下没有学生的"
                       "'成绩'文件，请退出后检查。"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << -1 << QStringList{};
    QTest::newRow("missing folder")
        << QStringList{} << u"/缺考/"_s << false
        << QStringList{u"不存在'<jgml>'这个文件夹,或者虽然有这个文件夹，\r但该文件夹下没有学生的"
                       "'成绩'文件，请退出后检查。"_s}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << -1 << QStringList{};
    QTest::newRow("no result folder set")
        << QStringList{} << u"UNSET"_s << false << QStringList{noResultFolderText()}
        << QStringList{tally} << Icons{QMessageBox::Warning} << -1 << QStringList{};

    // Later, unfinished and set-aside attempts are kept, never collected, and always named.
    const QStringList attempts{u"1.mdb"_s,       u"1.mdb.2"_s,
                               u"2.attempt"_s,   u"2.attempt-journal"_s,
                               u"3.attempt.1"_s, u"1.mdb-journal"_s};
    QTest::newRow("other attempts named")
        << attempts << u"/"_s << false << QStringList{kFinished + kNotCollected}
        << QStringList{tally} << Icons{QMessageBox::NoIcon} << 1 << QStringList{u"1"_s};
    QTest::newRow("other attempts named, spreadsheet held open")
        << attempts << u"/"_s << true << QStringList{cannotReplaceText({}, {}) + kNotCollected}
        << QStringList{tally} << Icons{QMessageBox::Critical} << -1 << QStringList{u"1"_s};
    QTest::newRow("only other attempts")
        << QStringList{u"1.mdb.2"_s, u"2.attempt"_s, u"3.attempt.1"_s} << u"/"_s << false
        << QStringList{u"没有数据导出"_s, kNotCollected.mid(2)} << QStringList{u"错误提示"_s, tally}
        << Icons{QMessageBox::Critical, QMessageBox::Warning} << -1 << QStringList{};
    QTest::newRow("unreadable file and unfinished attempt")
        << QStringList{u"bad.mdb"_s, u"2.attempt"_s} << u"/"_s << false
        << QStringList{u"没有数据导出"_s,
                       u"以下 1 个文件未能汇总，请检查：\rbad.mdb：数据库密码不正确，或者文件已损坏"
                       "\r\r"_s +
                           kUnfinished}
        << QStringList{u"错误提示"_s, tally} << Icons{QMessageBox::Critical, QMessageBox::Warning}
        << -1 << QStringList{};
    QTest::newRow("only the engine's rollback files")
        << QStringList{u"1.mdb-journal"_s, u"2.attempt-journal"_s} << u"/"_s << false
        << QStringList{u"没有数据导出"_s} << QStringList{u"错误提示"_s}
        << Icons{QMessageBox::Critical} << -1 << QStringList{};
}

void TestForm1::endsWithTheRightMessage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, jgmlSuffix);
    QFETCH(bool, spreadsheetHeldOpen);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);
    QFETCH(QList<QMessageBox::Icon>, icons);
    QFETCH(int, rows);
    QFETCH(QStringList, summary);

    QTemporaryDir program;
    QTemporaryDir results;
    for (const QString& name : files) {
        const QString path = QDir(results.path()).filePath(name);
        // A later attempt holds a readable result too, numbered apart ("1.2"), so
        // collecting it would show in the summary.
        if (name.startsWith(u"bad"_s))
            writeBytes(path, test::randomBytes(4096));
        else if (name.endsWith(u".mdb"_s) || name.contains(u".mdb."_s))
            writeResult(path, QString(name).remove(u".mdb"_s));
        else
            writeBytes(path, "notes");
    }
    const QString jgml = jgmlSuffix == u"UNSET"_s ? QString() : results.path() + jgmlSuffix;
    const QString spreadsheet = QDir(program.path()).filePath(u"成绩汇总.xls"_s);
    if (spreadsheetHeldOpen)
        QVERIFY(QDir(spreadsheet).mkpath(u"held"_s));

    Form1 window(jgml, program.path(), test::suiteKey());
    window.show();
    QSignalSpy finished(&window, &Form1::finished);
    for (qsizetype i = 0; i < texts.size(); ++i)
        MessageBox::queueAnswer(QMessageBox::Ok);
    test::click(&window, u"Command1"_s);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    const QList<ShownMessage> shown = MessageBox::shown();
    QCOMPARE(shown.size(), texts.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].text, QString(texts[i]).replace(u"<jgml>"_s, jgml));
        // Whatever jgml ends with, the teacher reads the folder that was looked in.
        if (texts[i].contains(u"<jgml>"_s))
            QVERIFY(shown[i].text.contains(u"'"_s + resultFolderPath(jgml)));
        QCOMPARE(shown[i].title, titles[i]);
        QCOMPARE(shown[i].icon, icons[i]);
        QCOMPARE(shown[i].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    const QString summaryPath = QDir(program.path()).filePath(u"成绩汇总.mdb"_s);
    // The summary is complete even when the spreadsheet cannot be written.
    QCOMPARE(QFileInfo::exists(summaryPath), !files.isEmpty());
    if (!files.isEmpty()) {
        Database database = Database::openPlain(summaryPath);
        QStringList numbers;
        for (const ResultRecord& record : listResults(database))
            numbers.append(record.学号);
        QCOMPARE(numbers, summary);
    }
    QCOMPARE(QFileInfo(spreadsheet).isFile(), rows >= 0);
    if (rows >= 0) {
        QJsonObject book;
        test::readWithXlrd(spreadsheet, book);
        const QJsonArray cells =
            book[u"sheets"_s].toArray().first().toObject()[u"cells"_s].toArray();
        QCOMPARE(cells.size(), rows + 1);
        QCOMPARE(test::child<QProgressBar>(&window, u"ProgressBar1"_s)->value(), files.size());
    }
}

void TestForm1::closingTextsEndWithTheFilesNotCollected_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("before"); // the text when every file was collected

    QTest::newRow("finished") << u"finished"_s << kFinished;
    QTest::newRow("cannot replace")
        << u"cannot replace"_s
        << u"无法替换当前目录下的'成绩汇总.XLS'，它可能正被其他程序打开。\r请关闭它后再运行本"
           "程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s;
    QTest::newRow("too large")
        << u"too large"_s
        << u"成绩记录超过 65535 条，Excel 97-2003 的工作表放不下，没有写出'成绩汇总.XLS'。\r成绩"
           "已经全部汇总到'成绩汇总.mdb'中。"_s;
    QTest::newRow("nothing exported") << u"nothing exported"_s << QString();
}

void TestForm1::closingTextsEndWithTheFilesNotCollected()
{
    QFETCH(QString, closing);
    QFETCH(QString, before);
    const auto text = [&closing](const UncollectedFiles& files) {
        if (closing == u"finished"_s)
            return finishedText({}, files);
        if (closing == u"cannot replace"_s)
            return cannotReplaceText({}, files);
        if (closing == u"too large"_s)
            return tooLargeText(files);
        return skippedFilesText({}, files);
    };

    QCOMPARE(text({}), before);
    const QString later =
        u"以下 2 个文件是考生再次考试的成绩，已保留，未汇总：\ra.mdb.2\ra.mdb.3"_s;
    const QString listed = before.isEmpty() ? later : before + u"\r\r"_s + later;
    QCOMPARE(text({{u"a.mdb.2"_s, u"a.mdb.3"_s}, {}, {}}), listed);
    QCOMPARE(text({{u"1.mdb.2"_s}, {u"2.attempt"_s}, {u"3.attempt.1"_s}}),
             before.isEmpty() ? kNotCollected.mid(2) : before + kNotCollected);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
