/*
 * Tests reading and writing CSV question files. csvRows splits decoded text into numbered records,
 * csvCodec()->read takes raw bytes through encoding detection and header matching to questions and
 * refusals, and csvFile and csvCodec()->write produce the bytes Excel opens. The local described
 * helpers flatten each result into strings, so one data row states a whole expected outcome.
 * Writing tests first check the exact bytes, then read them back, so the writer's quoting and
 * formula guard must stay in step with the reader.
 */
#include "exchange/Codecs.h"
#include "exchange/CsvFile.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextDecoding.h"
#include "sheet/CsvWriting.h"
#include "tests/support/Bytes.h"

#include <QStringEncoder>
#include <QTest>

using namespace korv::store;
using namespace korv::sheet;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// "number:cell|cell" per row, then "! failure" when there is one.
QStringList described(const CsvTable& table)
{
    QStringList lines;
    // Rows are listed by the record number the reader gave, so a gap in the numbers shows blank
    // records that were counted but dropped.
    for (const TableRow& row : table.rows)
        lines.append(u"%1:%2"_s.arg(row.number).arg(row.cells.join(u'|')));
    // The failure comes last and only when set, so a refused table reads as its rows, here always
    // none, followed by a single "! " line.
    if (!table.failure.isEmpty())
        lines.append(u"! "_s + table.failure);
    return lines;
}

// "line type content key" per question, then "line ! reason" per refusal.
QStringList described(const QuestionFileReading& reading)
{
    QStringList lines;
    for (const ImportedQuestion& question : reading.questions) {
        lines.append(u"%1 %2 %3 %4"_s.arg(question.line)
                         .arg(questionTypeName(question.type), question.content, question.key));
    }
    for (const RowRefusal& refusal : reading.refusals)
        lines.append(u"%1 ! %2"_s.arg(refusal.line).arg(refusal.reason));
    return lines;
}

// Reads a file from the exchange test folder, whose root comes from the KORV_TESTS_DIR build
// definition.
QByteArray fixture(const char* name)
{
    return test::fileBytes(QStringLiteral(KORV_TESTS_DIR "/exchange/files/") +
                           QString::fromLatin1(name));
}

const QString kUnreadable = u"无法识别文件的编码：CSV文件应是UTF-8、带标记的UTF-16或GB18030"
                            u"（Excel另存为CSV时的编码）文本"_s;

} // namespace

class TestCsvFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void records_data();
    void records();
    void files_data();
    void files();
    void writtenAsExcelOpensIt();
    void formulasAreWrittenAsText_data();
    void formulasAreWrittenAsText();
    void guardedCellsImportAsTheyWere();
};

// Each row feeds text straight to csvRows, so no encoding detection or question rules take part.
void TestCsvFiles::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("LF") << u"a,b\nc,d\n"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s};
    QTest::newRow("CRLF, no line break at the end")
        << u"a,b\r\nc,d"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s};
    // A bare CR ends a record just as LF and CRLF do, and the trailing CR does not create an empty
    // third record.
    QTest::newRow("CR") << u"a\rb\r"_s << QStringList{u"1:a"_s, u"2:b"_s};
    QTest::newRow("comma and doubled quotes in quotes")
        << u"\"a,b\",\"说\"\"好\"\"\",c"_s << QStringList{u"1:a,b|说\"好\"|c"_s};
    // The CRLF and LF inside the quotes stay in the cell verbatim, and the last record is numbered
    // 3, not 5, because numbers count records rather than physical lines.
    QTest::newRow("line breaks in quotes stay in one record")
        << u"题目\n\"第一行\r\n第二行\n第三行\",x\n末行"_s
        << QStringList{u"1:题目"_s, u"2:第一行\r\n第二行\n第三行|x"_s, u"3:末行"_s};
    // Records 2 to 4 (an empty line, a line of commas only, one empty quoted cell) are blank, so b
    // keeps number 5.
    QTest::newRow("blank records are counted, not listed")
        << u"a\n\n,,\r\n\"\"\nb"_s << QStringList{u"1:a"_s, u"5:b"_s};
    // Trailing empty cells are trimmed but inner ones stay, so "a,,b,," yields the three cells a,
    // empty, b.
    QTest::newRow("empty cells kept inside, dropped at the end")
        << u"a,,b,,\n"_s << QStringList{u"1:a||b"_s};
    QTest::newRow("text after a closing quote kept") << u"\"ab\"c,d"_s << QStringList{u"1:abc|d"_s};
    QTest::newRow("quote inside an unquoted cell")
        << u"5\"软盘,c"_s << QStringList{u"1:5\"软盘|c"_s};
    // Once tabs separate the cells, the comma in the second record stays inside its cell, giving
    // c,d|e.
    QTest::newRow("tab separated") << u"a\tb\nc,d\te"_s << QStringList{u"1:a|b"_s, u"2:c,d|e"_s};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("quote left open")
        << u"题型,题目\n单选题,\"未完\n的题目,A\n"_s
        << QStringList{u"! 第2行开始的引号直到文件末尾都没有配对，文件无法按CSV格式读取"_s};
    // 2,000,001 commas make 2,000,002 cells, just past the 2,000,000 limit in the message, so the
    // table fails instead of returning rows.
    QTest::newRow("more cells than any question table")
        << QString(2'000'001, u',')
        << QStringList{u"! 文件中的单元格超过2000000个，不是可以导入的题目表格"_s};
}

