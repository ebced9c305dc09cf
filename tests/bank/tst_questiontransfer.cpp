/*
 * Drives the korvbank program end to end over moving questions in and out of banks. Each test
 * creates banks in one shared temporary directory and runs export, import or template with chosen
 * arguments. It then checks the exit code, the messages on standard output or error, and the
 * questions read back from the encrypted bank file. Comparisons go through carried(), which keeps
 * only what a file can hold, so ids, chapters and other bank-only fields do not spoil a round
 * trip. The damaged-workbook test builds a broken .xls in memory and checks that the refused
 * import leaves the bank file byte-for-byte unchanged.
 */
#include "bank/KorvbankCommand.h"
#include "exchange/QuestionRules.h"
#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"
#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/QuestionTable.h"
#include "store/SuiteSettings.h"
#include "tests/bank/KorvbankRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::sheet;
using namespace korv::exchange;
using namespace korv::bank;

namespace {

using test::Run;

// The questions as a file can carry them: type, text, options and key, in bank order.
using Carried = std::tuple<QuestionType, QString, std::array<QString, 5>, QString>;

class TestQuestionTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exportThenImportGivesTheSameQuestions_data();
    void exportThenImportGivesTheSameQuestions();
    void aRefusedRowStopsTheWholeImportUnlessSkipped();
    void duplicatesAreSkippedAndAnImportOfOnlyDuplicatesSucceeds();
    void wordDocumentNamesWhatWasLeftOut();
    void templateImportsIntoAnEmptyBank_data();
    void templateImportsIntoAnEmptyBank();
    void exportLeavesOutWhatTheFormatCannotHold();
    void damagedWorkbookCostsAMessageNotTheProgram();

private:
    Run korvbank(const QStringList& arguments);
    QString newBank(const QString& kind);
    QList<Question> questionsIn(const QString& bank);
    QString write(const QString& name, const QByteArray& bytes);

    // Holds every bank and exported file, and is the directory questionsIn gives to SuiteSettings;
    // it lives for the whole test case, so files from earlier tests stay beside later ones.
    QTemporaryDir m_dir;
    // Counter behind newBank's file names; it only increases, so bank names never repeat within a
    // run.
    int m_banks = 0;
};

void TestQuestionTransfer::initTestCase()
{
    // Every helper writes into m_dir, so a directory that could not be made stops all tests here.
    QVERIFY(m_dir.isValid());
}

Run TestQuestionTransfer::korvbank(const QStringList& arguments)
{
    // Passes m_dir, the same directory questionsIn hands to SuiteSettings when it looks up the
    // database password.
    return test::korvbank(arguments, m_dir.path());
}

QString TestQuestionTransfer::newBank(const QString& kind)
{
    // The pre-increment starts numbering at 1: the first call makes bank1.mdb, the second
    // bank2.mdb, and so on.
    const QString path = QDir(m_dir.path()).filePath(u"bank%1.mdb"_s.arg(++m_banks));
    const Run run = korvbank({u"create"_s, path, kind});
    // A failed create only logs the error output and still returns the path; it does not stop the
    // test here.
    if (run.code != 0)
        qWarning() << run.err;
    return path;
}

QList<Question> TestQuestionTransfer::questionsIn(const QString& bank)
{
    // Opens the bank file directly with the password key from the suite settings, not through the
    // program, so the test sees what was actually stored.
    Database database = Database::openEncrypted(
        bank, DatabaseKey::forPassword(SuiteSettings(m_dir.path()).databasePassword()));
    return listQuestions(database);
}

