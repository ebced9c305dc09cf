#include "exchange/Codecs.h"
#include "exchange/QuestionRows.h"
#include "exchange/QuestionRules.h"

#include <QTest>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// A table written compactly: rows on lines, cells between '|', the first line row 1.
QList<TableRow> table(const QString& text)
{
    QList<TableRow> rows;
    // QString::split keeps empty parts, so a trailing newline adds a final row with one empty
    // cell, and a blank line still takes a row number; e.g. "a\n" gives row 1 ["a"] and row 2
    // [""].
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        rows.append({i + 1, lines[i].split(u'|')});
    return rows;
}

// Gives already split rows their 1-based numbers in list order, so the header at index 0 becomes
// row 1 and the first data row row 2.
QList<TableRow> numbered(const QList<QStringList>& rows)
{
    QList<TableRow> numberedRows;
    for (int i = 0; i < rows.size(); ++i)
        numberedRows.append({i + 1, rows[i]});
    return numberedRows;
}

// A reading as one line per question ("row type|section|content|options|key", the options
// up to the last one given) and then one per refusal ("row ! reason").
QStringList described(const QuestionFileReading& reading)
{
    QStringList lines;
    for (const ImportedQuestion& question : reading.questions) {
        QStringList options(question.options.begin(), question.options.end());
        // Only trailing empty options are dropped, so two options read "甲,乙" rather than "甲,乙,,,";
        // an empty option between filled ones would still show.
        while (!options.isEmpty() && options.constLast().isEmpty())
            options.removeLast();
        lines.append(u"%1 %2|%3|%4|%5|%6"_s.arg(question.line)
                         .arg(questionTypeName(question.type), question.section, question.content,
                              options.join(u','), question.key));
    }
    // Refusals follow all questions, so expected lists put good rows first even when a refused row
    // came earlier, as with rows 3 to 7 after row 8.
    for (const RowRefusal& refusal : reading.refusals)
        lines.append(u"%1 ! %2"_s.arg(refusal.line).arg(refusal.reason));
    return lines;
}

// The subject id comes from subjectIdFor(type, serial); options fill select from slot 0 in order,
// and later slots keep their default value.
Question bankQuestion(QuestionType type, int serial, const QString& section, const QString& content,
                      const QStringList& options, const QString& key)
{
    Question question;
    question.subjectid = subjectIdFor(type, serial);
    question.Section = section;
    question.Content = content;
    for (int i = 0; i < options.size(); ++i)
        question.select[static_cast<std::size_t>(i)] = options[i];
    question.SubjectKey = key;
    return question;
}

} // namespace

class TestTableRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
    void writtenRows();
    void templateImportsCleanly();
    void roundTrip_data();
    void roundTrip();
    void fillInAnswersInOneCell_data();
    void fillInAnswersInOneCell();
};

