/*
 * Tests reading and writing Word documents. readDocxLines turns a package's document, numbering
 * and styles parts into plain lines with list numbers spelled out, and docxCodec()->read hands
 * those lines to the text format's question rules, adding notes for pictures and equations it
 * leaves out. Test documents are built in memory by zipping hand-written XML; every case shares
 * the same numbering and style parts and supplies only the body. Other tests cover files refused
 * as a whole, recognising a document by its content, and written documents checked by reading them
 * back and by an outside Python zip and XML check.
 */
#include "exchange/Codecs.h"
#include "exchange/DocxReading.h"
#include "exchange/PackageWriting.h"
#include "exchange/QuestionRules.h"
#include "exchange/XlsxWriting.h"
#include "tests/exchange/Described.h"
#include "tests/support/Bytes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

using test::described;

const QByteArray kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

QString fixturePath(const QString& name)
{
    return QStringLiteral(KORV_TESTS_DIR) + u"/exchange/files/"_s + name;
}

// A paragraph of one run; numbered when given a list and level.
QByteArray p(const QByteArray& text, int list = -1, int level = 0)
{
    QByteArray properties;
    // A negative list leaves the paragraph unnumbered. Any list from 0 up writes numId and ilvl,
    // so list 0 and the undefined list 9 still reach the reader as numbered paragraphs.
    if (list >= 0)
        properties = "<w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(level) +
                     "\"/><w:numId w:val=\"" + QByteArray::number(list) + "\"/></w:numPr></w:pPr>";
    // xml:space="preserve" keeps leading and trailing spaces, and the text goes in unescaped, so
    // callers write entities such as &amp; themselves.
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

QByteArray level(int index, const QByteArray& format, const QByteArray& text, int start = 1)
{
    // One level of an abstract list: index, start value, number format, and the template in which
    // %1 stands for the level-0 counter and %2 for the level-1 counter.
    return "<w:lvl w:ilvl=\"" + QByteArray::number(index) + "\"><w:start w:val=\"" +
           QByteArray::number(start) + "\"/><w:numFmt w:val=\"" + format +
           "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}

// Lists as Word defines them: 1 questions "1." with options "A." below; 2 chapter
// headings "一、"; 3 options lettered "a)"; 4 bullets; 5 questions again, from 5 on.
const QByteArray kNumbering =
    "<w:numbering xmlns:w=\"" + kWordNamespace + "\">" + "<w:abstractNum w:abstractNumId=\"10\">" +
    level(0, "decimal", "%1.") + level(1, "upperLetter", "%2.") + "</w:abstractNum>" +
    "<w:abstractNum w:abstractNumId=\"20\">" + level(0, "chineseCounting", "%1、") +
    "</w:abstractNum>" + "<w:abstractNum w:abstractNumId=\"30\">" + level(0, "lowerLetter", "%1)") +
    "</w:abstractNum>" + "<w:abstractNum w:abstractNumId=\"40\">" + level(0, "bullet", "●") +
    "</w:abstractNum>" + "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"10\"/></w:num>" +
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"20\"/></w:num>" +
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"30\"/></w:num>" +
    "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"40\"/></w:num>" +
    "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"10\"/>"
    "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"5\"/></w:lvlOverride></w:num>" +
    "</w:numbering>";

// Chapter headings numbered by their style, as Word's multilevel lists do.
const QByteArray kStyles = "<w:styles xmlns:w=\"" + kWordNamespace + "\">" +
                           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:pPr><w:numPr>"
                           "<w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>"
                           "<w:style w:type=\"paragraph\" w:styleId=\"TypeHeading\">"
                           "<w:basedOn w:val=\"Heading1\"/></w:style>"
                           "<w:style w:type=\"paragraph\" w:styleId=\"Loop\">"
                           "<w:basedOn w:val=\"Loop\"/></w:style></w:styles>";

QByteArray documentXml(const QByteArray& body)
{
    // Also declares the math prefix m, so equation rows can use m:oMath without declaring it
    // themselves.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
           "xmlns:w=\"" +
           kWordNamespace +
           "\" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
           "<w:body>" +
           body + "</w:body></w:document>";
}

// A document of `body` with the lists and styles above.
QByteArray docx(const QByteArray& body)
{
    // Passes only the document, numbering and styles parts; the rows for refused files call
    // zippedPackage directly to leave parts out or add others.
    return zippedPackage({{u"word/document.xml"_s, documentXml(body)},
                          {u"word/numbering.xml"_s, kNumbering},
                          {u"word/styles.xml"_s, kStyles}});
}

Question bankQuestion(QuestionType type, int serial, const QString& content, const QString& key,
                      std::array<QString, 5> options = {})
{
    // The subject id is built from type and serial by subjectIdFor, so the id carries the type;
    // the chapter is always 第一章, and options default to five empty strings.
    return {subjectIdFor(type, serial), u"第一章"_s, content, key, std::move(options), false};
}

} // namespace

class TestDocxFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libreOfficeDocument();
    void lines_data();
    void lines();
    void leftOutNotes_data();
    void leftOutNotes();
    void hostileFiles_data();
    void hostileFiles();
    void recognisedByContent_data();
    void recognisedByContent();
    void writtenDocumentReadsBack();
    void writtenPackageIsValid();
};

