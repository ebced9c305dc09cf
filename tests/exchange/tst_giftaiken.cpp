/*
 * Tests the GIFT and Aiken text codecs and how an import's format is chosen from a file's name and
 * content. Reading rows feed UTF-8 text to a codec and compare questions and refusals in the
 * one-string form from Described.h, where each line starts with the line on which its question
 * begins. Writing tests compare exact bytes, then read them back with compareReadBack, which
 * settles the originals as an import would before comparing. The last two tests drive formatOfText
 * directly, and formatOfFileToImport through a real file in a temporary folder.
 */
#include "exchange/Codecs.h"
#include "exchange/FormatSniffing.h"
#include "exchange/QuestionRules.h"
#include "tests/exchange/Described.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

Question bankQuestion(QuestionType type, int serial, const QString& chapter, const QString& content,
                      const QString& key, std::array<QString, 5> options = {})
{
    // Takes the chapter as an argument, so tests can vary it for GIFT categories and check that
    // Aiken drops it.
    return {subjectIdFor(type, serial), chapter, content, key, std::move(options), false};
}

QList<Question> oneOfEachType()
{
    // Two chapters with two questions each, so written GIFT shows a category line at each chapter
    // change; the multiple choice has three options and key AB.
    return {
        bankQuestion(QuestionType::SingleChoice, 1, u"第一章"_s, u"属于输入设备的是"_s, u"A"_s,
                     {u"键盘"_s, u"显示器"_s, u"打印机"_s, u"音箱"_s, {}}),
        bankQuestion(QuestionType::MultipleChoice, 1, u"第一章"_s, u"属于操作系统的有"_s, u"AB"_s,
                     {u"Windows"_s, u"Linux"_s, u"Word"_s}),
        bankQuestion(QuestionType::TrueFalse, 1, u"第二章"_s, u"1KB等于1000字节。"_s, u"N"_s),
        bankQuestion(QuestionType::FillIn, 1, u"第二章"_s, u"1GB等于____MB。"_s, u"1024"_s),
    };
}

// Every field the format can carry comes back as the bank settles it.
void compareReadBack(const QList<Question>& questions, const QuestionFileReading& reading,
                     bool withChapters)
{
    // On failure, the refusals are printed so the broken case names its reason.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(test::described(reading.refusals).join(u'\n')));
    QCOMPARE(reading.questions.size(), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // Originals pass through importedFrom and settleQuestion, so each field is compared in the
        // form a read produces; settleQuestion must report nothing for these valid questions.
        ImportedQuestion expected = importedFrom(questions[i]);
        QVERIFY(!settleQuestion(expected));
        const ImportedQuestion& read = reading.questions[i];
        QCOMPARE(read.type, expected.type);
        QCOMPARE(read.content, expected.content);
        QCOMPARE(read.options, expected.options);
        QCOMPARE(read.key, expected.key);
        // The section is compared only when the format carries chapters; otherwise the read
        // section must be empty.
        QCOMPARE(read.section, withChapters ? expected.section : QString());
    }
}

} // namespace

class TestGiftAiken : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void giftReading_data();
    void giftReading();
    void giftCategories();
    void giftWrittenForm();
    void giftCategoryOfNoChapter();
    void giftRoundTrip();
    void aikenReading_data();
    void aikenReading();
    void aikenWritesSingleChoiceOnly();
    void textFormatIsKnownByWhatTheTextHolds_data();
    void textFormatIsKnownByWhatTheTextHolds();
    void onlyTextFilesAreKnownByWhatTheyHold_data();
    void onlyTextFilesAreKnownByWhatTheyHold();
};

