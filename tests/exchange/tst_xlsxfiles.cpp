/*
 * Tests the reading and writing of xlsx packages. Each test builds a zip package in memory from
 * hand-written XML parts, or takes one saved to disk. It passes the bytes to readXlsxRows or to
 * the xlsx codec. Rows that come back are compared as "number: cells" strings, so a failure prints
 * readably. Each data-driven slot is fed by the `_data` slot of the same name, which adds one row
 * per case. The round-trip tests produce the package with xlsxFromRows or the codec's write, then
 * read it back or unzip it to check how its parts refer to each other.
 */
#include "exchange/Codecs.h"
#include "exchange/QuestionRules.h"
#include "exchange/XlsxReading.h"
#include "exchange/XlsxWriting.h"
#include "store/QuestionTable.h"
#include "tests/support/Bytes.h"

#include <QBuffer>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <utility>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

using Entries = QList<std::pair<QString, QByteArray>>;

// Writes the entries into a new zip in the order given. Any failure to open or fully write an
// entry ends the whole test process through qFatal, since no test can run without its input.
QByteArray zipped(const Entries& entries)
{
    QByteArray file;
    // The QBuffer writes straight into `file`. The zip must be closed before returning so its
    // closing records end up in the bytes.
    QBuffer buffer(&file);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot make a zip in memory");
    for (const auto& [name, content] : entries) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) ||
            entry.write(content) != content.size())
            qFatal("cannot make a zip in memory");
    }
    zip.close();
    return file;
}

// Unzips into a map from entry name to content. Bytes that are not a zip give an empty map, and
// entries that fail to open are skipped without a word. A later entry with the same name replaces
// an earlier one in the map.
QMap<QString, QByteArray> unzipped(const QByteArray& file)
{
    QMap<QString, QByteArray> entries;
    QBuffer buffer;
    // setData gives the buffer its own QByteArray, so the const argument is never opened for
    // writing.
    buffer.setData(file);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    // goToFirstFile is false for an archive with no entries, so the loop then runs zero times.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        if (entry.open(QIODevice::ReadOnly))
            entries.insert(zip.getCurrentFileName(), entry.readAll());
    }
    return entries;
}

// The default namespace put on the root element of the worksheet and shared-string parts built
// below.
const QByteArray kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps rows in a worksheet part. `afterSheetData` goes right after `</sheetData>`, which is where
// cellValues and hostileFiles place a `<mergeCells>` element.
QByteArray worksheet(const QByteArray& sheetData, const QByteArray& afterSheetData = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + kMainNamespace +
           "\"><sheetData>" + sheetData + "</sheetData>" + afterSheetData + "</worksheet>";
}

// A package with just the worksheet, and the shared strings when given: the reader
// finds the worksheet under its conventional name when there is no workbook part.
QByteArray workbookWith(const QByteArray& worksheetXml, const QByteArray& stringItems = {})
{
    // The shared strings part is added only when items are given, so most cases test a package
    // that has only a worksheet.
    Entries entries{{u"xl/worksheets/sheet1.xml"_s, worksheetXml}};
    if (!stringItems.isEmpty())
        entries.append({u"xl/sharedStrings.xml"_s,
                        "<sst xmlns=\"" + kMainNamespace + "\">" + stringItems + "</sst>"});
    return zipped(entries);
}

// "2: a|b|c": the row number, then the cells from column A.
QStringList shown(const QList<TableRow>& rows)
{
    // Cells are joined with '|'. Empty cells inside a row still take their place, so cells {"",
    // "b", "", "d"} in row 2 show as "2: |b||d".
    QStringList lines;
    for (const TableRow& row : rows)
        lines.append(QString::number(row.number) + u": " + row.cells.join(u'|'));
    return lines;
}

QByteArray inlineCell(const QByteArray& reference, const QByteArray& text)
{
    // The text goes into the XML as it is, without escaping, so callers can pass entity references
    // such as "&a9;" or pre-escaped text.
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The values of one attribute of every element of this name in a part.
QStringList attributeValues(const QByteArray& xml, QStringView element, QLatin1StringView attribute)
{
    // Matches the element's local name. An element that lacks the attribute adds an empty string.
    // On malformed XML, atEnd turns true at the error, so only the values read before it are
    // returned.
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            values.append(reader.attributes().value(attribute).toString());
    }
    return values;
}

} // namespace