void TestTableRows::reading_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");

    // The header is in the order the writer emits. The lowercase key c reads as C, and the empty
    // fifth option vanishes from the description.
    const QString header = u"题型|章节|题目|选项A|选项B|选项C|选项D|选项E|答案"_s;
    QTest::newRow("written header")
        << header + u"\n单选题|第一章|CPU是指（　）。|运算器|控制器|中央处理器|存储器||c"_s
        << QStringList{u"2 单选题|第一章|CPU是指（　）。|运算器,控制器,中央处理器,存储器|C"_s};
    // Columns may come in any order and key letters in either case. With no section column the
    // section is empty, hence "||" after the type.
    QTest::newRow("any order and case") << u"答案|b|a|题目|题型\nb|否|是|哪个选项是“否”？|单选题"_s
                                        << QStringList{u"2 单选题||哪个选项是“否”？|是,否|B"_s};
    // Header cells with blanks, a full-width Ｄ, bare letters and letters before or after 选项 all
    // name option columns; "多选" becomes 多选题 and "a,c,e" becomes ACE.
    QTest::newRow("letters and variants with blanks")
        << u" 试题类型 |章|题目内容|选项 A|B选项|选项c|Ｄ|e| 正确答案 \n"
           u"多选|网络|属于输出设备的有|显示器|键盘|打印机|鼠标|音箱|a,c,e"_s
        << QStringList{u"2 多选题|网络|属于输出设备的有|显示器,键盘,打印机,鼠标,音箱|ACE"_s};
    // A type written as the digit 1 reads as 单选题.
    QTest::newRow("more variants")
        << u"题目类型|章节名称|试题内容|选项a|选项b|参考答案\n1|硬件|内存是|RAM|ROM|A"_s
        << QStringList{u"2 单选题|硬件|内存是|RAM,ROM|A"_s};
    // A leading * and a trailing （必填） on a header are accepted, 题干 is the content column and 题干备注
    // is not; 填空 becomes 填空题.
    QTest::newRow("题干, marked columns")
        << u"*题型|题干|题干备注|标准答案（必填）\n填空|二进制数10是十进制的几？|易|2"_s
        << QStringList{u"2 填空题||二进制数10是十进制的几？||2"_s};
    // The header is found on row 3 after blank rows, and row numbers still count every blank row:
    // 错 on row 5 reads as N.
    QTest::newRow("header after blank rows, blank rows between questions")
        << u"\n | \n题型|题目|答案\n\n判断题|光盘是输入设备。|错\n||\n填空题|1 KB=（）B|1024"_s
        << QStringList{u"5 判断题||光盘是输入设备。||N"_s, u"7 填空题||1 KB=（）B||1024"_s};
    // Data rows may be shorter than the header, and blank header cells at the end are ignored.
    QTest::newRow("short rows, trailing blank columns")
        << u"题型|题目|答案|选项A|选项B||\n填空题|世界上第一台电子计算机是|ENIAC\n"
           u"单选题|1+1=|B|1|2|||"_s
        << QStringList{u"2 填空题||世界上第一台电子计算机是||ENIAC"_s, u"3 单选题||1+1=|1,2|B"_s};
    // 序号 and 备注 are ignored; row 3, holding only a remark, gives neither a question nor a refusal.
    QTest::newRow("unknown columns ignored, a remark alone is no question")
        << u"序号|题型|题目|答案|备注\n1|判断题|U盘可以带电插拔。|对|易错\n2||||以下为第二章"_s
        << QStringList{u"2 判断题||U盘可以带电插拔。||Y"_s};
    // Each bad row is refused with its own reason while rows 2 and 8 still read. The blank before
    // " A" is trimmed, and five options are too many for a single choice.
    QTest::newRow("refused rows listed, good rows read")
        << u"题型|题目|选项A|选项B|选项C|选项D|选项E|答案\n"
           u"单选题|好的一题|甲|乙|||| A\n"
           u"问答题|简述冯·诺依曼结构。||||||略\n"
           u"多选题|没有答案的一题|甲|乙|丙|||\n"
           u"|没有题型的一题|||||| A\n"
           u"单选题|五个选项|甲|乙|丙|丁|戊|A\n"
           u"判断题|答案不对|||||| 也许\n"
           u"填空题|也是好的一题||||||内存"_s
        << QStringList{u"2 单选题||好的一题|甲,乙|A"_s,
                       u"8 填空题||也是好的一题||内存"_s,
                       u"3 ! 无法识别的题型“问答题”"_s,
                       u"4 ! 没有答案"_s,
                       u"5 ! 没有题型"_s,
                       u"6 ! 单选题最多四个选项（A～D）"_s,
                       u"7 ! 判断题的答案“也许”无法识别，应为“对”或“错”"_s};
    QTest::newRow("missing column")
        << u"题型|题目|选项A\n单选题|题|甲"_s << QStringList{u"0 ! 表头缺少“答案”列"_s};
    // Several missing columns are named together in one refusal.
    QTest::newRow("missing columns")
        << u"章节|题干|A|B\n一|题|甲|乙"_s << QStringList{u"0 ! 表头缺少“题型”“答案”列"_s};
    // Two spellings of one column are refused, naming both and the column they mean.
    QTest::newRow("one column twice")
        << u"题型|题目|题干|答案\n单选题|题|题|A"_s
        << QStringList{u"0 ! 表头中“题目”和“题干”是同一列（题目），只能有一个"_s};
    // The first row with content must be the header; a title row there is refused by its row
    // number rather than skipped.
    QTest::newRow("a title above the header")
        << u"\n计算机基础题库（第一学期）||\n题型|题目|答案\n填空题|1 KB=（）B|1024"_s
        << QStringList{
               u"0 ! 找不到表头：第2行是第一个有内容的行，应是“题型”“章节”“题目”“选项A”…“答案”"
               u"这些列名，却一个也没有（表头上方如有标题行，请删去）"_s};
    // Blank rows under the header count as no questions.
    QTest::newRow("header only") << u"题型|题目|答案\n||\n"_s
                                 << QStringList{u"0 ! 文件中只有表头，没有题目"_s};
    // Cells holding only blanks count as an empty file.
    QTest::newRow("nothing") << u"\n  |  \n"_s
                             << QStringList{u"0 ! 文件是空的，没有表头也没有题目"_s};
}

