/*
 * Tests the .xls codec on a workbook saved by LibreOffice and on number cells, which must read as
 * the text Excel shows. It also checks that written files read the same through the Python xlrd
 * library, that bytes which are no workbook are refused, and that compound files large enough to
 * need DIFAT sectors work. Finally a full bank is written and read back. workbookOf wraps one
 * XlsSheet into a BIFF8 stream named Workbook inside a compound file. fullBank builds 9999
 * questions of each type. The xlrd tests run python3 and write into m_folder, a temporary
 * directory that lives as long as the test object.
 */
#include "exchange/Codecs.h"
#include "exchange/QuestionRows.h"
#include "exchange/QuestionRules.h"
#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"
#include "tests/support/Bytes.h"
#include "tests/support/Xlrd.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::sheet;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// "line type content options key" per question, then "line ! reason" per refusal.
QStringList described(const QuestionFileReading& reading)
{
    QStringList lines;
    for (const ImportedQuestion& question : reading.questions) {
        QStringList options(question.options.begin(), question.options.end());
        options.removeAll(QString());
        lines.append(u"%1 %2 %3 %4 %5"_s.arg(question.line)
                         .arg(questionTypeName(question.type), question.content, options.join(u','),
                              question.key));
    }
    for (const RowRefusal& refusal : reading.refusals)
        lines.append(u"%1 ! %2"_s.arg(refusal.line).arg(refusal.reason));
    return lines;
}

QByteArray workbookOf(const XlsSheet& sheet)
{
    // The workbook holds a single sheet, Sheet1.
    return compoundFile(u"Workbook"_s, biff8Workbook({{u"Sheet1"_s, sheet}}));
}

// Every type, 9999 of each, with stems and options as long as real ones run.
QList<Question> fullBank()
{
    const QString stem = u"在Windows操作系统中，用户可以通过控制面板对计算机的各种设置进行调整。"
                         u"下列关于控制面板功能的说法中，正确的是哪一项？请仔细阅读后作答。"_s;
    QList<Question> questions;
    // 4 types of 9999 each make 39996 questions.
    questions.reserve(4 * 9999);
    for (QuestionType type : kQuestionTypes) {
        for (int serial = 1; serial <= 9999; ++serial) {
            Question question;
            question.subjectid = subjectIdFor(type, serial);
            // serial % 12 + 1 spreads the questions over chapters 1 to 12.
            question.Section = u"第%1章 计算机基础知识"_s.arg(serial % 12 + 1);
            // The type digit and serial make each content unique.
            question.Content = u"（%1-%2）"_s.arg(typeDigit(type)).arg(serial) + stem;
            switch (type) {
            case QuestionType::SingleChoice:
            case QuestionType::MultipleChoice:
                // Single choice gets four options and multiple choice five. Each option text
                // carries serial + option so the options differ.
                for (int option = 0; option < (type == QuestionType::SingleChoice ? 4 : 5);
                     ++option) {
                    question.select[static_cast<std::size_t>(option)] =
                        u"控制面板可以用来卸载已经安装的应用程序（说法%1）"_s.arg(serial + option);
                }
                question.SubjectKey = type == QuestionType::SingleChoice ? u"C"_s : u"ABE"_s;
                break;
            case QuestionType::TrueFalse:
                // Odd serials get Y and even ones N.
                question.SubjectKey = serial % 2 ? u"Y"_s : u"N"_s;
                break;
            case QuestionType::FillIn:
                question.SubjectKey = u"中央处理器%1"_s.arg(serial);
                break;
            }
            questions.append(question);
        }
    }
    return questions;
}

const QString kNotAWorkbook = u"文件已损坏，或不是 Excel 97-2003 工作簿（.xls）"_s;

} // namespace

class TestXlsFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workbookFromLibreOffice();
    void numbersAsExcelShowsThem_data();
    void numbersAsExcelShowsThem();
    void writtenAsAnotherReaderSeesIt();
    void refusesWhatIsNoWorkbook_data();
    void refusesWhatIsNoWorkbook();
    void containerBeyondTheHeaderFat_data();
    void containerBeyondTheHeaderFat();
    void fullBankWrittenAndReadBack();

private:
    QTemporaryDir m_folder;
};