// Each `_data` slot supplies the rows that QTest runs through the slot of the same name without
// the suffix.
class TestXlsxFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libreOfficeWorkbook();
    void cellValues_data();
    void cellValues();
    void firstVisibleWorksheet();
    void hostileFiles_data();
    void hostileFiles();
    void writtenRowsReadBack();
    void writtenPackageHangsTogether();
    void questionsReadBack();
};

// Saved by LibreOffice Calc from a CSV file: shared strings, some of them rich text
// (LibreOffice splits 选项A into runs of two fonts), numbers, and cells left out.
void TestXlsxFiles::libreOfficeWorkbook()
{
    // KORV_TESTS_DIR is a macro set by the build and points at the tests folder. An empty refusal
    // means the file was accepted.
    const XlsxReading reading = readXlsxRows(test::fileBytes(
        QStringLiteral(KORV_TESTS_DIR) + u"/exchange/files/xlsx_libreoffice.xlsx"_s));
    QCOMPARE(reading.refusal, QString());
    // Rows 4 to 7 have no options but still show five empty cells before the answer, because cells
    // left out inside a row read as empty strings. Row 7 shows 19491001 as plain digits.
    QCOMPARE(
        shown(reading.rows),
        QStringList({
            u"1: 题型|章节|题目|选项A|选项B|选项C|选项D|选项E|答案"_s,
            u"2: 单选题|第一章 计算机基础|下列设备中，属于输入设备的是（　）。|显示器|打印机|键盘|音箱||C"_s,
            u"3: 多选题|第二章 网络|以下属于网络协议的有（　）。|HTTP|FTP|TCP/IP|Word|Excel|A,B,C"_s,
            u"4: 判断题|第三章 操作系统|Windows 是一种操作系统。||||||对"_s,
            u"5: 填空题|第四章 数制|十进制数 3 的二进制表示是（　）。||||||11"_s,
            u"6: 填空题|第四章 数制|二分之一写成小数是（　）。||||||0.5"_s,
            u"7: 填空题|第五章 常识|中华人民共和国成立的日期写作八位数字是（　）。||||||19491001"_s,
        }));
}

