/*
 * Tests the plain-text codec for papers written like a Word document, and the whole-file refusals
 * it shares with the GIFT and Aiken codecs. A fixture paper is read in several encodings and line
 * endings, and must give the same questions with the same line numbers each time. The data rows of
 * questionForms cover numbering, inferred and heading-given types, options spread over lines,
 * explanations and bar-separated fill-in answers. writtenForm pins the exact bytes written, and
 * roundTrip checks that writing then reading keeps type, options and key. The shared described
 * helper renders a question as "line:type:content:options:key" and a refusal as "line:reason".
 */
#include "exchange/Codecs.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextLines.h"
#include "tests/exchange/Described.h"
#include "tests/support/Bytes.h"

#include <QStringEncoder>
#include <QTest>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {
using MakeCodec = std::unique_ptr<QuestionFileCodec> (*)();
} // namespace korv
// Q_DECLARE_METATYPE must stand at global scope; it lets the codec factory pointer serve as a
// QTest data column.
Q_DECLARE_METATYPE(korv::MakeCodec)

namespace korv {

namespace {

using test::described;

// This is the reason given for a numbered question with no answer line after it. An answer line
// left empty gets 没有答案 alone.
const QString kNoAnswer = u"没有答案：题目之后应有一行“答案：…”"_s;

} // namespace

class TestWordText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pastedPaper_data();
    void pastedPaper();
    void questionForms_data();
    void questionForms();
    void wholeFileRefusals_data();
    void wholeFileRefusals();
    void writtenForm();
    void roundTrip();
};

// One paper as a teacher pastes it from Word: a title, headings with marks notes, every
// numbering and option style, options on one line and on several, an explanation,
// a question whose answer was forgotten. The committed file has CRLF line ends.
void TestWordText::pastedPaper_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray crlf = test::fileBytes(u"" KORV_TESTS_DIR "/exchange/files/word_paper.txt"_s);
    // The fixture must really hold CRLF, or the LF and CR rows below would not differ from it.
    QVERIFY(crlf.contains("\r\n"));
    // The text is decoded once so that the GB18030 row encodes the same characters.
    const QString text = QString::fromUtf8(crlf);
    QStringEncoder gb18030("GB18030");
    // Without GB18030 support in the Qt build the encoder is invalid and the data function fails
    // at once.
    QVERIFY(gb18030.isValid());

    QTest::newRow("UTF-8, CRLF") << crlf;
    QTest::newRow("UTF-8, LF") << QByteArray(crlf).replace("\r\n", "\n");
    QTest::newRow("UTF-8, CR as old Mac editors end lines")
        << QByteArray(crlf).replace("\r\n", "\r");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + crlf);
    QTest::newRow("GB18030") << QByteArray(gb18030(text));
}

void TestWordText::pastedPaper()
{
    QFETCH(QByteArray, file);

    // Every row must give the same reading, so line numbers do not depend on the line ending, the
    // BOM or the encoding.
    const QuestionFileReading reading = wordTextCodec()->read(file);

    QCOMPARE(
        described(reading.questions),
        QStringList({
            u"3:单选题:下列设备中，属于输入设备的是（　）。:键盘|显示器|打印机|音箱:A"_s,
            u"6:单选题:CPU的中文名称是（　）。:中央处理器|只读存储器|随机存储器|硬盘:A"_s,
            u"13:单选题:在Windows中，复制文件的快捷键是\n（　）。:Ctrl+C|Ctrl+V|Ctrl+X|Ctrl+Z:A"_s,
            u"26:多选题:下列属于操作系统的有（　）。:Windows|Linux|Word|macOS:ABD"_s,
            u"29:多选题:计算机网络按覆盖范围可分为（　）。:局域网|城域网|广域网:ABC"_s,
            u"36:判断题:断电后RAM中的数据会丢失。::Y"_s,
            u"38:判断题:1KB等于1000字节。::N"_s,
            u"41:填空题:计算机的存储容量单位中，1GB等于____MB。::1024"_s,
            u"43:填空题:二进制数1010转换为十进制是____。::10"_s,
        }));
    QCOMPARE(described(reading.refusals), QStringList{u"19:"_s + kNoAnswer});
}