void TestGiftAiken::giftReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("refusals");

    // // comments and ::title:: prefixes, the [html] tag and # feedback are dropped, F gives key
    // N, and \= in 2+2\=4 reads as a literal =. Each question is numbered by the line its text
    // starts on: 2, 4, 7, 9.
    QTest::newRow("each type, with titles, comments, format tags and feedback")
        << u"// 第一部分\n"
           "::Q1:: 属于输入设备的是 {=键盘 ~显示器#不对 ~打印机 ~音箱}\n"
           "\n"
           "::Q2::[html]1KB等于1000字节。{F#错了#对了}\n"
           "\n"
           "// 填空\n"
           "1GB等于多少MB？{=1024#正确}\n"
           "\n"
           "2+2\\=4 {TRUE}\n"_s
        << QStringList{u"2:单选题:属于输入设备的是:键盘|显示器|打印机|音箱:A"_s,
                       u"4:判断题:1KB等于1000字节。::N"_s, u"7:填空题:1GB等于多少MB？::1024"_s,
                       u"9:判断题:2+2=4::Y"_s}
        << QStringList();
    // Weights of 50% make Windows and Linux right and -100% makes Word wrong, giving three options
    // with key AB; "# 办公软件" is feedback, not option text.
    QTest::newRow("weighted right answers on lines of their own")
        << u"属于操作系统的有\n{\n  ~%50%Windows\n  ~%50%Linux\n  ~%-100%Word # 办公软件\n}\n"_s
        << QStringList{u"1:多选题:属于操作系统的有:Windows|Linux|Word:AB"_s} << QStringList();
    QTest::newRow("escapes and a newline")
        << u"a\\{b\\}c\\=d\\~e\\#f\\:g\\\\h\\n第二行 {=x\\=y ~p\\}q ~r\\#s}"_s
        << QStringList{u"1:单选题:a{b}c=d~e#f:g\\h\n第二行:x=y|p}q|r#s:A"_s} << QStringList();
    QTest::newRow("answers mid-sentence mark the blank")
        << u"北京是{~上海 =中国 ~日本}的首都。\n\n二加二等于{=四}。"_s
        << QStringList{u"1:单选题:北京是（　）的首都。:上海|中国|日本:B"_s,
                       u"3:填空题:二加二等于______。::四"_s}
        << QStringList();
    // Format tags before an answer are removed from its text, even after a space or after a
    // weight.
    QTest::newRow("format tags before answers, as the platform's own export writes them")
        << u"颜色 {=[plain]蓝 ~[HTML]红 ~ [markdown]绿#不对}\n\n"
           "1GB等于多少MB？{=[moodle]1024}\n\n"
           "属于操作系统的有 {~%50%[plain]Windows ~%50%[plain]Linux ~%-100%[plain]Word}\n"_s
        << QStringList{u"1:单选题:颜色:蓝|红|绿:A"_s, u"3:填空题:1GB等于多少MB？::1024"_s,
                       u"5:多选题:属于操作系统的有:Windows|Linux|Word:AB"_s}
        << QStringList();
    // Text after #### is general feedback, so a ~ or = inside it is no answer, and a block holding
    // only #### reads as an essay and is refused.
    QTest::newRow("general feedback after #### holds no answers")
        << u"1MB等于1024KB。{TRUE####换算：1 MB = 1024 KB}\n\n"
           "1KB等于多少字节？{=1024 ####输出要分清~KB与Kb}\n\n"
           "属于输入设备的是 {=键盘#对 ~显示器#不对 ####显示器~打印机都是输出设备}\n\n"
           "论述 {####只有总评}\n"_s
        << QStringList{u"1:判断题:1MB等于1024KB。::Y"_s, u"3:填空题:1KB等于多少字节？::1024"_s,
                       u"5:单选题:属于输入设备的是:键盘|显示器:A"_s}
        << QStringList{u"7:论述题（答案块为空），题库没有这种题型"_s};
    // Several = answers at full marks become a fill-in key with one answer per line; up to eight
    // are kept. An answer under 100%, even 0%, or an answer spanning two lines refuses the
    // question.
    QTest::newRow("short answers accepting several answers at full marks")
        << u"中央处理器的缩写 {=CPU =中央处理器}\n\n"
           "二加二 {=%100%四 =4#对}\n\n"
           "八个 {=a =b =c =d =e =f =g =h}\n\n"
           "部分得分 {=CPU =%50%cpu}\n\n"
           "不得分 {=CPU =%0%cpu}\n\n"
           "两行 {=甲\\n乙}\n"_s
        << QStringList{u"1:填空题:中央处理器的缩写::CPU\n中央处理器"_s, u"3:填空题:二加二::四\n4"_s,
                       u"5:填空题:八个::a\nb\nc\nd\ne\nf\ng\nh"_s}
        << QStringList{u"7:简答题的答案“cpu”只得50%的分，题库的填空题只有全对和不对"_s,
                       u"9:简答题的答案“cpu”只得0%的分，题库的填空题只有全对和不对"_s,
                       u"11:简答题的答案“甲 乙”有多行，填空题的答案只能是一行"_s};
    QTest::newRow("what the bank cannot hold is named, the rest is read")
        << u"配对 {=猫 -> 鱼 =狗 -> 骨头}\n\n"
           "数值 {#3:2}\n\n"
           "论述 {}\n\n"
           "九个答案 {=1 =2 =3 =4 =5 =6 =7 =8 =9}\n\n"
           "六个 {=a ~b ~c ~d ~e ~f}\n\n"
           "五个 {=a ~b ~c ~d ~e}\n\n"
           "两个等号 {=a =b ~c}\n\n"
           "只是说明文字\n\n"
           "两个块 {=a ~b} 和 {=c ~d}\n\n"
           "没有结束 {=a ~b\n\n"
           "看不懂 {也许}\n\n"
           "没有对的 {~a ~b}\n\n"
           "能读 {=对 ~错}\n"_s
        << QStringList{u"25:单选题:能读:对|错:A"_s}
        << QStringList{
               u"1:匹配题（答案中有“->”），题库没有这种题型"_s,
               u"3:数值题（答案块以“#”开头），题库没有这种题型"_s,
               u"5:论述题（答案块为空），题库没有这种题型"_s,
               u"7:简答题有9个可接受的答案，题库的填空题最多只能保存8个"_s,
               u"9:有6个选项，题库的选择题最多五个（A～E）"_s,
               u"11:单选题最多四个选项（A～D）"_s,
               u"13:有2个都算对的答案（“=”），题库的单选题只能有一个正确答案"_s,
               u"15:只有文字而没有答案块“{…}”：这是说明文字，题库没有这种题型"_s,
               u"17:题目中有多个答案块（完形填空），题库没有这种题型"_s,
               u"19:答案块缺少结束的“}”"_s,
               u"21:答案块“{也许}”无法识别：既没有“=”“~”答案，也不是“T”或“F”"_s,
               u"23:没有答案"_s,
           };
}