QString TestQuestionTransfer::write(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Reduces questions to Carried tuples in input order. A default QuestionType keeps every type, and
// any other value keeps only that type. For example, passing FillIn for a bank of mixed types
// yields only its fill-in questions, still in bank order.
QList<Carried> carried(const QList<Question>& questions, QuestionType onlyType = QuestionType{})
{
    QList<Carried> list;
    for (const Question& question : questions) {
        const QuestionType type = typeOfQuestion(question);
        if (onlyType == QuestionType{} || type == onlyType)
            list.append({type, question.Content, question.select, question.SubjectKey});
    }
    return list;
}

// A workbook of questions whose shared strings run past one record, as a real bank's do,
// with the first string's option flags and what follows overwritten: the .xls library
// then reads far past the string table.
QByteArray workbookWithDamagedStrings()
{
    XlsSheet sheet;
    const QStringList header{u"题型"_s, u"题目"_s, u"选项A"_s, u"选项B"_s, u"答案"_s};
    for (int column = 0; column < header.size(); ++column)
        sheet.setText(0, column, header[column]);
    // Three of each row's strings carry the row number, so each row adds new entries to the
    // shared-string table.
    for (int row = 1; row <= 400; ++row) {
        sheet.setText(row, 0, u"单选题"_s);
        sheet.setText(row, 1, u"第%1题：下列哪一项是计算机的输入设备？"_s.arg(row));
        sheet.setText(row, 2, u"键盘%1"_s.arg(row));
        sheet.setText(row, 3, u"显示器%1"_s.arg(row));
        sheet.setText(row, 4, u"A"_s);
    }
    QByteArray stream = biff8Workbook({{u"题目"_s, sheet}});
    constexpr quint16 kSharedStrings = 0x00FC;
    // Record header, the two counts, the first string's length.
    constexpr qsizetype kFirstStringFlags = 4 + 8 + 2;
    // Walks BIFF records, each a little-endian 2-byte type and 2-byte payload length followed by
    // the payload. The next record starts 4 plus that length further on, and the loop stops when
    // fewer than 4 bytes remain.
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
        if (qFromLittleEndian<quint16>(stream.constData() + at) == kSharedStrings) {
            // Offset 14 from the record start is 4 header bytes, then 8 bytes of the two counts,
            // then the first string's 2-byte length; the 4 bytes from there become 0xFF.
            stream.replace(at + kFirstStringFlags, 4, QByteArray(4, '\xFF'));
            // Only the first shared-string record is damaged.
            break;
        }
    }
    // Wraps the patched stream as the Workbook stream of a compound file, the container an .xls is
    // read from.
    return compoundFile(u"Workbook"_s, stream);
}

void TestQuestionTransfer::exportThenImportGivesTheSameQuestions_data()
{
    // keepsChapters says whether the format carries each question's Section. singleChoiceOnly says
    // the format takes only single-choice questions, so the expected list is filtered to that
    // type.
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("keepsChapters");
    QTest::addColumn<bool>("singleChoiceOnly");

    QTest::newRow("xlsx") << u"xlsx"_s << true << false;
    QTest::newRow("xls") << u"xls"_s << true << false;
    QTest::newRow("csv") << u"csv"_s << true << false;
    QTest::newRow("Word text") << u"txt"_s << false << false;
    QTest::newRow("Word document") << u"docx"_s << false << false;
    QTest::newRow("GIFT") << u"gift"_s << true << false;
    QTest::newRow("Aiken") << u"aiken"_s << false << true;
}

void TestQuestionTransfer::exportThenImportGivesTheSameQuestions()
{
    QFETCH(QString, format);
    QFETCH(bool, keepsChapters);
    QFETCH(bool, singleChoiceOnly);

    const QString demo = newBank(u"--demo"_s);
    // The file's extension always matches the format, and the format is also named explicitly on
    // both export and import.
    const QString file = QDir(m_dir.path()).filePath(u"题目导出."_s + format);
    const Run exported = korvbank({u"export"_s, demo, file, u"--format"_s, format});
    QVERIFY2(exported.code == 0, qPrintable(exported.err));

    const QString empty = newBank(u"--empty"_s);
    // The target starts empty, so everything compared afterwards came from the file.
    QVERIFY(questionsIn(empty).isEmpty());
    const Run imported = korvbank({u"import"_s, empty, file, u"--format"_s, format});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));

    const QList<Question> original = questionsIn(demo);
    const QList<Question> copy = questionsIn(empty);
    const QuestionType only = singleChoiceOnly ? QuestionType::SingleChoice : QuestionType{};
    // The list comparison is ordered, so import must keep the exported order as well as the
    // content; for Aiken the original is first cut to its single-choice questions.
    QCOMPARE(carried(copy), carried(original, only));
    for (qsizetype i = 0; i < copy.size(); ++i) {
        // Imported questions must come in with Choosen unset.
        QVERIFY(!copy[i].Choosen);
        // original[i] indexes the unfiltered list, so it pairs with copy[i] only when no type
        // filter was applied; the Aiken row leaves keepsChapters false.
        if (keepsChapters)
            QCOMPARE(copy[i].Section, original[i].Section);
    }
}