void TestWordText::questionForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("refusals");

    // Without a heading the type follows from the answer. One letter is single choice, and several
    // letters are multiple choice. E with five options is multiple choice because single choice
    // stops at D. × and T are true/false, and other text is a fill-in. Full-width labels and
    // options on one line are read too.
    QTest::newRow("types inferred without a heading")
        << u"1. 甲\nＡ．一 Ｂ．二\n答案：Ｂ\n"
           "2. 乙\nA. 一 B. 二 C. 三\n答案：A C\n"
           "3. 丙\nA. 一 B. 二 C. 三 D. 四 E. 五\n答案：E\n"
           "4. 丁\n答案：×\n"
           "5. 戊\n答案：T\n"
           "6. 己\n答案：中央处理器\n"_s
        << QStringList{u"1:单选题:甲:一|二:B"_s,
                       u"4:多选题:乙:一|二|三:AC"_s,
                       u"7:多选题:丙:一|二|三|四|五:E"_s,
                       u"10:判断题:丁::N"_s,
                       u"12:判断题:戊::Y"_s,
                       u"14:填空题:己::中央处理器"_s}
        << QStringList();
    QTest::newRow("a heading naming no type leaves the type to the question")
        << u"一、选择题（共2题）\n1. 甲\nA. 一\nB. 二\n答案：AB\n"
           "判断题（每题1分）\n1. 乙\n答案：正确\n"_s
        << QStringList{u"2:多选题:甲:一|二:AB"_s, u"7:判断题:乙::Y"_s} << QStringList();
    // A heading's type is kept and checked, so AB under 单选题 is refused. Under 填空题, 对 stays a
    // fill-in answer instead of making the question true/false.
    QTest::newRow("the heading's type is kept and checked")
        << u"一、单选题\n1. 甲\nA. 一\nB. 二\n答案：AB\n2. 乙\nA. 一\nB. 二\n答案：B\n"
           "二. 填空题：每空1分\n1. 丙\n答案：对\n"_s
        << QStringList{u"6:单选题:乙:一|二:B"_s, u"11:填空题:丙::对"_s}
        << QStringList{u"2:单选题的答案必须是A、B、C、D中的一个字母，而不是“AB”"_s};
    // "C." inside 维生素C. and "B." inside Plan B. are not option labels, and a line starting "1.5"
    // is not a new question number.
    QTest::newRow("option labels inside text are not options")
        << u"1. 甲\nA. 维生素C. 的作用 B. Plan B. 方案\nC. 1.5倍\n答案：A\n"
           "2. 乙比甲多\n1.5倍，是吗？\n答案：对\n"_s
        << QStringList{u"1:单选题:甲:维生素C. 的作用|Plan B. 方案|1.5倍:A"_s,
                       u"5:判断题:乙比甲多\n1.5倍，是吗？::Y"_s}
        << QStringList();
    // A line without a label continues the previous option, joined with a newline.
    QTest::newRow("an option runs over several lines")
        << u"1. 甲\nA. 一\n续一\nB. 二\n答案：A\n"_s << QStringList{u"1:单选题:甲:一\n续一|二:A"_s}
        << QStringList();
    QTest::newRow("a forgotten answer refuses that question alone")
        << u"1. 甲\nA. 一\nB. 二\n2. 乙\n答案：对\n3. 丙\n"_s << QStringList{u"4:判断题:乙::Y"_s}
        << QStringList{u"1:"_s + kNoAnswer, u"6:"_s + kNoAnswer};
    QTest::newRow("text after an answer is named unless it explains")
        << u"1. 甲\n答案：对\n【解析】因为\n所以\n2. 乙\n答案：错\n丙是对的吗\n答案：对\n"_s
        << QStringList{u"1:判断题:甲::Y"_s, u"5:判断题:乙::N"_s}
        << QStringList{u"7:这一行不属于任何题目：每道题应以题号开头（如“1.”）"_s};
    // Bars split fill-in answers, "\|" keeps a bar and blanks and empty parts are dropped. Nine
    // answers are refused, and under a 判断题 heading a bar does not split.
    QTest::newRow("fill-in answers separated by bars")
        << u"1. 中央处理器的缩写\n答案：CPU|中央处理器\n"
           "2. 竖线\n答案：a\\|b | c||\n"
           "3. 九个\n答案：1|2|3|4|5|6|7|8|9\n"
           "一、判断题\n1. 对错\n答案：对|错\n"_s
        << QStringList{u"1:填空题:中央处理器的缩写::CPU\n中央处理器"_s, u"3:填空题:竖线::a|b\nc"_s}
        << QStringList{u"5:填空题有9个答案，最多只能有8个"_s,
                       u"8:判断题的答案“对|错”无法识别，应为“对”或“错”"_s};
    // An answer line with nothing after it is refused as 没有答案. The letter C names an option the
    // question does not have.
    QTest::newRow("an empty answer and a letter past the options")
        << u"1. 甲\nA. 一\nB. 二\n答案：\n2. 乙\nA. 一\nB. 二\n答案：C\n"_s << QStringList()
        << QStringList{u"1:没有答案"_s, u"5:答案“C”含有空选项C"_s};
}