void TestGiftAiken::giftReading()
{
    QFETCH(QString, text);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, refusals);

    const QuestionFileReading reading = giftCodec()->read(text.toUtf8());

    QCOMPARE(test::described(reading.questions), questions);
    QCOMPARE(test::described(reading.refusals), refusals);
}

void TestGiftAiken::giftCategories()
{
    // A $CATEGORY line sets the chapter of the questions after it until the next one. A leading
    // $course$/top/默认/ is stripped, // reads as a single /, the lower-case keyword works too, and
    // $course$/top alone goes back to no chapter. 甲, before any category, has none.
    const QuestionFileReading reading = giftCodec()->read(u"甲 {T}\n\n"
                                                          "$CATEGORY: $course$/top/默认/第一章\n\n"
                                                          "乙 {T}\n\n"
                                                          "$CATEGORY: 第二章//附录\n"
                                                          "丙 {T}\n\n"
                                                          "$category: $course$/top\n\n"
                                                          "丁 {T}\n"_s.toUtf8());

    QStringList chapters;
    for (const ImportedQuestion& question : reading.questions)
        chapters.append(question.section);
    QCOMPARE(chapters, QStringList({QString(), u"第一章"_s, u"第二章/附录"_s, QString()}));
}

// What the platform's import expects, byte for byte.
void TestGiftAiken::giftWrittenForm()
{
    // A category line is written at each chapter change; the key N becomes {F}. In the multiple
    // choice, the two right answers get 50% each and the wrong one gets -100%, and every question
    // ends with a blank line.
    QCOMPARE(giftCodec()->write(oneOfEachType()),
             u"$CATEGORY: 第一章\n\n"
             "属于输入设备的是 {=键盘 ~显示器 ~打印机 ~音箱}\n\n"
             "属于操作系统的有 {~%50%Windows ~%50%Linux ~%-100%Word}\n\n"
             "$CATEGORY: 第二章\n\n"
             "1KB等于1000字节。 {F}\n\n"
             "1GB等于____MB。 {=1024}\n\n"_s.toUtf8());
}