void TestQuestionTransfer::aRefusedRowStopsTheWholeImportUnlessSkipped()
{
    const QString bank = newBank(u"--empty"_s);
    const QString file = write(u"有错.csv"_s, u"题型,题目,选项A,选项B,答案\r\n"
                                              "单选题,一加一等于（　）。,1,2,B\r\n"
                                              "单选题,没有答案的题目,甲,乙,\r\n"
                                              "问答题,什么是CPU？,,,中央处理器\r\n"
                                              "判断题,键盘是输入设备。,,,对\r\n"_s.toUtf8());

    // Without --skip-bad, both bad rows are reported by line, the exit code is 1 and no row is
    // added, not even the valid ones.
    const Run refused = korvbank({u"import"_s, bank, file});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains(u"“%1”第 3 行：没有答案"_s.arg(file)), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(u"第 4 行：无法识别的题型“问答题”"_s), qPrintable(refused.err));
    QVERIFY(refused.err.contains(u"未加入任何题目"_s));
    QVERIFY(questionsIn(bank).isEmpty());

    // With --skip-bad, a dry run succeeds and reports a trial run but still writes nothing.
    const Run dryRun = korvbank({u"import"_s, bank, file, u"--skip-bad"_s, u"--dry-run"_s});
    QCOMPARE(dryRun.code, 0);
    QVERIFY2(dryRun.out.contains(u"试运行"_s), qPrintable(dryRun.out));
    QVERIFY(questionsIn(bank).isEmpty());

    const Run skipped = korvbank({u"import"_s, bank, file, u"--skip-bad"_s});
    QCOMPARE(skipped.code, 0);
    QVERIFY2(skipped.out.contains(
                 u"已加入 2 道题目（单选题 1 道，多选题 0 道，判断题 1 道，填空题 0 道）"_s),
             qPrintable(skipped.out));
    const QList<Question> added = questionsIn(bank);
    QCOMPARE(added.size(), 2);
    // Ids combine a type prefix with the position within that type, so the single-choice row
    // becomes 10001 and the true/false row 30001. The CSV has no chapter column, which leaves
    // Section empty, and the true/false answer is stored as Y.
    QCOMPARE(added[0].subjectid, u"10001"_s);
    QCOMPARE(added[0].Section, QString());
    QCOMPARE(added[1].subjectid, u"30001"_s);
    QCOMPARE(added[1].SubjectKey, u"Y"_s);
}

void TestQuestionTransfer::duplicatesAreSkippedAndAnImportOfOnlyDuplicatesSucceeds()
{
    const QString bank = newBank(u"--empty"_s);
    const QString file =
        write(u"填空.txt"_s, u"四、填空题\n1. 1 KB 等于（　）字节。\n答案：1024\n"_s.toUtf8());

    QCOMPARE(korvbank({u"import"_s, bank, file}).code, 0);
    // Importing the same file again is not an error: the duplicate is reported on standard output,
    // nothing is added and the exit code stays 0.
    const Run again = korvbank({u"import"_s, bank, file});
    QCOMPARE(again.code, 0);
    QVERIFY2(again.out.contains(u"第 2 行：与题库中已有或文件中前面的题目重复"_s),
             qPrintable(again.out));
    QVERIFY(again.out.contains(u"已加入 0 道题目"_s));
    QCOMPARE(questionsIn(bank).size(), 1);

    // --allow-duplicates adds the copy as the second fill-in question, hence id 40002.
    QCOMPARE(korvbank({u"import"_s, bank, file, u"--allow-duplicates"_s}).code, 0);
    const QList<Question> both = questionsIn(bank);
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[1].subjectid, u"40002"_s);
}

// Known by its extension; a picture costs a note, not its question.
void TestQuestionTransfer::wordDocumentNamesWhatWasLeftOut()
{
    const QString bank = newBank(u"--empty"_s);
    const QString file =
        QStringLiteral(KORV_TESTS_DIR) + u"/exchange/files/docx_libreoffice.docx"_s;

    // The note goes to standard output with the file name and question number, and the import
    // still exits 0 with all four questions.
    const Run run = korvbank({u"import"_s, bank, file});

    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(u"“%1”：第 2 题含有图片，图片未导入\n"_s.arg(file)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(u"已加入 4 道题目"_s), qPrintable(run.out));
    QCOMPARE(questionsIn(bank).size(), 4);
}