// Saved by LibreOffice Writer from the HTML file beside it: numbered questions with
// lettered options below them, a soft line break, a picture, a question in a table.
void TestDocxFiles::libreOfficeDocument()
{
    const QuestionFileReading reading =
        docxCodec()->read(test::fileBytes(fixturePath(u"docx_libreoffice.docx"_s)));

    QCOMPARE(described(reading.refusals), QStringList());
    // The soft line break stays as \n inside the first stem, and the true/false question has no
    // options, hence the empty field between its colons.
    QCOMPARE(described(reading.questions),
             QStringList({
                 u"3:单选题:下列设备中，\n属于输入设备的是（　）。:显示器|键盘|打印机|音箱:B"_s,
                 u"10:单选题:下图中的设备是（　）。:鼠标|键盘:A"_s,
                 u"14:单选题:下列属于存储单位的是（　）。:字节|米:A"_s,
                 u"18:判断题:Windows 是一种操作系统。::Y"_s,
             }));
    QCOMPARE(reading.notes, QStringList{u"第 2 题含有图片，图片未导入"_s});
}

// The lines a document reads as, before the text format's rules see them.
void TestDocxFiles::lines_data()
{
    // Bodies go through readDocxLines alone, so the expected value is raw line text, not
    // questions; a spelled-out list number is followed by a space.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("lines");

    // Level 1 of list 1 letters the options, and the lettering restarts under each question, so
    // 显示器 under question 2 is A again.
    QTest::newRow("questions numbered, options lettered below them")
        << p("甲", 1) + p("键盘", 1, 1) + p("鼠标", 1, 1) + p("答案：A") + p("乙", 1) +
               p("显示器", 1, 1)
        << u"1. 甲\nA. 键盘\nB. 鼠标\n答案：A\n2. 乙\nA. 显示器"_s;
    // Lists 1 and 2 count separately: headings run 一、 then 二、, while questions count 1 and 2
    // across them.
    QTest::newRow("chapter headings in Chinese numerals")
        << p("单选题", 2) + p("甲", 1) + p("判断题", 2) + p("乙", 1)
        << u"一、 单选题\n1. 甲\n二、 判断题\n2. 乙"_s;
    // These heading paragraphs carry no numPr of their own; their numbers come from the Heading1
    // style's numbering.
    QTest::newRow("headings numbered by their style")
        << "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>单选题</w:t></w:r></w:p>" +
               p("甲", 1) +
               "<w:p><w:pPr><w:pStyle "
               "w:val=\"Heading1\"/></w:pPr><w:r><w:t>填空题</w:t></w:r></w:p>"
        << u"一、 单选题\n1. 甲\n二、 填空题"_s;
    // TypeHeading inherits numbering through basedOn, while Loop names itself as its base; reading
    // must end on that cycle and leave 甲 unnumbered.
    QTest::newRow("headings of a style based on a numbered one, and a style based on itself")
        << "<w:p><w:pPr><w:pStyle w:val=\"TypeHeading\"/></w:pPr><w:r><w:t>单选题</w:t></w:r>"
           "</w:p><w:p><w:pPr><w:pStyle w:val=\"Loop\"/></w:pPr><w:r><w:t>甲</w:t></w:r></w:p>" +
               p("乙", 1)
        << u"一、 单选题\n甲\n1. 乙"_s;
    QTest::newRow("options lettered in small letters")
        << p("甲", 1) + p("键盘", 3) + p("鼠标", 3) << u"1. 甲\nA) 键盘\nB) 鼠标"_s;
    // numId 5 uses the same abstract list as numId 1 but overrides level 0 to start at 5, so its
    // paragraphs number 5 and 6.
    QTest::newRow("a list started again from 5") << p("甲", 5) + p("乙", 5) << u"5. 甲\n6. 乙"_s;
    // Bullets, numId 0 and the undefined numId 9 all give bare text with no prefix.
    QTest::newRow("bullets and list 0 are no numbers")
        << p("甲", 4) + p("乙", 0) + p("丙", 9) << u"甲\n乙\n丙"_s;
    // w:br becomes a line break inside the paragraph, w:tab becomes a tab, and the empty paragraph
    // gives an empty line.
    QTest::newRow("soft line breaks, tabs and empty paragraphs")
        << "<w:p><w:r><w:t>甲</w:t><w:br/><w:t>乙</w:t><w:tab/><w:t>丙</w:t></w:r></w:p><w:p/>" +
               p("丁")
        << u"甲\n乙\t丙\n\n丁"_s;
    // Field instructions and w:delText are dropped, while inserted runs and hyperlink runs are
    // kept as ordinary text.
    QTest::newRow("field codes and deleted text are not what the page shows")
        << QByteArray("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
                      "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
                      "<w:del><w:r><w:delText>删去</w:delText></w:r></w:del>"
                      "<w:ins><w:r><w:t>加上</w:t></w:r></w:ins>"
                      "<w:hyperlink><w:r><w:t>链接</w:t></w:r></w:hyperlink></w:p>")
        << u"加上链接"_s;
    // Cells of one row are joined by a tab and paragraphs inside one cell by a space, so the
    // answer cell reads as "答案： A" on one line.
    QTest::newRow("a table row by row, cells apart")
        << p("前") + "<w:tbl><w:tr><w:tc>" + p("A. 键盘") + "</w:tc><w:tc>" + p("B. 鼠标") +
               "</w:tc></w:tr><w:tr><w:tc>" + p("答案：") + p("A") + "</w:tc></w:tr></w:tbl>" +
               p("后")
        << u"前\nA. 键盘\tB. 鼠标\n答案： A\n后"_s;
    QTest::newRow("content controls")
        << "<w:sdt><w:sdtContent>" + p("甲") + "</w:sdtContent></w:sdt>" << u"甲"_s;
    // Entities are decoded once: &lt;b&gt; gives the literal <b>, not markup.
    QTest::newRow("escaped characters") << p("&lt;b&gt; &amp; ©") << u"<b> & ©"_s;
}