// No category line before the first chapter, and a question without one after a
// chapter goes back to the top category rather than into one named by nothing.
void TestGiftAiken::giftCategoryOfNoChapter()
{
    const QList<Question> questions{
        bankQuestion(QuestionType::TrueFalse, 1, QString(), u"甲"_s, u"Y"_s),
        bankQuestion(QuestionType::TrueFalse, 2, u"第一章"_s, u"乙"_s, u"Y"_s),
        bankQuestion(QuestionType::TrueFalse, 3, QString(), u"丙"_s, u"N"_s),
    };
    QCOMPARE(giftCodec()->write(questions), u"甲 {T}\n\n"
                                            "$CATEGORY: 第一章\n\n"
                                            "乙 {T}\n\n"
                                            "$CATEGORY: $course$/top\n\n"
                                            "丙 {F}\n\n"_s.toUtf8());
}

void TestGiftAiken::giftRoundTrip()
{
    QList<Question> questions = oneOfEachType();
    // The added questions collide with GIFT syntax: braces, =, ~, #, :, backslash, -> and line
    // breaks in text, a chapter with /, a stem starting with //, and options that look like
    // weights or format tags.
    questions += {
        bankQuestion(QuestionType::SingleChoice, 2, u"第1/2章"_s, u"符号{=~#}:\\与\n第二行"_s,
                     u"D"_s, {u"=1"_s, u"~2{3}"_s, u"a#b"_s, u"文件->另存为"_s}),
        bankQuestion(QuestionType::MultipleChoice, 2, u"第1/2章"_s, u"三个对"_s, u"ACE"_s,
                     {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s}),
        bankQuestion(QuestionType::MultipleChoice, 3, u"第1/2章"_s, u"只有一个对的多选"_s, u"B"_s,
                     {u"甲"_s, u"乙"_s}),
        bankQuestion(QuestionType::TrueFalse, 2, QString(), u"对吗"_s, u"Y"_s),
        bankQuestion(QuestionType::FillIn, 2, QString(), u"菜单路径"_s, u"x=1，文件->保存"_s),
        // Read as a comment, a format tag or a weight unless written with care.
        bankQuestion(QuestionType::SingleChoice, 3, QString(), u"// 在C语言中表示"_s, u"A"_s,
                     {u"注释"_s, u"%d"_s, u"%%"_s, u"除法"_s}),
        bankQuestion(QuestionType::FillIn, 3, QString(), u"[html]标签的写法"_s, u"%50%"_s),
        bankQuestion(QuestionType::SingleChoice, 4, QString(), u"格式标记"_s, u"B"_s,
                     {u"[html]"_s, u"[plain]文本"_s, u"[Markdown]**粗**"_s}),
        bankQuestion(QuestionType::MultipleChoice, 4, QString(), u"带权重的格式标记"_s, u"AB"_s,
                     {u"[moodle]甲"_s, u"乙"_s, u"丙"_s}),
        bankQuestion(QuestionType::FillIn, 4, QString(), u"填空的格式标记"_s, u"[plain]"_s),
        bankQuestion(QuestionType::FillIn, 5, QString(), u"几种写法"_s,
                     u"CPU\n中央处理器\na|b\n[html]"_s),
    };

    const QByteArray written = giftCodec()->write(questions);
    // A leading format tag in an answer survives because the writer puts [moodle] before it, which
    // the reader strips while keeping [html]; a | needs no escape.
    QVERIFY(written.contains(u"几种写法 {=CPU =中央处理器 =a|b =[moodle][html]}"_s.toUtf8()));
    compareReadBack(questions, giftCodec()->read(written), true);
}