void TestWordText::questionForms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, refusals);

    // The text is passed as UTF-8 bytes, so these rows test parsing rather than decoding.
    const QuestionFileReading reading = wordTextCodec()->read(text.toUtf8());

    QCOMPARE(described(reading.questions), questions);
    QCOMPARE(described(reading.refusals), refusals);
}

// The three plain-text formats share how a file as a whole is refused.
void TestWordText::wholeFileRefusals_data()
{
    QTest::addColumn<MakeCodec>("codec");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const MakeCodec word = wordTextCodec;
    const MakeCodec gift = giftCodec;
    const MakeCodec aiken = aikenCodec;
    const QString tooMany = u"文件中的题目超过100000道，远多于题库所能容纳的，不能导入"_s;

    // A file of whitespace and line ends counts as empty.
    QTest::newRow("word blank") << word << QByteArray(" \r\n\t\r\n") << u"文件是空的"_s;
    QTest::newRow("gift binary") << gift << QByteArray("PK\x03\x04\0\0", 6)
                                 << u"文件不是可以识别的文本：请存为UTF-8或GB18030编码的纯文本"_s;
    // kLargestTextFile + 1 bytes is refused by size alone, before any parsing.
    QTest::newRow("aiken over 16 MB") << aiken << QByteArray(kLargestTextFile + 1, 'x')
                                      << u"文件太大（超过 16 MB），不是题目文件"_s;
    // A title and a heading with no numbered question give a refusal that says how a question must
    // start.
    QTest::newRow("word title only")
        << word << u"计算机基础测试\n一、单选题\n"_s.toUtf8()
        << u"文件中没有找到题目：每道题应以题号开头（如“1.”），其后有一行“答案：…”"_s;
    QTest::newRow("gift comments only")
        << gift << QByteArray("// nothing here\n")
        << u"文件中没有找到GIFT题目：每道题的答案应写在“{…}”中，题目之间空一行"_s;
    // Millions of tiny entries would each cost far more memory than their bytes.
    const int entries = QuestionCollector::kMostEntries + 1;
    // Each repeated chunk is one entry, so kMostEntries + 1 copies pass the limit by one and all
    // three codecs give the same reason.
    QTest::newRow("word too many") << word << QByteArray("1.\n").repeated(entries) << tooMany;
    QTest::newRow("gift too many") << gift << QByteArray("x\n\n").repeated(entries) << tooMany;
    QTest::newRow("aiken too many")
        << aiken << QByteArray("ANSWER: A\n").repeated(entries) << tooMany;
}

void TestWordText::wholeFileRefusals()
{
    QFETCH(MakeCodec, codec);
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    const QuestionFileReading reading = codec()->read(file);

    QVERIFY(reading.questions.isEmpty());
    QCOMPARE(described(reading.refusals), QStringList{u"0:"_s + reason});
}

// The aggregates list, in order, a subject id, section, content, key, the five options and a flag
// left false. The single-choice question leaves its fifth option empty.
QList<Question> oneOfEachType()
{
    return {
        {subjectIdFor(QuestionType::SingleChoice, 1),
         u"第一章"_s,
         u"属于输入设备的是"_s,
         u"A"_s,
         {u"键盘"_s, u"显示器"_s, u"打印机"_s, u"音箱"_s, {}},
         false},
        {subjectIdFor(QuestionType::MultipleChoice, 1),
         u"第一章"_s,
         u"属于操作系统的有"_s,
         u"ABD"_s,
         {u"Windows"_s, u"Linux"_s, u"Word"_s, u"macOS"_s, u"iOS"_s},
         false},
        {subjectIdFor(QuestionType::TrueFalse, 1),
         u"第二章"_s,
         u"1KB等于1000字节。"_s,
         u"N"_s,
         {},
         false},
        {subjectIdFor(QuestionType::FillIn, 1),
         u"第二章"_s,
         u"1GB等于____MB。"_s,
         u"1024"_s,
         {},
         false},
    };
}