void TestTableRows::reading()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    // The QFETCH local named table hides the helper, so the helper is called through korv::.
    QCOMPARE(described(questionsFromRows(korv::table(table))), expected);
}

void TestTableRows::writtenRows()
{
    // The second fill-in key holds three answers separated by newlines, one of them containing a
    // bar.
    const QList<Question> questions = {
        bankQuestion(QuestionType::SingleChoice, 1, u"第一章"_s, u"CPU是指"_s,
                     {u"运算器"_s, u"中央处理器"_s}, u"B"_s),
        bankQuestion(QuestionType::TrueFalse, 1, QString(), u"光盘是输入设备。"_s, {}, u"N"_s),
        bankQuestion(QuestionType::TrueFalse, 2, QString(), u"键盘是输入设备。"_s, {}, u"Y"_s),
        bankQuestion(QuestionType::FillIn, 1, u"编码"_s, u"1 KB=（）B"_s, {}, u"1024"_s),
        bankQuestion(QuestionType::FillIn, 2, QString(), u"CPU是"_s, {}, u"CPU\n中央处理器\na|b"_s),
        bankQuestion(QuestionType::FillIn, 3, QString(), u"旧的答案"_s, {}, u"a|b"_s),
    };
    // The header row always comes first with all five option columns. N and Y are written as 错 and
    // 对, and fill-in answers are joined by bars, with a bar inside an answer written as "\|".
    const QList<QStringList> expected = {
        {u"题型"_s, u"章节"_s, u"题目"_s, u"选项A"_s, u"选项B"_s, u"选项C"_s, u"选项D"_s,
         u"选项E"_s, u"答案"_s},
        {u"单选题"_s, u"第一章"_s, u"CPU是指"_s, u"运算器"_s, u"中央处理器"_s, {}, {}, {}, u"B"_s},
        {u"判断题"_s, {}, u"光盘是输入设备。"_s, {}, {}, {}, {}, {}, u"错"_s},
        {u"判断题"_s, {}, u"键盘是输入设备。"_s, {}, {}, {}, {}, {}, u"对"_s},
        {u"填空题"_s, u"编码"_s, u"1 KB=（）B"_s, {}, {}, {}, {}, {}, u"1024"_s},
        {u"填空题"_s, {}, u"CPU是"_s, {}, {}, {}, {}, {}, u"CPU|中央处理器|a\\|b"_s},
        {u"填空题"_s, {}, u"旧的答案"_s, {}, {}, {}, {}, {}, u"a\\|b"_s},
    };
    QCOMPARE(rowsFromQuestions(questions), expected);
    // An empty list still yields the header row alone.
    QCOMPARE(rowsFromQuestions({}), expected.mid(0, 1));
}

void TestTableRows::templateImportsCleanly()
{
    const QuestionFileReading reading =
        questionsFromRows(numbered(rowsFromQuestions(templateQuestions())));
    QCOMPARE(reading.refusals, QList<RowRefusal>());
    QCOMPARE(reading.questions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The template holds one question of each type, in kQuestionTypes order.
        QCOMPARE(reading.questions[i].type, kQuestionTypes[static_cast<std::size_t>(i)]);
        QVERIFY(!reading.questions[i].section.isEmpty());
    }
}

void TestTableRows::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("xls") << u"xls"_s;
}