void TestGiftAiken::aikenReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("refusals");

    // Option labels may end in . or ), the answer letter may be lower case, and a stem may run
    // over two lines; U.S. at the start of a stem is not taken for an option label.
    QTest::newRow("both option styles, a question over two lines")
        << u"属于输入设备的是\nA. 键盘\nB. 显示器\nC) 打印机\nD) 音箱\nANSWER: A\n\n"
           "U.S. 的首都\n是哪里\nA. 纽约\nB. 华盛顿\nanswer: b\n"_s
        << QStringList{u"1:单选题:属于输入设备的是:键盘|显示器|打印机|音箱:A"_s,
                       u"8:单选题:U.S. 的首都\n是哪里:纽约|华盛顿:B"_s}
        << QStringList();
    // Labels with no space after them, and a full-width ．, still mark options, while U.S.A on the
    // second stem line stays stem text.
    QTest::newRow("options without a blank after the label")
        << u"哪个是对的\nA)Correct\nB.Incorrect\nC．第三\nANSWER: A\n\n"
           "首都是\nU.S.A 的哪座城市\nA.纽约\nB)华盛顿\nANSWER: B\n"_s
        << QStringList{u"1:单选题:哪个是对的:Correct|Incorrect|第三:A"_s,
                       u"7:单选题:首都是\nU.S.A 的哪座城市:纽约|华盛顿:B"_s}
        << QStringList();
    QTest::newRow("malformed questions are named, the rest is read")
        << u"没有答案\nA. 甲\nB. 乙\n"
           "下一题紧跟着\nA. 甲\nB. 乙\nANSWER: B\n\n"
           "没有选项\nANSWER: A\n\n"
           "ANSWER: C\n\n"
           "顺序乱\nB. 乙\nA. 甲\nANSWER: A\n\n"
           "六个\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nANSWER: A\n\n"
           "五个\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nANSWER: A\n\n"
           "答案不是选项\nA. 1\nB. 2\nANSWER: C\n\n"
           "最后没有答案\nA. 1\n"_s
        << QStringList{u"4:单选题:下一题紧跟着:甲|乙:B"_s}
        << QStringList{
               u"1:没有答案行（如“ANSWER: B”）"_s,
               u"9:没有选项（如“A. …”）"_s,
               u"12:“ANSWER:”行之前没有题目"_s,
               u"14:选项应按A、B、C…的顺序排列，第15行却是选项B"_s,
               u"19:有6个选项，题库的选择题最多五个（A～E）"_s,
               u"28:单选题最多四个选项（A～D）"_s,
               u"36:答案“C”含有空选项C"_s,
               u"41:没有答案行（如“ANSWER: B”）"_s,
           };
}

void TestGiftAiken::aikenReading()
{
    QFETCH(QString, text);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, refusals);

    const QuestionFileReading reading = aikenCodec()->read(text.toUtf8());

    QCOMPARE(test::described(reading.questions), questions);
    QCOMPARE(test::described(reading.refusals), refusals);
}

void TestGiftAiken::aikenWritesSingleChoiceOnly()
{
    const auto aiken = aikenCodec();
    // canHold is true for single choice alone, so writing skips the other three types in
    // oneOfEachType.
    for (QuestionType type : kQuestionTypes)
        QCOMPARE(aiken->canHold(type), type == QuestionType::SingleChoice);

    QList<Question> questions = oneOfEachType();
    // The blank line inside the stem is collapsed to a single line break, and the fifth option is
    // not written, as the expected bytes show.
    questions.append(bankQuestion(QuestionType::SingleChoice, 2, u"第一章"_s, u"两行\n\n的题目"_s,
                                  u"B"_s, {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"不显示的旧值"_s}));
    const QByteArray written = aiken->write(questions);

    QCOMPARE(written, u"属于输入设备的是\nA. 键盘\nB. 显示器\nC. 打印机\nD. 音箱\nANSWER: A\n\n"
                      "两行\n的题目\nA. 甲\nB. 乙\nC. 丙\nD. 丁\nANSWER: B\n\n"_s.toUtf8());
    // The expected originals are adjusted the same way: the collapsed stem and the cleared fifth
    // option.
    QList<Question> singles = {questions[0], questions[4]};
    singles[1].Content = u"两行\n的题目"_s;
    singles[1].select[4].clear();
    compareReadBack(singles, aiken->read(written), false);
}