void TestQuestionTransfer::templateImportsIntoAnEmptyBank_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << u"模板.xlsx"_s;
    QTest::newRow("csv") << u"模板.csv"_s;
}

void TestQuestionTransfer::templateImportsIntoAnEmptyBank()
{
    QFETCH(QString, name);
    const QString file = QDir(m_dir.path()).filePath(name);
    // The .xlsx and .csv templates are both written; the .doc name below is refused with exit code
    // 2.
    const Run written = korvbank({u"template"_s, file});
    QVERIFY2(written.code == 0, qPrintable(written.err));

    const QString bank = newBank(u"--empty"_s);
    const Run imported = korvbank({u"import"_s, bank, file});
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
    QStringList ids;
    for (const Question& question : questionsIn(bank))
        ids.append(question.subjectid);
    // The template holds exactly one question of each of the four types, in type order.
    QCOMPARE(ids, (QStringList{u"10001"_s, u"20001"_s, u"30001"_s, u"40001"_s}));
    QCOMPARE(korvbank({u"template"_s, QDir(m_dir.path()).filePath(u"模板.doc"_s)}).code, 2);
}

void TestQuestionTransfer::exportLeavesOutWhatTheFormatCannotHold()
{
    const QString demo = newBank(u"--demo"_s);
    const QList<Question> all = questionsIn(demo);

    const QString aiken = QDir(m_dir.path()).filePath(u"单选.txt"_s);
    const Run run = korvbank({u"export"_s, demo, aiken, u"--format"_s, u"aiken"_s});
    QCOMPARE(run.code, 0);
    // Aiken keeps only single-choice questions, and the others are dropped with a note rather than
    // an error, so the exit code is 0.
    QVERIFY2(run.out.contains(u"aiken 格式不能保存多选题、判断题、填空题"_s), qPrintable(run.out));

    const QString fillIn = QDir(m_dir.path()).filePath(u"填空.csv"_s);
    // --type 4 exports only fill-in questions, matching the 4 that starts fill-in ids. Importing
    // the file back must give the demo bank's fill-in questions in order.
    QCOMPARE(korvbank({u"export"_s, demo, fillIn, u"--type"_s, u"4"_s}).code, 0);
    const QString bank = newBank(u"--empty"_s);
    QCOMPARE(korvbank({u"import"_s, bank, fillIn}).code, 0);
    QCOMPARE(carried(questionsIn(bank)), carried(all, QuestionType::FillIn));

    // Type 5 is outside the four types, and a target with no extension names no format; both are
    // usage errors with exit code 2.
    QCOMPARE(korvbank({u"export"_s, demo, fillIn, u"--type"_s, u"5"_s}).code, 2);
    QCOMPARE(korvbank({u"export"_s, demo, QDir(m_dir.path()).filePath(u"题目"_s)}).code, 2);
}

void TestQuestionTransfer::damagedWorkbookCostsAMessageNotTheProgram()
{
    const QString bank = newBank(u"--demo"_s);
    QFile bankFile(bank);
    QVERIFY(bankFile.open(QIODevice::ReadOnly));
    const QByteArray before = bankFile.readAll();
    bankFile.close();
    const QString file = write(u"损坏.xls"_s, workbookWithDamagedStrings());

    // Runs the binary through QProcess rather than Run so the exit status can be checked.
    // NormalExit means the program did not crash, and exit code 1 means it refused the file.
    QProcess korvbank;
    korvbank.start(QStringLiteral(KORV_BIN_DIR) + u"/korvbank"_s, {u"import"_s, bank, file});
    // waitForFinished uses Qt's default 30-second limit, so a hang fails the test here.
    QVERIFY(korvbank.waitForFinished());
    QCOMPARE(korvbank.exitStatus(), QProcess::NormalExit);
    QCOMPARE(korvbank.exitCode(), 1);
    const QString err = QString::fromUtf8(korvbank.readAllStandardError());
    QVERIFY2(err.contains(u"“%1”：读取这个文件时读取程序出错退出或超时"_s.arg(file)),
             qPrintable(err));
    QVERIFY2(err.contains(u"未加入任何题目"_s), qPrintable(err));
    QVERIFY(bankFile.open(QIODevice::ReadOnly));
    // The bank file must be byte-for-byte what it was before the refused import.
    QCOMPARE(bankFile.readAll(), before);
}

} // namespace

QTEST_GUILESS_MAIN(TestQuestionTransfer)
#include "tst_questiontransfer.moc"