// Questions of every type with what a table file could trip on: separators, quotes and line
// breaks in cells, digits that look like numbers, leading zeros, characters beyond the BMP,
// an empty chapter and five options.
void TestTableRows::roundTrip()
{
    QFETCH(QString, format);
    const QList<Question> questions = {
        bankQuestion(QuestionType::SingleChoice, 1, u"第一章"_s,
                     u"在Excel中输入公式“=SUM(A1,B1)”后，\r\n单元格显示的是（　）。"_s,
                     {u"公式本身"_s, u"计算结果"_s, u"\"#VALUE!\""_s, u"0"_s}, u"B"_s),
        bankQuestion(QuestionType::SingleChoice, 2, QString(), u"3.0"_s,
                     {u"1.50"_s, u"007"_s, u"-2"_s, u"1e5"_s}, u"D"_s),
        bankQuestion(
            QuestionType::MultipleChoice, 1, u"第二章 网络"_s, u"下列属于输入设备的有（　）。😀"_s,
            {u"键盘"_s, u"鼠标"_s, u"显示器"_s, u"扫描仪"_s, u"麦克风, 话筒"_s}, u"ABDE"_s),
        bankQuestion(QuestionType::TrueFalse, 1, u"第三章"_s, u"关机前应先保存文件。"_s, {},
                     u"Y"_s),
        bankQuestion(QuestionType::TrueFalse, 2, u"第三章"_s, u"“回收站”中的文件不占空间。"_s, {},
                     u"N"_s),
        bankQuestion(QuestionType::FillIn, 1, u"编码"_s, u"二进制数 1010 等于十进制数（　）。"_s,
                     {}, u"10"_s),
        bankQuestion(QuestionType::FillIn, 2, u"编码"_s, u"中央处理器的缩写"_s, {},
                     u"CPU\n中央处理器\na|b"_s),
        bankQuestion(QuestionType::FillIn, 3, u"编码"_s, u"答案里的竖线"_s, {}, u"a|b"_s),
    };
    // The same codec writes and reads, so only its own format is exercised.
    const auto codec = format == u"csv"_s ? csvCodec() : xlsCodec();
    const QuestionFileReading reading = codec->read(codec->write(questions));
    QCOMPARE(reading.refusals, QList<RowRefusal>());
    QCOMPARE(reading.questions.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        // The expected line is i + 2 because the header takes row 1.
        ImportedQuestion expected = importedFrom(questions[i]);
        expected.line = i + 2;
        QCOMPARE(reading.questions[i], expected);
    }
}

void TestTableRows::fillInAnswersInOneCell_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cell");
    // A key that reads back holds its answers separated by newlines.
    QTest::addColumn<QString>("read"); // the key, or "! reason"

    QTest::newRow("two") << u"填空题"_s << u"CPU|中央处理器"_s << u"CPU\n中央处理器"_s;
    QTest::newRow("blanks around, empty between")
        << u"填空题"_s << u" CPU | 中央处理器 ||"_s << u"CPU\n中央处理器"_s;
    // In the source "\\|" is a backslash and a bar, which reads back as a literal bar inside one
    // answer.
    QTest::newRow("escaped bar") << u"填空题"_s << u"a\\|b|c"_s << u"a|b\nc"_s;
    // A backslash before anything but a bar is kept as written.
    QTest::newRow("a backslash before no bar stays")
        << u"填空题"_s << u"C:\\Windows|D:\\"_s << u"C:\\Windows\nD:\\"_s;
    // Eight answers is the most accepted; the nine-answer row below is refused with the count.
    QTest::newRow("eight") << u"填空题"_s << u"1|2|3|4|5|6|7|8"_s << u"1\n2\n3\n4\n5\n6\n7\n8"_s;
    QTest::newRow("nine") << u"填空题"_s << u"1|2|3|4|5|6|7|8|9"_s
                          << u"! 填空题有9个答案，最多只能有8个"_s;
    // A cell of bars and blanks splits into no answer at all.
    QTest::newRow("bars only") << u"填空题"_s << u" | "_s << u"! 没有答案"_s;
    // Bars separate answers only for a fill-in key, so a true/false cell "对|错" is refused as one
    // unknown answer.
    QTest::newRow("only a fill-in key holds answers")
        << u"判断题"_s << u"对|错"_s << u"! 判断题的答案“对|错”无法识别，应为“对”或“错”"_s;
}

// The answers of one fill-in question share its key cell, separated by bars.
void TestTableRows::fillInAnswersInOneCell()
{
    QFETCH(QString, type);
    QFETCH(QString, cell);
    QFETCH(QString, read);
    const QuestionFileReading reading =
        questionsFromRows(numbered({{u"题型"_s, u"题目"_s, u"答案"_s}, {type, u"题"_s, cell}}));
    // Each data row must give exactly one outcome, either a question or a refusal.
    QCOMPARE(reading.questions.size() + reading.refusals.size(), 1);
    QCOMPARE(reading.questions.isEmpty() ? u"! "_s + reading.refusals.first().reason
                                         : reading.questions.first().key,
             read);
}

} // namespace korv

// Q_OBJECT on a class declared in a .cpp file needs the generated moc file included after it.
QTEST_GUILESS_MAIN(korv::TestTableRows)
#include "tst_tablerows.moc"