void TestCsvFiles::records()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(described(csvRows(text)), expected);
}

void TestCsvFiles::files_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    // As Excel on Chinese Windows saves "CSV (逗号分隔)": GB18030 without a mark, CRLF.
    QTest::newRow("GB18030 from Excel")
        << fixture("csv_gb18030.csv")
        << QStringList{u"2 单选题 世界上第一台电子计算机ENIAC诞生于（　　）年。 A"_s,
                       u"3 多选题 下列设备中,属于输入设备的有（　　）。 ABD"_s,
                       u"4 判断题 在Word中按\"Ctrl+S\"可以保存文档。 Y"_s,
                       u"5 填空题 计算机内部采用（　　）进制\r\n表示数据。 二"_s,
                       u"7 ! 无法识别的题型“问答题”"_s};
    QTest::newRow("UTF-8 with a mark, LF, columns in another order")
        << fixture("csv_utf8_bom.csv")
        << QStringList{u"2 单选题 Windows中,剪贴板是（　）中的一块区域。 B"_s,
                       u"4 填空题 ASCII码用（　）位二进制数表示一个字符。 7"_s,
                       u"5 多选题 关于\"文件夹\",下列说法正确的是（　）。 AC"_s};
    // The encoder writes no mark of its own, so the row prepends the UTF-16 mark by hand; the
    // answer × becomes key N.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("Excel's Unicode text: UTF-16 with a mark, tabs")
        << QByteArray("\xFF\xFE" +
                      QByteArray(utf16(u"题型\t题目\t答案\r\n判断题\t鼠标是输出设备。\t×\r\n"_s)))
        << QStringList{u"2 判断题 鼠标是输出设备。 N"_s};
    // A 10,001-character stem and a 20,000-character option each refuse only their own row, while
    // a stem of exactly 10,000 is accepted, so the limit is inclusive.
    QTest::newRow("overlong texts refused by their rows")
        << (u"题型,题目,选项A,选项B,答案\n"
            u"单选题,短题,甲,乙,A\n"_s +
            u"单选题,%1,甲,乙,A\n"_s.arg(QString(10'001, u'长')) +
            u"多选题,长选项,甲,%1,AB\n"_s.arg(QString(20'000, u'乙')) +
            u"单选题,%1,甲,乙,B\n"_s.arg(QString(10'000, u'满')))
               .toUtf8()
        << QStringList{u"2 单选题 短题 A"_s, u"5 单选题 %1 B"_s.arg(QString(10'000, u'满')),
                       u"3 ! 题目文字有10001个字符，超过了10000个字符的上限"_s,
                       u"4 ! 选项B有20000个字符，超过了10000个字符的上限"_s};
    QTest::newRow("broken encoding")
        << QByteArray("\xE9\xA2\x98\xE5\x9E\x8B,\xFF\x80,\xB4\xF0\xB0\xB8\n")
        << QStringList{u"0 ! "_s + kUnreadable};
    QTest::newRow("binary") << QByteArray("\x7F"
                                          "ELF\x02\x01\x01\0",
                                          8)
                            << QStringList{u"0 ! "_s + kUnreadable};
    // A workbook gets its own message, which directs the user to the xls or xlsx import, rather
    // than the encoding refusal.
    QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\0\x06\0", 8)
                                << QStringList{
                                       u"0 ! 这是 Excel 工作簿（或另一种二进制文件），不是 CSV "
                                       u"文本：工作簿请按 xls 或 xlsx 格式导入"_s};
    QTest::newRow("empty file") << QByteArray()
                                << QStringList{u"0 ! 文件是空的，没有表头也没有题目"_s};
    // The first line with content is taken as the header; when it holds no known column name, the
    // whole file is refused and the message names that line.
    QTest::newRow("not a table")
        << u"<html><body><p>计算机基础题库</p></body></html>\n"_s.toUtf8()
        << QStringList{
               u"0 ! 找不到表头：第1行是第一个有内容的行，应是“题型”“章节”“题目”“选项A”…“答案”"
               u"这些列名，却一个也没有（表头上方如有标题行，请删去）"_s};
}

void TestCsvFiles::files()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QCOMPARE(described(csvCodec()->read(file)), expected);
}

// The writer puts the UTF-8 mark first and ends every record with CRLF; it quotes cells holding a
// comma, quote or line break, doubling inner quotes, and leaves other cells bare.
void TestCsvFiles::writtenAsExcelOpensIt()
{
    const QList<QStringList> rows = {
        {u"题型"_s, u"题目"_s, u"答案"_s},
        {u"填空题"_s, u"a,b"_s, u"说\"好\""_s, QString()},
        {u"单选题"_s, u"两行\r\n题目"_s, u"一行\n"_s},
    };
    // The empty fourth cell of row 2 is written as a trailing comma with nothing after it.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "题型,题目,答案\r\n"
                                "填空题,\"a,b\",\"说\"\"好\"\"\",\r\n"
                                "单选题,\"两行\r\n题目\",\"一行\n\"\r\n";
    const QByteArray written = csvFile(rows);
    QCOMPARE(written, expected);

    // Reading back drops that trailing empty cell, hence the comparison with the first three cells
    // only; the quoted line breaks keep row 3 a single record numbered 3.
    const CsvTable read = csvRows(*decodedText(written));
    QCOMPARE(read.failure, QString());
    QCOMPARE(read.rows.size(), 3);
    QCOMPARE(read.rows[1].cells, rows[1].mid(0, 3));
    QCOMPARE(read.rows[2].cells, rows[2]);
    QCOMPARE(read.rows[2].number, 3);
}

// A cell starting with =, +, -, @, tab or CR gets one leading apostrophe, so a spreadsheet shows
// it as text. Leading apostrophes get one more only when a formula character follows them, which
// lets unguardedCell strip exactly one on reading.
void TestCsvFiles::formulasAreWrittenAsText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("field"); // as written

    // The guard goes inside the quotes that the comma and quotes force, so the field opens with a
    // quote followed by the apostrophe.
    QTest::newRow("=") << u"=HYPERLINK(\"http://x\",\"点\")"_s
                       << "\"'=HYPERLINK(\"\"http://x\"\",\"\"点\"\")\""_ba;
    QTest::newRow("= with a command") << u"=cmd|' /C calc'!A0"_s << "'=cmd|' /C calc'!A0"_ba;
    QTest::newRow("+") << u"+1"_s << "'+1"_ba;
    QTest::newRow("-") << u"-5℃"_s << "'-5℃"_ba;
    QTest::newRow("@") << u"@SUM(A1)"_s << "'@SUM(A1)"_ba;
    QTest::newRow("tab") << u"\t=1"_s << "'\t=1"_ba;
    // A leading CR also forces quoting, while a leading tab alone does not.
    QTest::newRow("CR") << u"\r=1"_s << "\"'\r=1\""_ba;
    QTest::newRow("a guard already there") << u"'=1"_s << "''=1"_ba;
    // Two apostrophes followed by - gain a third; with no formula character after the apostrophes,
    // the next two rows are written unchanged.
    QTest::newRow("apostrophes, then a formula") << u"''-1"_s << "'''-1"_ba;
    QTest::newRow("an apostrophe before text") << u"'好'"_s << "'好'"_ba;
    QTest::newRow("apostrophes only") << u"''"_s << "''"_ba;
    QTest::newRow("= inside") << u"1+1=2"_s << "1+1=2"_ba;
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCsvFiles::formulasAreWrittenAsText()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, field);
    // Each cell is written beside a second cell x, so its field sits between the mark and
    // ",x\r\n". Reading the bytes and stripping the guard must give back the original cell, which
    // covers both directions in one row.
    const QByteArray written = csvFile({{cell, u"x"_s}});
    QCOMPARE(written, "\xEF\xBB\xBF" + field + ",x\r\n");
    // What was written, read as CSV and unguarded, is the cell again.
    const CsvTable read = csvRows(*decodedText(written));
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(unguardedCell(read.rows[0].cells.value(0)), cell);
}

// An export of questions that look like formulas imports as the same questions, and a
// teacher's own ' before other text stays.
void TestCsvFiles::guardedCellsImportAsTheyWere()
{
    // The option '撇号 has no formula character after its apostrophe, so it passes unchanged. '=已带撇号
    // gains an apostrophe on writing and loses it on reading.
    const ImportedQuestion formula{QuestionType::MultipleChoice,
                                   u"=第1章"_s,
                                   u"=SUM(A1:A2)的结果是？"_s,
                                   {u"+1"_s, u"-1"_s, u"'=已带撇号"_s, u"@A1"_s, u"'撇号"_s},
                                   u"AB"_s,
                                   2};
    const ImportedQuestion fillIn{
        QuestionType::FillIn, u"第2章"_s, u"-5加3等于（　）。"_s, {}, u"-2"_s, 3};
    // Written through the codec rather than csvFile, so the header and column order the reader
    // matches come from the writer itself.
    const QByteArray written = csvCodec()->write(
        {{u"20001"_s, formula.section, formula.content, formula.key, formula.options, false},
         {u"40001"_s, fillIn.section, fillIn.content, fillIn.key, {}, false}});
    // Shows the guard really reached the bytes; the round trip alone would also pass if neither
    // side guarded.
    QVERIFY(written.contains(",'=SUM(A1:A2)的结果是？,"));
    const QuestionFileReading read = csvCodec()->read(written);
    QCOMPARE(read.refusals, QList<RowRefusal>());
    // The line numbers 2 and 3 given to formula and fillIn must equal the ones the reader assigns
    // after the header line.
    QCOMPARE(read.questions, (QList<ImportedQuestion>{formula, fillIn}));
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestCsvFiles)
#include "tst_csvfiles.moc"