void TestDocxFiles::lines()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, lines);

    const DocxLines document = readDocxLines(docx(body));

    QCOMPARE(document.refusal, QString());
    QCOMPARE(document.text, lines);
}

void TestDocxFiles::leftOutNotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("notes");

    // A picture is any run holding w:drawing; nothing inside it is read.
    const QByteArray picture = "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"urn:wp\"/></w:drawing>"
                               "</w:r></w:p>";
    const QByteArray equation = "<w:p><m:oMath><m:r><m:t>x²</m:t></m:r></m:oMath></w:p>";
    // An OLE object with an equation program id counts as an equation, just like Office math.
    const QByteArray oleEquation =
        "<w:p><w:r><w:object><o:OLEObject xmlns:o=\"urn:o\" ProgID=\"Equation.DSMT4\"/>"
        "</w:object></w:r></w:p>";

    QTest::newRow("picture in a stem")
        << p("11. 甲") + p("答案：对") + p("12. 看图") + picture + p("答案：错")
        << QStringList{u"第 12 题含有图片，图片未导入"_s};
    QTest::newRow("equation in an option")
        << p("3. 算式") + p("A. 一") + equation + p("B. 二") + p("答案：A")
        << QStringList{u"第 3 题含有公式，公式未导入"_s};
    // With both kinds in one question, the picture note comes before the equation note, even
    // though the equation comes first in the body.
    QTest::newRow("an equation object, and a picture")
        << p("7. 算式") + oleEquation + picture + p("答案：对")
        << QStringList{u"第 7 题含有图片，图片未导入"_s, u"第 7 题含有公式，公式未导入"_s};
    // Notes are given per kind per question, not per occurrence.
    QTest::newRow("two pictures in one question are named once")
        << p("1. 看图") + picture + picture + p("答案：对")
        << QStringList{u"第 1 题含有图片，图片未导入"_s};
    // Question numbers come from list numbering as well as from typed "N." text, so the second
    // list item is question 2.
    QTest::newRow("a question numbered by a list")
        << p("甲", 1) + p("答案：对") + p("乙", 1) + picture + p("答案：对")
        << QStringList{u"第 2 题含有图片，图片未导入"_s};
    QTest::newRow("a picture before the questions")
        << picture + p("1. 甲") + p("答案：对") << QStringList{u"第 1 行含有图片，图片未导入"_s};
    QTest::newRow("no picture") << p("1. 甲") + p("答案：对") << QStringList();
}