void TestXlsxFiles::cellValues_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    // The `<si>` items are wrapped into `<sst>` by workbookWith only when this column is
    // non-empty.
    QTest::addColumn<QByteArray>("stringItems"); // the shared string table's <si>s
    // Bare `<mergeCell>` elements, which cellValues wraps in `<mergeCells>` itself.
    QTest::addColumn<QByteArray>("mergeCells");
    QTest::addColumn<QStringList>("rows");

    // Shared index 0 is used twice, by A1 and D1. The rich-text runs of item 1 are joined into
    // "选项A ", keeping the space that xml:space preserves. The phonetic `<rPh>` text of item 2 is
    // left out, so only 日本 remains.
    QTest::newRow("shared strings, rich text, phonetic guides")
        << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                      R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>0</v></c></row>)")
        << QByteArray("<si><t>单选题</t></si>"
                      "<si><r><rPr><b/></rPr><t>选项</t></r><r><t xml:space=\"preserve\">A "
                      "</t></r></si>"
                      "<si><t>日本</t><rPh sb=\"0\" eb=\"2\"><t>にほん</t></rPh></si>")
        << QByteArray() << QStringList{u"1: 单选题|选项A |日本|单选题"_s};
    // The cases are: a string formula's cached value, a number formula's value 3, booleans 1 and 0
    // shown as TRUE and FALSE, and the error text kept as it is. G1 has a formula but no cached
    // value, so it reads as empty. H1 is an inline string that carries a `<v>`, and its "007"
    // keeps its zeros.
    QTest::newRow("inline strings, formula results, booleans, errors")
        << QByteArray(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>题目</t></is></c>)"
                      R"(<c r="B1" t="str"><f>A1&amp;"!"</f><v>题目!</v></c>)"
                      R"(<c r="C1"><f>1+2</f><v>3</v></c>)"
                      R"(<c r="D1" t="b"><f>TRUE()</f><v>1</v></c><c r="E1" t="b"><v>0</v></c>)"
                      R"(<c r="F1" t="e"><f>NA()</f><v>#N/A</v></c>)"
                      R"(<c r="G1"><f>G2</f></c><c r="H1" t="inlineStr"><v>007</v></c></row>)")
        << QByteArray() << QByteArray() << QStringList{u"1: 题目|题目!|3|TRUE|FALSE|#N/A||007"_s};
    // Trailing ".0" is dropped (3.0 → 3). Exponents are written out (2.0240101E7 → 20240101, 1E-3
    // → 0.001). 0.30000000000000004 shows as 0.3. A 15-digit integer stays whole, with no
    // exponent.
    QTest::newRow("numbers as Excel's General format shows them")
        << QByteArray(R"(<row r="1"><c r="A1"><v>3.0</v></c><c r="B1" t="n"><v>1.5</v></c>)"
                      R"(<c r="C1"><v>20240101</v></c><c r="D1"><v>2.0240101E7</v></c>)"
                      R"(<c r="E1"><v>0.30000000000000004</v></c><c r="F1"><v>1E-3</v></c>)"
                      R"(<c r="G1"><v>-2</v></c><c r="H1"><v>123456789012345</v></c></row>)")
        << QByteArray() << QByteArray()
        << QStringList{u"1: 3|1.5|20240101|20240101|0.3|0.001|-2|123456789012345"_s};
    // Rows keep their r number, and row 5 is read even though it is hidden. A row with no r
    // follows the previous row, so it becomes 6. A cell with no r follows the previous cell: the
    // cells of row 5 land in A and B, and the one after C6 lands in D.
    QTest::newRow("cells and rows left out, hidden rows, references left out")
        << QByteArray("<row r=\"2\">" + inlineCell("B2", "b") + inlineCell("D2", "d") +
                      "</row><row r=\"5\" hidden=\"1\"><c t=\"inlineStr\"><is><t>a</t></is></c>"
                      "<c t=\"inlineStr\"><is><t>b</t></is></c></row><row>" +
                      inlineCell("C6", "c") + "<c t=\"inlineStr\"><is><t>d</t></is></c></row>")
        << QByteArray() << QByteArray() << QStringList{u"2: |b||d"_s, u"5: a|b"_s, u"6: ||c|d"_s};
    // A styled cell without a value, a shared-string cell without `<v>` and an empty inline string
    // add nothing. So row 1 ends at A, and row 2, which has only a styled cell, is not a row at
    // all.
    QTest::newRow("empty and styled cells make no columns or rows")
        << QByteArray("<row r=\"1\">" + inlineCell("A1", "a") +
                      R"(<c r="B1" s="3"/><c r="Z1" t="s"/><c r="AA1" t="inlineStr"><is/></c>)"
                      R"(</row><row r="2"><c r="A2" s="1"/></row>)")
        << QByteArray() << QByteArray() << QStringList{u"1: a"_s};
    // "_x000D_" becomes CR and "_x0009_" becomes a tab. "_x005F_" stands for a literal underscore,
    // so "_x005F_x0041_" leaves "_x0041_" unread as an escape. "_x00zz_" is not hex and stays as
    // written.
    QTest::newRow("characters Excel escapes")
        << QByteArray("<row r=\"1\">" +
                      inlineCell("A1", "第一行_x000D_\n第二行 _x005F_x0041_ _x0009_ _x00zz_") +
                      "</row>")
        << QByteArray() << QByteArray() << QStringList{u"1: 第一行\r\n第二行 _x0041_ \t _x00zz_"_s};
    // The top-left value of a range is copied to every cell of that range. A3, which is only
    // styled, and A4, which is missing, both get 单选题. A5:B5 overwrites B5's own 问题四 with 判断题.
    QTest::newRow("a merged 题型 goes to every row of its range")
        << QByteArray("<row r=\"1\">" + inlineCell("A1", "题型") + inlineCell("B1", "题目") +
                      "</row><row r=\"2\">" + inlineCell("A2", "单选题") +
                      inlineCell("B2", "问题一") + "</row><row r=\"3\"><c r=\"A3\" s=\"1\"/>" +
                      inlineCell("B3", "问题二") + "</row><row r=\"4\">" +
                      inlineCell("B4", "问题三") + "</row><row r=\"5\">" +
                      inlineCell("A5", "判断题") + inlineCell("B5", "问题四") + "</row>")
        << QByteArray() << QByteArray(R"(<mergeCell ref="A2:A4"/><mergeCell ref="A5:B5"/>)")
        << QStringList{u"1: 题型|题目"_s, u"2: 单选题|问题一"_s, u"3: 单选题|问题二"_s,
                       u"4: 单选题|问题三"_s, u"5: 判断题|判断题"_s};
    // Rows 3 to 20 hold no value, and row 9 has only a styled cell. The range copies into no new
    // rows, so only row 2 comes back.
    QTest::newRow("a range drawn past the questions makes no rows")
        << QByteArray("<row r=\"2\">" + inlineCell("A2", "单选题") + inlineCell("B2", "问题一") +
                      "</row><row r=\"9\"><c r=\"A9\" s=\"1\"/></row>")
        << QByteArray() << QByteArray(R"(<mergeCell ref="A2:A20"/>)")
        << QStringList{u"2: 单选题|问题一"_s};
}