void TestGiftAiken::textFormatIsKnownByWhatTheTextHolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");

    QTest::newRow("GIFT answer block") << u"// 导出\n::Q1::[plain]1+1=? {=2 ~3}\n"_s << u"gift"_s;
    QTest::newRow("GIFT answers over several lines")
        << u"属于操作系统的有\n{\n  ~%50%Windows\n  ~%50%Linux\n}\n"_s << u"gift"_s;
    QTest::newRow("GIFT true or false with feedback")
        << u"1KB等于1000字节。{ f #错了}\n"_s << u"gift"_s;
    // ANSWER: at the start of a line does not make the text Aiken when an answer block follows on
    // the same line.
    QTest::newRow("GIFT that mentions ANSWER:") << u"ANSWER: 是哪个词？{=答案}\n"_s << u"gift"_s;
    QTest::newRow("Aiken") << u"问题\nA. 甲\nB. 乙\nANSWER: B\n"_s << u"aiken"_s;
    // Leading spaces, lower case and a full-width colon still count as an Aiken answer line.
    QTest::newRow("Aiken, lower case and a full-width colon")
        << u"问题\nA) 甲\nB) 乙\n  answer ：A"_s << u"aiken"_s;
    QTest::newRow("Word text") << u"一、单选题\n1. 计算机能直接执行的语言是（　）。\n"
                                  "A. 汇编语言 B. 机器语言\n答案：B\n"_s
                               << u"txt"_s;
    // Program braces and a set such as {T, F} inside numbered Word-style text do not make it GIFT.
    QTest::newRow("Word text with braces of program code")
        << u"四、填空题\n1. int a[]={1,2}; main(){ {printf(\"%d\", a[1]);} } 输出（　）。\n"
           "答案：2\n2. 集合{T, F}有几个元素？\n答案：2\n"_s
        << u"txt"_s;
    // "ANSWERS" with no colon is no Aiken answer line, so the text keeps the Word text format.
    QTest::newRow("an answer line that is not Aiken's")
        << u"1. 题目\nANSWERS are below\n答案：A\n"_s << u"txt"_s;
}

void TestGiftAiken::textFormatIsKnownByWhatTheTextHolds()
{
    QFETCH(QString, text);
    QFETCH(QString, format);

    QCOMPARE(formatName(formatOfText(text)), format);
}

// Only a ".txt" file is looked into, as whatever text it was saved in, and a file under
// no known name for a Word document; other names keep the format their extension names.
void TestGiftAiken::onlyTextFilesAreKnownByWhatTheyHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format"); // empty: none

    const QString gift = u"::Q1:: 1+1=? {=2 ~3}\n"_s;
    const QString aiken = u"问题\nA. 甲\nB. 乙\nANSWER: B\n"_s;
    QStringEncoder gb18030("GB18030");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The name ends in .txt, so the content decides, and it is found to be GIFT.
    QTest::newRow("GIFT export") << u"题库.gift.txt"_s << gift.toUtf8() << u"gift"_s;
    // An upper-case .TXT is looked into as well, and GB18030 without a mark is decoded before the
    // check.
    QTest::newRow("Aiken in GB18030")
        << u"单选.TXT"_s << QByteArray(gb18030.encode(aiken)) << u"aiken"_s;
    QTest::newRow("Aiken in UTF-16")
        << u"单选.txt"_s << QByteArray(utf16.encode(aiken)) << u"aiken"_s;
    // Bytes that read as no text leave a .txt file in the txt format.
    QTest::newRow("not text") << u"图片.txt"_s << QByteArray("\x89PNG\0{=2}", 10) << u"txt"_s;
    QTest::newRow("GIFT content named .csv") << u"题库.csv"_s << gift.toUtf8() << u"csv"_s;
    QTest::newRow("Aiken content named .gift") << u"题库.gift"_s << aiken.toUtf8() << u"gift"_s;
    // With no extension and no Word content, no format is found at all.
    QTest::newRow("no extension") << u"题库"_s << gift.toUtf8() << QString();
    // Only where a zip keeps Word's main part: nothing is unpacked to tell.
    const QByteArray document = QByteArray("PK\x03\x04\x14\0\0\0", 8) + "word/document.xml";
    QTest::newRow("Word document named .txt") << u"题库.txt"_s << document << u"docx"_s;
    QTest::newRow("Word document named .doc") << u"题库.doc"_s << document << u"docx"_s;
    QTest::newRow("Word document without extension") << u"题库"_s << document << u"docx"_s;
    // An .xlsx name keeps the xlsx format even with Word content inside.
    QTest::newRow("Word document named .xlsx") << u"题库.xlsx"_s << document << u"xlsx"_s;
}

void TestGiftAiken::onlyTextFilesAreKnownByWhatTheyHold()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const auto known = formatOfFileToImport(file.fileName());
    // A missing result compares as an empty string, matching the rows that expect no format.
    QCOMPARE(known ? formatName(*known) : QString(), format);
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestGiftAiken)
#include "tst_giftaiken.moc"