// Saved from LibreOffice Calc (soffice --headless --infilter="CSV:44,34,76,1"
// --convert-to xls xls_libreoffice.csv): its numbers are number cells, its texts shared
// strings.
void TestXlsFiles::workbookFromLibreOffice()
{
    const QByteArray file =
        test::fileBytes(QStringLiteral(KORV_TESTS_DIR "/exchange/files/xls_libreoffice.xls"));
    QVERIFY(!file.isEmpty());
    // Number cells such as 3, 1.5 and 1024 read as their shown text. The refused 问答题 row is listed
    // after the five questions.
    QCOMPARE(described(xlsCodec()->read(file)),
             (QStringList{u"2 单选题 十进制数3.5的整数部分是（　）。 3,1.5,0.5,4 A"_s,
                          u"3 填空题 1 KB等于（　）字节。  1024"_s,
                          u"4 填空题 0.1+0.2等于（　）。  0.3"_s, u"5 判断题 1.0和1相等。  Y"_s,
                          u"6 多选题 下列属于存储器的有（　）。 内存,硬盘,CPU,U盘 ABD"_s,
                          u"7 ! 无法识别的题型“问答题”"_s}));
}

void TestXlsFiles::numbersAsExcelShowsThem_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    // Whole numbers lose their decimal point, and 0.1 + 0.2, which in binary is
    // 0.30000000000000004, shows as 0.3.
    QTest::newRow("whole") << 3.0 << u"3"_s;
    QTest::newRow("half") << 1.5 << u"1.5"_s;
    QTest::newRow("negative") << -2.0 << u"-2"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("sum with a binary fraction") << 0.1 + 0.2 << u"0.3"_s;
    // Fifteen significant digits are shown in full. Larger and smaller magnitudes switch to
    // exponent form with a sign and at least two exponent digits.
    QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_s;
    QTest::newRow("large") << 1e20 << u"1e+20"_s;
    QTest::newRow("small") << 2.5e-7 << u"2.5e-07"_s;
}

void TestXlsFiles::numbersAsExcelShowsThem()
{
    QFETCH(double, number);
    QFETCH(QString, text);
    XlsSheet sheet;
    sheet.setText(0, 0, u"题型"_s);
    sheet.setText(0, 1, u"题目"_s);
    sheet.setText(0, 2, u"答案"_s);
    // A type written as the number 4 reads as 填空题.
    sheet.setNumber(1, 0, 4);
    // The same number serves as content and key, so the expected line repeats the text with an
    // empty options field between.
    sheet.setNumber(1, 1, number);
    sheet.setNumber(1, 2, number);
    QCOMPARE(described(xlsCodec()->read(workbookOf(sheet))),
             QStringList{u"2 填空题 %1  %1"_s.arg(text)});
}

void TestXlsFiles::writtenAsAnotherReaderSeesIt()
{
    Question question;
    question.subjectid = subjectIdFor(QuestionType::MultipleChoice, 1);
    question.Section = u"第二章"_s;
    // The content holds a newline and two options are empty, so the written cells must keep both.
    question.Content = u"下列属于输入设备的有（　）。\n多选"_s;
    question.select = {u"键盘"_s, u"鼠标"_s, u"显示器"_s, QString(), QString()};
    question.SubjectKey = u"AB"_s;
    const QList<QStringList> rows = rowsFromQuestions({question});

    const QString path = m_folder.filePath(u"written.xls"_s);
    QVERIFY(test::writeFile(path, xlsCodec()->write({question})));
    QJsonObject book;
    // readWithXlrd reports through QTest, so a failure there ends this test before the cells are
    // read.
    test::readWithXlrd(path, book);
    if (QTest::currentTestFailed())
        return;
    // The JSON holds sheets[0].cells as rows of cells, each with a value, and every row, header
    // included, must match the rows the writer builds.
    const QJsonArray cells = book.value(u"sheets"_s)[0][u"cells"_s].toArray();
    QCOMPARE(cells.size(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QStringList read;
        for (const QJsonValue cell : cells[row].toArray())
            read.append(cell[u"value"_s].toString());
        QCOMPARE(read, rows[row]);
    }
}

void TestXlsFiles::refusesWhatIsNoWorkbook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    XlsSheet sheet;
    sheet.setText(0, 0, u"题型"_s);
    // With 399 data rows the workbook runs past the 512-byte header, so the overwrites below land
    // inside it.
    for (int row = 1; row < 400; ++row)
        sheet.setText(row, 0, u"单选题%1"_s.arg(row));
    const QByteArray whole = workbookOf(sheet);
    QByteArray badRecords = whole;
    // This overwrites the 64 bytes right after the 512-byte container header.
    badRecords.replace(512, 64, QByteArray(64, '\x7F'));
    QByteArray badFat = whole;
    // This overwrites the last 512-byte sector, which the row name says holds the FAT.
    badFat.replace(badFat.size() - 512, 512, QByteArray(512, '\x33'));

    QTest::newRow("cut in half") << whole.first(whole.size() / 2) << kNotAWorkbook;
    QTest::newRow("records overwritten") << badRecords << kNotAWorkbook;
    QTest::newRow("FAT overwritten") << badFat << kNotAWorkbook;
    // A file of only the 512-byte header is refused too.
    QTest::newRow("container header only") << whole.first(512) << kNotAWorkbook;
    QTest::newRow("text") << u"题型,题目,答案\n"_s.toUtf8() << kNotAWorkbook;
    QTest::newRow("empty") << QByteArray() << kNotAWorkbook;
    // An .xlsx file gets its own reason, telling the user which format to import.
    QTest::newRow("xlsx")
        << QByteArray("PK\x03\x04\x14\0\x06\0", 8)
        << u"这是 Excel 2007 以后的 .xlsx 工作簿，不是 .xls：请按 xlsx 格式导入"_s;
}