// Pictures and equations are named by the question that held them; its text imports.
void TestDocxFiles::leftOutNotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, notes);

    const QuestionFileReading reading = docxCodec()->read(docx(body));

    QCOMPARE(described(reading.refusals), QStringList());
    QVERIFY(!reading.questions.isEmpty());
    QCOMPARE(reading.notes, notes);
}

void TestDocxFiles::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // Only a fragment is compared, checked with contains against the refusal message.
    QTest::addColumn<QString>("reason"); // a part of the refusal that names why

    const QByteArray saved = test::fileBytes(fixturePath(u"docx_libreoffice.docx"_s));
    // Ten levels, each entity holding ten references to the one below, so a9 stands for 10^9
    // copies of the ten-character a0. The expected refusal names the DTD instead of expanding it.
    QByteArray laughs = "<!ENTITY a0 \"哈哈哈哈哈哈哈哈哈哈\">";
    for (int level = 1; level < 10; ++level) {
        laughs += "<!ENTITY a" + QByteArray::number(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            laughs += "&a" + QByteArray::number(level - 1) + ";";
        laughs += "\">";
    }

    QTest::newRow("text") << u"1. 甲\n答案：对\n"_s.toUtf8() << u"不是 Word 文档"_s;
    // Half of the saved fixture is no longer a complete zip and is expected to be reported as
    // damaged (损坏).
    QTest::newRow("truncated") << saved.left(saved.size() / 2) << u"损坏"_s;
    QTest::newRow("a Word 97-2003 or encrypted document")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(4096, '\0')) << u".doc"_s;
    QTest::newRow("a workbook") << xlsxFromRows({{u"题型"_s}}) << u"不是 Word 文档"_s;
    // 16 MiB of spaces compress to very little, so the expected refusal cites the compression
    // ratio.
    QTest::newRow("zip bomb") << docx(QByteArray(16 * 1024 * 1024, ' ')) << u"压缩比"_s;
    QTest::newRow("nested entities")
        << zippedPackage({{u"word/document.xml"_s, "<?xml version=\"1.0\"?><!DOCTYPE w:document [" +
                                                       laughs + "]>" + documentXml(p("&a9;"))}})
        << u"DTD"_s;
    // DTDs are refused in the numbering part too, not only in the document part.
    QTest::newRow("an external entity in the numbering")
        << zippedPackage({{u"word/document.xml"_s, documentXml(p("甲", 1))},
                          {u"word/numbering.xml"_s,
                           "<!DOCTYPE n [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><n>&x;</n>"}})
        << u"DTD"_s;
    // An entry name leading out of the package with ../ makes the whole file damaged, even though
    // the document part itself is sound.
    QTest::newRow("an entry that climbs out")
        << zippedPackage(
               {{u"word/document.xml"_s, documentXml(p("甲"))}, {u"../../.bashrc"_s, "rm -rf ~"}})
        << u"损坏"_s;
    // The end tag of w:t is missing, so the document part is not well-formed XML.
    QTest::newRow("malformed XML") << docx("<w:p><w:r><w:t>甲</w:r></w:p>") << u"XML"_s;
    // Two hundred nested w:sdt elements are refused as an XML problem rather than read.
    QTest::newRow("nested deeper than any document")
        << docx(QByteArray(200, 'x').replace("x", "<w:sdt>") + p("甲")) << u"XML"_s;
}