// Teachers open the file in Notepad or Word: it must look like a paper.
void TestWordText::writtenForm()
{
    QList<Question> questions = oneOfEachType();
    questions.swapItemsAt(0, 3); // written by type, whatever the order given

    // The writer groups questions by type, so the swap above must not change the bytes.
    const QByteArray written = wordTextCodec()->write(questions);

    // The file starts with a UTF-8 BOM and uses CRLF. Each type gets a numbered heading and
    // numbering restarts under it. An empty fifth option is not written, N is written as 错, and a
    // blank line follows each answer.
    QCOMPARE(written,
             QByteArray("\xEF\xBB\xBF") + u"一、单选题\r\n\r\n"
                                          "1. 属于输入设备的是\r\n"
                                          "A. 键盘\r\nB. 显示器\r\nC. 打印机\r\nD. 音箱\r\n"
                                          "答案：A\r\n\r\n"
                                          "二、多选题\r\n\r\n"
                                          "1. 属于操作系统的有\r\n"
                                          "A. Windows\r\nB. Linux\r\nC. Word\r\n"
                                          "D. macOS\r\nE. iOS\r\n"
                                          "答案：ABD\r\n\r\n"
                                          "三、判断题\r\n\r\n"
                                          "1. 1KB等于1000字节。\r\n答案：错\r\n\r\n"
                                          "四、填空题\r\n\r\n"
                                          "1. 1GB等于____MB。\r\n答案：1024\r\n\r\n"_s.toUtf8());
}

void TestWordText::roundTrip()
{
    QList<Question> questions = oneOfEachType();
    // What a bank may hold and a careless writer would lose: several lines, a unused
    // fifth column of a single-choice question, a true/false key as stored long ago.
    questions.append({subjectIdFor(QuestionType::SingleChoice, 2),
                      {},
                      u"第一行\n第二行"_s,
                      u"B"_s,
                      {u"甲"_s, u"乙\n乙的第二行"_s, u"丙"_s, u"丁"_s, u"旧值"_s},
                      false});
    // A true/false key stored as 对 rather than Y must be written so that it reads back as Y.
    questions.append({subjectIdFor(QuestionType::TrueFalse, 2), {}, u"对吗"_s, u"对"_s, {}, false});
    // The fill-in key A looks like an option letter, yet must come back as a fill-in answer.
    questions.append({subjectIdFor(QuestionType::FillIn, 2), {}, u"第10题"_s, u"A"_s, {}, false});
    // Three fill-in answers, one holding a bar, must survive being joined with bars and split
    // again.
    questions.append({subjectIdFor(QuestionType::FillIn, 3),
                      {},
                      u"几种写法"_s,
                      u"CPU\n中央处理器\na|b"_s,
                      {},
                      false});

    const QuestionFileReading reading = wordTextCodec()->read(wordTextCodec()->write(questions));

    // On failure the refusals are printed one per line.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(described(reading.refusals).join(u'\n')));
    QCOMPARE(reading.questions.size(), questions.size());
    for (const Question& question : questions) {
        ImportedQuestion expected = importedFrom(question);
        // The writer drops a single-choice fifth option, so the expected copy drops it too.
        if (expected.type == QuestionType::SingleChoice)
            expected.options[4].clear(); // no page ever shows it
        // settleQuestion brings the expected copy to the form the reader settles on, and must
        // report nothing for these questions.
        QVERIFY(!settleQuestion(expected));
        // Questions are matched by content because the writer reorders them by type.
        const auto found = std::find_if(
            reading.questions.begin(), reading.questions.end(),
            [&](const ImportedQuestion& read) { return read.content == expected.content; });
        QVERIFY2(found != reading.questions.end(), qPrintable(expected.content));
        QCOMPARE(found->type, expected.type);
        QCOMPARE(found->options, expected.options);
        QCOMPARE(found->key, expected.key);
    }
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestWordText)
#include "tst_wordtext.moc"