void TestXlsFiles::refusesWhatIsNoWorkbook()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QCOMPARE(described(xlsCodec()->read(file)), QStringList{u"0 ! "_s + reason});
}

void TestXlsFiles::containerBeyondTheHeaderFat_data()
{
    QTest::addColumn<int>("size");
    // The header lists 109 FAT sectors, 13952 sectors in all; a DIFAT sector 127 more.
    QTest::newRow("one DIFAT sector") << 13952 * 512;
    // (109 + 127) * 128 * 512 + 1 bytes is one byte past what the header and one DIFAT sector
    // address, forcing a second DIFAT sector.
    QTest::newRow("two DIFAT sectors") << (109 + 127) * 128 * 512 + 1;
}

// xlrd's container reader follows the DIFAT and checks every chain against the FAT.
void TestXlsFiles::containerBeyondTheHeaderFat()
{
    QFETCH(int, size);
    // Random content means any sector read from the wrong place shows up as a mismatch.
    const QByteArray stream = test::randomBytes(size);
    const QString path = m_folder.filePath(u"container.bin"_s);
    QVERIFY(test::writeFile(path, compoundFile(u"Workbook"_s, stream)));
    QProcess python;
    // xlrd writes its warnings to stderr, so any complaint about the container fails the test
    // below.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                         u"import sys; from xlrd import compdoc; "
                                         "d = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), "
                                         "logfile=sys.stderr); sys.stdout.buffer.write("
                                         "d.get_named_stream('Workbook'))"_s,
                                         path});
    // The process gets up to 60 seconds to read the multi-megabyte stream.
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.readAllStandardError(), QByteArray());
    QCOMPARE(python.exitCode(), 0);
    QVERIFY(python.readAllStandardOutput() == stream);
}

// A full bank is far beyond the 7 MB the FAT sectors in the header address.
void TestXlsFiles::fullBankWrittenAndReadBack()
{
    const QList<Question> questions = fullBank();
    const auto codec = xlsCodec();
    const QByteArray file = codec->write(questions);
    // Over 8 MB, the file must use DIFAT sectors beyond the header.
    QVERIFY(file.size() > 8 * 1024 * 1024);
    const QuestionFileReading reading = codec->read(file);
    // Rows are compared only as a whole, with refusals checked first, so a failure shows the first
    // bad row.
    QCOMPARE(reading.refusals, QList<RowRefusal>());
    QCOMPARE(reading.questions.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        ImportedQuestion expected = importedFrom(questions[i]);
        // The header takes row 1, so question i is on row i + 2.
        expected.line = i + 2;
        // Lines are described only on a mismatch, so a failure prints readable text while the
        // 39996 matches stay cheap.
        if (reading.questions[i] != expected)
            QCOMPARE(described({{reading.questions[i]}, {}}), described({{expected}, {}}));
    }
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestXlsFiles)
#include "tst_xlsfiles.moc"