// Whatever a file holds, it is refused as a whole, with the reason, and nothing else.
void TestDocxFiles::hostileFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    const QuestionFileReading reading = docxCodec()->read(file);

    QCOMPARE(reading.questions.size(), 0);
    QCOMPARE(reading.refusals.size(), 1);
    // refusesWholeFile tells a file-level refusal apart from one tied to a row.
    QVERIFY(reading.refusals[0].refusesWholeFile());
    QVERIFY2(reading.refusals[0].reason.contains(reason), qPrintable(reading.refusals[0].reason));
}

void TestDocxFiles::recognisedByContent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("isDocx");
    QTest::newRow("saved by LibreOffice")
        << test::fileBytes(fixturePath(u"docx_libreoffice.docx"_s)) << true;
    // Even a document written with no questions must be recognised.
    QTest::newRow("written here") << docxCodec()->write({}) << true;
    // A workbook is a zip as well, so recognition cannot rest on the zip form alone.
    QTest::newRow("a workbook") << xlsxFromRows({{u"题型"_s}}) << false;
    // Text that merely begins the way a zip does is not taken for a document.
    QTest::newRow("text") << QByteArray("PK\x03\x04 but no zip") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestDocxFiles::recognisedByContent()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, isDocx);
    QCOMPARE(looksLikeDocx(file), isDocx);
}

// A bank edited in Word comes back as it went out.
void TestDocxFiles::writtenDocumentReadsBack()
{
    const QList<Question> questions{
        bankQuestion(QuestionType::SingleChoice, 1, u"<键盘> & 鼠标\n第二行"_s, u"B"_s,
                     {u"甲"_s, u"乙\t乙"_s, u"丙"_s, u"丁"_s, {}}),
        bankQuestion(QuestionType::MultipleChoice, 1, u"属于操作系统的有"_s, u"AB"_s,
                     {u"Windows"_s, u"Linux"_s, u"Word"_s}),
        bankQuestion(QuestionType::TrueFalse, 1, u"1KB等于1000字节。"_s, u"N"_s),
        bankQuestion(QuestionType::FillIn, 1, u"1GB等于____MB。"_s, u"1024"_s),
    };

    const QuestionFileReading reading = docxCodec()->read(docxCodec()->write(questions));

    QCOMPARE(described(reading.refusals), QStringList());
    QCOMPARE(reading.questions.size(), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // Expected values pass through importedFrom and then settleQuestion, the same settling an
        // import applies, so both sides compare in one form; settleQuestion must report nothing
        // for a valid question.
        ImportedQuestion expected = importedFrom(questions[i]);
        QVERIFY(!settleQuestion(expected));
        QCOMPARE(reading.questions[i].type, expected.type);
        QCOMPARE(reading.questions[i].content, expected.content);
        QCOMPARE(reading.questions[i].options, expected.options);
        QCOMPARE(reading.questions[i].key, expected.key);
    }
}

// Checked by an independent reader: a zip of the three parts a Word document needs,
// each well-formed XML, the content types first.
void TestDocxFiles::writtenPackageIsValid()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"题目.docx"_s);
    QVERIFY(test::writeFile(path, docxCodec()->write({bankQuestion(QuestionType::TrueFalse, 1,
                                                                   u"<对> & 错"_s, u"Y"_s)})));
    // Runs python3 from a fixed path with an inline script: testzip checks every entry, every
    // entry is parsed as XML, and then the text of each w:p is printed, joined by |.
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import sys, zipfile, xml.dom.minidom
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
names = z.namelist()
print(names)
for name in names:
    xml.dom.minidom.parseString(z.read(name))
body = xml.dom.minidom.parseString(z.read('word/document.xml'))
print('|'.join(''.join(t.firstChild.data for t in p.getElementsByTagName('w:t') if t.firstChild)
               for p in body.getElementsByTagName('w:p')))
)"_s,
                                         path});
    QVERIFY(python.waitForFinished(60000));
    // On a non-zero exit, the script's stderr (a failed assert or an XML parse error) becomes the
    // failure message.
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList printed = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    // The package must hold exactly these three entries, in this order, with the content types
    // first.
    QCOMPARE(printed.value(0), u"['[Content_Types].xml', '_rels/.rels', 'word/document.xml']"_s);
    // The paragraphs, in order: the heading 一、判断题, an empty paragraph, the numbered stem with <对>
    // & 错 as the parser returns it, the key Y written as 答案：对, and an empty last paragraph.
    QCOMPARE(printed.value(1), u"一、判断题||1. <对> & 错|答案：对|"_s);
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestDocxFiles)
#include "tst_docxfiles.moc"