void TestXlsxFiles::cellValues()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QByteArray, stringItems);
    QFETCH(QByteArray, mergeCells);
    QFETCH(QStringList, rows);

    // The `<mergeCells>` element is written only when a case has merges.
    const QByteArray merges =
        mergeCells.isEmpty() ? QByteArray() : "<mergeCells>" + mergeCells + "</mergeCells>";
    const XlsxReading reading =
        readXlsxRows(workbookWith(worksheet(sheetData, merges), stringItems));
    QCOMPARE(reading.refusal, QString());
    QCOMPARE(shown(reading.rows), rows);
}

// The first sheet may be a chart or hidden; the parts are wherever the workbook's
// relationships say, relative or absolute.
void TestXlsxFiles::firstVisibleWorksheet()
{
    // rId1 points at a chartsheet and rId2 at a sheet the workbook marks hidden. rId3 uses an
    // absolute target, and rId4's "../xl/strings.xml" resolves from xl/ to xl/strings.xml. The
    // single expected row, 新题, shows that the reader skips the first two sheets and takes the
    // shared strings from rId4 rather than from xl/sharedStrings.xml.
    const QByteArray relationships =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/questions.xml"/>)"
        R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="../xl/strings.xml"/>)"
        R"(</Relationships>)";
    const QByteArray workbook =
        "<workbook xmlns=\"" + kMainNamespace +
        R"(" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="图表" sheetId="1" rel:id="rId1"/>)"
        R"(<sheet name="旧题" sheetId="2" state="hidden" rel:id="rId2"/>)"
        R"(<sheet name="题目" sheetId="3" rel:id="rId3"/></sheets></workbook>)";
    // xl/worksheets/sheet1.xml carries 旧题, which must not be read because the workbook hides that
    // sheet.
    const QByteArray file = zipped({
        {u"xl/workbook.xml"_s, workbook},
        {u"xl/_rels/workbook.xml.rels"_s, relationships},
        {u"xl/chartsheets/sheet1.xml"_s, "<chartsheet/>"},
        {u"xl/worksheets/sheet1.xml"_s,
         worksheet("<row r=\"1\">" + inlineCell("A1", "旧题") + "</row>")},
        {u"xl/worksheets/questions.xml"_s,
         worksheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
        {u"xl/strings.xml"_s, "<sst xmlns=\"" + kMainNamespace + "\"><si><t>新题</t></si></sst>"},
    });

    const XlsxReading reading = readXlsxRows(file);
    QCOMPARE(reading.refusal, QString());
    QCOMPARE(shown(reading.rows), QStringList{u"1: 新题"_s});
}

void TestXlsxFiles::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // The reason is compared with `contains`, so the refusal may say more around it.
    QTest::addColumn<QString>("reason"); // a part of the refusal that names why

    // Two readable rows. In the case that uses them, the only fault in the package is its extra
    // entry.
    const QByteArray questions = "<row r=\"1\">" + inlineCell("A1", "题型") +
                                 "</row><row r=\"2\">" + inlineCell("A2", "单选题") + "</row>";
    // The saved LibreOffice workbook. Its first half serves as a truncated zip.
    const QByteArray saved = test::fileBytes(QStringLiteral(KORV_TESTS_DIR) +
                                             u"/exchange/files/xlsx_libreoffice.xlsx"_s);

    QTest::newRow("not a zip") << u"题型,题目\n单选题,1+1=?\n"_s.toUtf8() << u"损坏"_s;
    QTest::newRow("empty") << QByteArray() << u"损坏"_s;
    QTest::newRow("truncated") << saved.left(saved.size() / 2) << u"损坏"_s;
    // These leading bytes followed by 4096 zero bytes must draw a refusal that names .xls.
    QTest::newRow("an Excel 97-2003 or encrypted workbook")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(4096, '\0')) << u".xls"_s;
    // 64 × 1024 × 1024 + 1 = 67,108,865 bytes, one more than the size the refusal names.
    QTest::newRow("over 64 MB") << QByteArray(64 * 1024 * 1024 + 1, 'P') << u"64 MB"_s;
    // 16 MiB of spaces packs into a very small entry, and the refusal names the compression ratio
    // (压缩比).
    QTest::newRow("zip bomb") << workbookWith(worksheet(QByteArray(16 * 1024 * 1024, ' ')))
                              << u"压缩比"_s;
    // The worksheet is fine. Only the entry name that climbs out of the package with "../" causes
    // the 损坏 refusal.
    QTest::newRow("an entry that climbs out")
        << zipped({{u"xl/worksheets/sheet1.xml"_s, worksheet(questions)},
                   {u"../../.bashrc"_s, "rm -rf ~"}})
        << u"损坏"_s;

    // a0 is ten characters, and each level a1…a9 holds ten references to the level below. So &a9;
    // would expand to 10⁹ copies of a0, which is 10¹⁰ characters. The refusal must name the DTD.
    QByteArray laughs = "<!ENTITY a0 \"哈哈哈哈哈哈哈哈哈哈\">";
    for (int level = 1; level < 10; ++level) {
        laughs += "<!ENTITY a" + QByteArray::number(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            laughs += "&a" + QByteArray::number(level - 1) + ";";
        laughs += "\">";
    }
    QTest::newRow("nested entities")
        << workbookWith("<?xml version=\"1.0\"?><!DOCTYPE worksheet [" + laughs + "]>" +
                        worksheet("<row r=\"1\">" + inlineCell("A1", "&a9;") + "</row>"))
        << u"DTD"_s;
    // A DTD in the shared strings part is refused as well, not only one in the worksheet.
    QTest::newRow("an external entity in the shared strings")
        << zipped({{u"xl/worksheets/sheet1.xml"_s,
                    worksheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
                   {u"xl/sharedStrings.xml"_s,
                    "<!DOCTYPE sst [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<sst><si><t>&x;</t></si></sst>"}})
        << u"DTD"_s;
    // The `<c>` element is never closed.
    QTest::newRow("malformed XML")
        << workbookWith(worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")) << u"XML"_s;
    // "&nbsp;" is not one of XML's predefined entities and nothing declares it, so it is an XML
    // error.
    QTest::newRow("an undeclared entity")
        << workbookWith(worksheet("<row r=\"1\">" + inlineCell("A1", "&nbsp;") + "</row>"))
        << u"XML"_s;
    // The worksheet holds 1000 nested `<x>` elements. The refusal names XML.
    QTest::newRow("nested deeper than any spreadsheet")
        << workbookWith(
               worksheet(QByteArray("<x>").repeated(1000) + QByteArray("</x>").repeated(1000)))
        << u"XML"_s;

    // 2 MiB of letters made from random bytes. Each byte is taken mod 26 and added to 'a', so byte
    // 200 gives 200 % 26 = 18, which is 's'.
    QByteArray longText(2 * 1024 * 1024, Qt::Uninitialized);
    const QByteArray noise = test::randomBytes(static_cast<int>(longText.size()));
    for (qsizetype i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char>('a' + static_cast<unsigned char>(noise[i]) % 26);
    QTest::newRow("a text far longer than a cell holds")
        << workbookWith(worksheet("<row r=\"1\">" + inlineCell("A1", longText) + "</row>"))
        << u"XML"_s;
    // Index 3 is asked for, but the table holds only index 0.
    QTest::newRow("a shared string that is not there")
        << workbookWith(worksheet(R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)"),
                        "<si><t>题型</t></si>")
        << u"损坏"_s;
    // XFE is one column past XFD.
    QTest::newRow("a cell past the last column")
        << workbookWith(worksheet("<row r=\"1\">" + inlineCell("XFE1", "题型") + "</row>"))
        << u"损坏"_s;

    // Each of the 5000 rows has one cell in XFD, the 16384th column. Filling each row out to that
    // column would make 5000 × 16384 = 81,920,000 cells, and the refusal names too many (过多).
    QByteArray farColumns;
    for (int row = 1; row <= 5000; ++row) {
        const QByteArray number = QByteArray::number(row);
        farColumns +=
            "<row r=\"" + number + "\"><c r=\"XFD" + number + "\" t=\"b\"><v>1</v></c></row>";
    }
    QTest::newRow("a cell in the last column of every row")
        << workbookWith(worksheet(farColumns)) << u"过多"_s;
    // These 2000 rows carry no r, so they number 1 to 2000. A range covering A1:XFD1048576 would
    // copy into each of them out to column XFD.
    QByteArray manyRows;
    for (int row = 1; row <= 2000; ++row)
        manyRows += "<row><c t=\"b\"><v>1</v></c></row>";
    QTest::newRow("a range merged over the whole grid")
        << workbookWith(
               worksheet(manyRows, R"(<mergeCells><mergeCell ref="A1:XFD1048576"/></mergeCells>)"))
        << u"过多"_s;
}

void TestXlsxFiles::hostileFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    const XlsxReading reading = readXlsxRows(file);
    // QVERIFY2 prints the actual refusal when the reason is missing from it.
    QVERIFY2(reading.refusal.contains(reason), qPrintable(reading.refusal));
    QVERIFY(reading.rows.isEmpty());

    const QuestionFileReading questions = xlsxCodec()->read(file);
    QVERIFY(questions.questions.isEmpty());
    QCOMPARE(questions.refusals.size(), 1);
    QCOMPARE(questions.refusals.first().line, 0);
    QVERIFY(questions.refusals.first().reason.contains(reason));
}

void TestXlsxFiles::writtenRowsReadBack()
{
    // The rows test: XML special characters and "]]>", CR LF and lone LF, edge spaces, control
    // characters and a tab, and digit answers that must stay text ("007", "1.50", a 21-digit
    // number). They also test a literal "_x0041_" that reading must not unescape, characters
    // outside the BMP, an empty row, a row with three empty leading cells, and a lone surrogate
    // with U+FFFF.
    const QList<QStringList> written{
        {u"题型"_s, u"题目"_s, u"答案"_s},
        {u"单选题"_s, u"下列 <b> & \"引号\" 'x' 中]]>哪个"_s, u"A"_s},
        {u"填空题"_s, u"第一行\r\n第二行\n第三行"_s, u"007"_s},
        {u"填空题"_s, u"  前后空格  "_s, u"20240101"_s},
        {u"填空题"_s, u"控制符\x01\x1F与制表\t"_s, u"1.50"_s},
        {u"填空题"_s, u"_x0041_ 照原样"_s, u"123456789012345678901"_s},
        {u"判断题"_s, u"表情 😀 与生僻字 𠀀"_s, u"对"_s},
        {},
        {QString(), QString(), QString(), u"D 列"_s},
        {QString(QChar(0xD800)) + u"孤"_s + QChar(0xFFFF), u"题型"_s},
    };
    const XlsxReading reading = readXlsxRows(xlsxFromRows(written));
    QCOMPARE(reading.refusal, QString());

    QList<TableRow> expected;
    // Rows are numbered from 1 by their position. The empty 8th row is skipped but keeps its
    // number, so the next row reads back as "9: |||D 列".
    for (qsizetype row = 0; row < written.size(); ++row) {
        if (!written[row].isEmpty())
            expected.append(TableRow{static_cast<int>(row + 1), written[row]});
    }
    // The lone surrogate and U+FFFF each come back as U+FFFD.
    expected.last().cells.first() = u"\uFFFD孤\uFFFD"_s;
    QCOMPARE(shown(reading.rows), shown(expected));
}

// LibreOffice opens a package whatever its content types say; Excel refuses one whose
// parts lack them or whose relationships point nowhere.
void TestXlsxFiles::writtenPackageHangsTogether()
{
    // Writes a header and one row, then unzips the package into a map from part name to its bytes.
    const QMap<QString, QByteArray> parts =
        unzipped(xlsxFromRows({{u"题型"_s, u"题目"_s}, {u"填空题"_s, u"1+1=（　）"_s}}));
    QVERIFY(!parts.isEmpty());

    QStringList typed;
    // PartName values start with '/'. mid(1) drops it to match the zip entry names.
    for (const QString& name :
         attributeValues(parts.value(u"[Content_Types].xml"_s), u"Override", "PartName"_L1))
        typed.append(name.mid(1));
    // Every part except relationship parts and the content types part must have an Override, and
    // every Override must name a part that exists.
    for (const QString& name : parts.keys()) {
        if (!name.endsWith(u".rels") && name != u"[Content_Types].xml")
            QVERIFY2(typed.contains(name), qPrintable(name));
    }
    for (const QString& name : typed)
        QVERIFY2(parts.contains(name), qPrintable(name));

    // Package-level relationship targets are relative to the package root.
    for (const QString& target :
         attributeValues(parts.value(u"_rels/.rels"_s), u"Relationship", "Target"_L1))
        QVERIFY2(parts.contains(target), qPrintable(target));
    // The workbook's own relationships resolve from xl/, and there must be exactly three of them.
    const QStringList workbookTargets =
        attributeValues(parts.value(u"xl/_rels/workbook.xml.rels"_s), u"Relationship", "Target"_L1);
    QCOMPARE(workbookTargets.size(), 3);
    for (const QString& target : workbookTargets)
        QVERIFY2(parts.contains(u"xl/"_s + target), qPrintable(target));

    // The package must hold exactly one sheet, named 题目.
    QCOMPARE(attributeValues(parts.value(u"xl/workbook.xml"_s), u"sheet", "name"_L1),
             QStringList{u"题目"_s});
}

// Every type through the codec: the key in the bank's form comes back as stored, an
// answer of digits stays text.
void TestXlsxFiles::questionsReadBack()
{
    // One question per type, plus a second true/false question with an empty chapter and a second
    // fill-in. The single choice has an empty fifth option. The keys are given in stored form:
    // "ABE", "Y" and "N". The fill-in answers "011" and "19491001" must keep their digits as text,
    // including the leading zero.
    const QList<Question> bank{
        {subjectIdFor(QuestionType::SingleChoice, 1),
         u"第一章 计算机基础"_s,
         u"下列设备中，属于输入设备的是（　）。"_s,
         u"C"_s,
         {u"显示器"_s, u"打印机"_s, u"键盘"_s, u"音箱"_s, QString()}},
        {subjectIdFor(QuestionType::MultipleChoice, 1),
         u"第二章 网络"_s,
         u"以下属于网络协议的有（　）。"_s,
         u"ABE"_s,
         {u"HTTP"_s, u"FTP"_s, u"Word"_s, u"Excel"_s, u"TCP/IP"_s}},
        {subjectIdFor(QuestionType::TrueFalse, 1),
         u"第三章 操作系统"_s,
         u"Windows 是一种操作系统。"_s,
         u"Y"_s,
         {}},
        {subjectIdFor(QuestionType::TrueFalse, 2), QString(), u"硬盘属于内存。"_s, u"N"_s, {}},
        {subjectIdFor(QuestionType::FillIn, 1),
         u"第四章 数制"_s,
         u"十进制数 3 的二进制表示是（　）。"_s,
         u"011"_s,
         {}},
        {subjectIdFor(QuestionType::FillIn, 2),
         u"第五章 常识"_s,
         u"中华人民共和国成立的日期写作八位数字是（　）。"_s,
         u"19491001"_s,
         {}},
    };
    const auto codec = xlsxCodec();
    // The questions are written to xlsx bytes and read back through the same codec. No row may be
    // refused.
    const QuestionFileReading reading = codec->read(codec->write(bank));
    QCOMPARE(reading.refusals, QList<RowRefusal>());

    QList<ImportedQuestion> expected;
    for (const Question& question : bank) {
        ImportedQuestion imported = importedFrom(question);
        imported.line = static_cast<int>(expected.size()) + 2; // below the header
        expected.append(imported);
    }
    QCOMPARE(reading.questions, expected);
}

} // namespace korv

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(korv::TestXlsxFiles)
#include "tst_xlsxfiles.moc"
