/*
 * Checks the three analysis workbook sheets built from question analyses, candidates' answers and
 * a score distribution. Each test builds a sheet and inspects cells by row and column, including
 * their text or number, number format, wrap flag, column widths and frozen panes. The helpers fail
 * through QVERIFY and QCOMPARE, which on failure return only from the helper, so the calling test
 * goes on and may report further failures.
 */
#include "sheet/XlsSheet.h"
#include "tally/AnalysisSheets.h"
#include "tests/tally/GivenAnswer.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::sheet;
using namespace korv::tally;
using korv::test::answer;

// Required so QuestionType can be a data column in typeNames_data.
Q_DECLARE_METATYPE(korv::store::QuestionType)

namespace {

const XlsSheet::Cell* cellAt(const XlsSheet& sheet, int row, int column)
{
    const auto found = sheet.cells().find({row, column});
    // Cells are keyed by row and column; a missing key is treated as no cell.
    return found == sheet.cells().end() ? nullptr : &found->second;
}

// The texts of a row from column 0, failing at a cell that is missing or a number.
void rowTexts(const XlsSheet& sheet, int row, QStringList& texts)
{
    texts.clear();
    // All columns up to the sheet's column count must hold text; texts is cleared first, so a
    // failure leaves only the cells read so far.
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const XlsSheet::Cell* cell = cellAt(sheet, row, c);
        QVERIFY2(cell, qPrintable(u"no cell at row %1, column %2"_s.arg(row).arg(c)));
        const auto* text = std::get_if<QString>(&cell->value);
        QVERIFY2(text, qPrintable(u"a number at row %1, column %2"_s.arg(row).arg(c)));
        texts << *text;
    }
}

void expectText(const XlsSheet& sheet, int row, int column, const QString& expected)
{
    const XlsSheet::Cell* cell = cellAt(sheet, row, column);
    QVERIFY2(cell, qPrintable(u"no cell at row %1, column %2"_s.arg(row).arg(column)));
    const auto* text = std::get_if<QString>(&cell->value);
    QVERIFY2(text, qPrintable(u"a number at row %1, column %2"_s.arg(row).arg(column)));
    QCOMPARE(*text, expected);
}

void expectNumber(const XlsSheet& sheet, int row, int column, double expected,
                  const QString& format = {})
{
    const XlsSheet::Cell* cell = cellAt(sheet, row, column);
    QVERIFY2(cell, qPrintable(u"no cell at row %1, column %2"_s.arg(row).arg(column)));
    // A number cell is always also checked for its format; the empty default means the cell must
    // carry no number format.
    const auto* number = std::get_if<double>(&cell->value);
    QVERIFY2(number, qPrintable(u"text at row %1, column %2"_s.arg(row).arg(column)));
    QCOMPARE(*number, expected);
    QCOMPARE(cell->numberFormat, format);
}

void expectNoCell(const XlsSheet& sheet, int row, int column)
{
    QVERIFY2(!cellAt(sheet, row, column),
             qPrintable(u"a cell at row %1, column %2"_s.arg(row).arg(column)));
}

QuestionAnalysis analysis(QuestionType type, const QString& subjectid)
{
    // Everything besides type and subjectid stays at its default: no text, zero counts and empty
    // strings.
    QuestionAnalysis q;
    q.type = type;
    q.subjectid = subjectid;
    return q;
}

} // namespace

class TestAnalysisSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionSheetHeaders();
    void questionTextColumn_data();
    void questionTextColumn();
    void sheetsReadOnScreenAndPaper();
    void questionSheetRow();
    void questionSheetLeavesEmptyTextsOut();
    void typeNames_data();
    void typeNames();
    void detailSheet();
    void detailSheetWithoutCandidates();
    void detailSheetKeepsEveryQuestion();
    void distributionLayout();
};

void TestAnalysisSheets::questionSheetHeaders()
{
    // With no questions, only the heading row is written.
    const XlsSheet sheet = questionAnalysisSheet({});
    QStringList headers;
    rowTexts(sheet, 0, headers);
    QCOMPARE(headers,
             (QStringList{u"题型"_s, u"题号"_s, u"题目"_s, u"作答人数"_s, u"答对人数"_s,
                          u"正确率"_s, u"区分度"_s, u"常见错误答案"_s, u"错误次数"_s, u"提示"_s}));
    QCOMPARE(sheet.rowCount(), 1);
    // Every heading shows whole: 常见错误答案 takes twelve characters.
    QCOMPARE(sheet.columnWidths().at(7), 13.0);
    // With no question texts, 题目 keeps a width of 6.
    QCOMPARE(sheet.columnWidths().at(2), 6.0);
}

void TestAnalysisSheets::questionTextColumn_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<double>("width");
    // The expected widths agree with counting each Chinese character as two and adding one: eight
    // characters give 17, and 33 Latin characters give 34.
    QTest::newRow("short questions") << QStringList{u"下列哪些是质数？"_s, u"1+1=?"_s} << 17.0;
    QTest::newRow("Latin text, a character each")
        << QStringList{u"Which of these is a prime number?"_s} << 34.0;
    // Beyond forty characters the text wraps instead of widening the column.
    QTest::newRow("a long question")
        << QStringList{u"在计算机中，下列哪一种存储器在断电以后其中保存的信息会全部丢失，而且无法恢复？"_s}
        << 40.0;
    // A null text gives the same width as having no questions at all.
    QTest::newRow("no text from the bank") << QStringList{QString()} << 6.0;
}

void TestAnalysisSheets::questionTextColumn()
{
    QFETCH(QStringList, texts);
    QFETCH(double, width);
    QList<QuestionAnalysis> questions;
    for (const QString& text : texts) {
        // Subjectids are 1 followed by a four-digit position, so the first question is 10001.
        questions.append(analysis(QuestionType::SingleChoice,
                                  u"1%1"_s.arg(questions.size() + 1, 4, 10, QChar(u'0'))));
        questions.last().text = text;
    }
    const XlsSheet sheet = questionAnalysisSheet(questions);
    QCOMPARE(sheet.columnWidths().at(2), width);
    // The heading row is never wrapped; each question row's text cell is.
    QVERIFY(!sheet.cells().at({0, 2}).wrapped);
    for (int row = 1; row <= texts.size(); ++row) {
        QVERIFY(sheet.cells().at({row, 2}).wrapped);
        // Only 题目 wraps; the figures beside it stay on one line.
        QVERIFY(!sheet.cells().at({row, 1}).wrapped);
    }
}

void TestAnalysisSheets::sheetsReadOnScreenAndPaper()
{
    CandidateAnswers candidate{u"20260001"_s, u"欧阳明"_s, 34, {}};
    candidate.answers.append(test::answer(u"10001"_s, u"A"_s, true));
    // The 30-character wrong fill-in answer is what the 20-character cap on column 4 (40001) is
    // measured against.
    candidate.answers.append(test::answer(u"40001"_s, QString(30, u'x'), false));
    ScoreDistribution d;
    d.count = 1;
    // A one-candidate distribution; the band count comes from scoreBands and is not asserted here.
    d.bands = scoreBands(34, 34);
    const QList<std::pair<QString, XlsSheet>> sheets{
        {u"试题分析"_s, questionAnalysisSheet({analysis(QuestionType::SingleChoice, u"10001"_s)})},
        {u"答题明细"_s, answerDetailSheets({candidate}).first()},
        {u"分数分布"_s, distributionSheet(d)}};
    for (const auto& [name, sheet] : sheets) {
        QVERIFY2(sheet.printsOnePageWide(), qPrintable(name));
        // No column is left at the default width, and none runs wider than forty.
        for (int column = 0; column < sheet.columnCount(); ++column) {
            QVERIFY2(sheet.columnWidths().contains(column), qPrintable(name));
            QVERIFY2(sheet.columnWidths().at(column) <= 40, qPrintable(name));
        }
    }
    const XlsSheet& analysisSheet = sheets[0].second;
    QCOMPARE(analysisSheet.frozenRows(), 1);
    QCOMPARE(analysisSheet.frozenColumns(), 0);
    // Scrolling along the answers keeps the candidate's number and name in view.
    const XlsSheet& detail = sheets[1].second;
    QCOMPARE(detail.frozenRows(), 1);
    QCOMPARE(detail.frozenColumns(), 2);
    QCOMPARE(detail.columnWidths().at(0), 9.0);
    QCOMPARE(detail.columnWidths().at(1), 7.0);
    QCOMPARE(detail.columnWidths().at(3), 6.0);
    QCOMPARE(detail.columnWidths().at(4), 20.0); // a long fill-in answer is cut off
    // Its headings come below the figures: nothing is frozen.
    const XlsSheet& spread = sheets[2].second;
    QCOMPARE(spread.frozenRows(), 0);
    QCOMPARE(spread.frozenColumns(), 0);
}

void TestAnalysisSheets::questionSheetRow()
{
    QuestionAnalysis q = analysis(QuestionType::MultipleChoice, u"20017"_s);
    q.text = u"下列哪些是质数？"_s;
    q.had = 9;
    q.right = 6;
    q.facility = 6.0 / 9;
    q.discrimination = -1.0 / 3;
    q.commonWrong = u"AB"_s;
    q.commonWrongCount = 2;
    q.hint = u"区分度低"_s;
    // Rows follow the input order: the single-choice question fills row 1, and q fills row 2 below
    // the heading.
    const XlsSheet sheet =
        questionAnalysisSheet({analysis(QuestionType::SingleChoice, u"10001"_s), q});

    expectText(sheet, 2, 0, u"多选题"_s);
    expectText(sheet, 2, 1, u"20017"_s);
    expectText(sheet, 2, 2, u"下列哪些是质数？"_s);
    expectNumber(sheet, 2, 3, 9);
    expectNumber(sheet, 2, 4, 6);
    // Stored as computed; only the format shows two decimals.
    expectNumber(sheet, 2, 5, 6.0 / 9, u"0.00"_s);
    expectNumber(sheet, 2, 6, -1.0 / 3, u"0.00"_s);
    expectText(sheet, 2, 7, u"AB"_s);
    expectNumber(sheet, 2, 8, 2);
    expectText(sheet, 2, 9, u"区分度低"_s);
    QCOMPARE(sheet.rowCount(), 3);
    QCOMPARE(sheet.columnCount(), 10);
}

void TestAnalysisSheets::questionSheetLeavesEmptyTextsOut()
{
    // With no common wrong answer and no hint, those two text cells are absent, while the zero
    // count in column 8 is still written as a number.
    QuestionAnalysis q = analysis(QuestionType::FillIn, u"40003"_s);
    q.had = 4;
    q.facility = 0;
    const XlsSheet sheet = questionAnalysisSheet({q});
    expectNumber(sheet, 1, 5, 0, u"0.00"_s);
    expectNoCell(sheet, 1, 7);
    expectNumber(sheet, 1, 8, 0);
    expectNoCell(sheet, 1, 9);
}

void TestAnalysisSheets::typeNames_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("1") << QuestionType::SingleChoice << u"单选题"_s;
    QTest::newRow("2") << QuestionType::MultipleChoice << u"多选题"_s;
    QTest::newRow("3") << QuestionType::TrueFalse << u"是非题"_s;
    QTest::newRow("4") << QuestionType::FillIn << u"填空题"_s;
}

void TestAnalysisSheets::typeNames()
{
    QFETCH(QuestionType, type);
    QFETCH(QString, name);
    // The type name goes in column 0 of the first question row.
    expectText(questionAnalysisSheet({analysis(type, u"10001"_s)}), 1, 0, name);
}

void TestAnalysisSheets::detailSheet()
{
    // Papers differ: only the second holds 10002 and only the first 40001; each lists
    // its questions in its own order.
    const QList<CandidateAnswers> candidates{
        {u"0012"_s,
         u"张三"_s,
         7,
         {answer(u"40001"_s, u"北京"_s, false), answer(u"10001"_s, u"B"_s, true),
          answer(u"20001"_s, {}, false)}},
        {u"0013"_s,
         u"李四"_s,
         0,
         {answer(u"20001"_s, u"AC"_s, false), answer(u"10002"_s, u"C"_s, true),
          answer(u"10001"_s, u"A"_s, false)}},
        // A paper holding 10001 twice shows its first row, as the analysis counts it.
        {u"0014"_s,
         u"王五"_s,
         3,
         {answer(u"10001"_s, u"D"_s, false), answer(u"10001"_s, u"B"_s, true)}},
    };
    // Question columns are the union of all papers, sorted by subjectid, whatever each paper's own
    // order. A right answer shows √, an empty one -, a wrong one the answer given, and a question
    // missing from a paper leaves no cell.
    const QList<XlsSheet> sheets = answerDetailSheets(candidates);
    QCOMPARE(sheets.size(), 1);
    const XlsSheet& sheet = sheets[0];

    QStringList headers;
    rowTexts(sheet, 0, headers);
    QCOMPARE(headers, (QStringList{u"学号"_s, u"姓名"_s, u"总分"_s, u"10001"_s, u"10002"_s,
                                   u"20001"_s, u"40001"_s}));

    expectText(sheet, 1, 0, u"0012"_s);
    expectText(sheet, 1, 1, u"张三"_s);
    expectNumber(sheet, 1, 2, 7);
    expectText(sheet, 1, 3, u"√"_s);
    expectNoCell(sheet, 1, 4);
    expectText(sheet, 1, 5, u"-"_s);
    expectText(sheet, 1, 6, u"北京"_s);

    expectText(sheet, 2, 0, u"0013"_s);
    expectNumber(sheet, 2, 2, 0);
    expectText(sheet, 2, 3, u"A"_s);
    expectText(sheet, 2, 4, u"√"_s);
    expectText(sheet, 2, 5, u"AC"_s);
    expectNoCell(sheet, 2, 6);

    // 王五's first 10001 row, the wrong D, wins over the later right B.
    expectText(sheet, 3, 3, u"D"_s);
    QCOMPARE(sheet.rowCount(), 4);
}

void TestAnalysisSheets::detailSheetWithoutCandidates()
{
    const QList<XlsSheet> sheets = answerDetailSheets({});
    QCOMPARE(sheets.size(), 1);
    const XlsSheet& sheet = sheets[0];
    QStringList headers;
    rowTexts(sheet, 0, headers);
    // With no candidates, the sheet still has its three fixed headings and nothing more.
    QCOMPARE(headers, (QStringList{u"学号"_s, u"姓名"_s, u"总分"_s}));
    QCOMPARE(sheet.rowCount(), 1);
}

void TestAnalysisSheets::detailSheetKeepsEveryQuestion()
{
    // 254 questions and three leading columns: one more than an Excel 97-2003 sheet
    // holds, so the last question goes on to a second sheet of the same layout.
    QList<AnswerRow> answers;
    // Built in descending order to show that columns are sorted. Only 10254 is right, so it shows
    // √ on the second sheet, while 10253 at column 255 shows A: 3 leading columns plus 253
    // questions fill 256 columns.
    for (int i = 254; i >= 1; --i)
        answers.append(answer(u"1%1"_s.arg(i, 4, 10, QChar(u'0')), u"A"_s, i == 254));
    const QList<XlsSheet> sheets = answerDetailSheets({{u"1"_s, u"王五"_s, 0, answers}});
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[0].columnCount(), 256);
    expectText(sheets[0], 0, 3, u"10001"_s);
    expectText(sheets[0], 0, 255, u"10253"_s);
    expectText(sheets[0], 1, 255, u"A"_s);
    QStringList headers;
    rowTexts(sheets[1], 0, headers);
    QCOMPARE(headers, (QStringList{u"学号"_s, u"姓名"_s, u"总分"_s, u"10254"_s}));
    expectText(sheets[1], 1, 0, u"1"_s);
    expectText(sheets[1], 1, 3, u"√"_s);
}

void TestAnalysisSheets::distributionLayout()
{
    ScoreDistribution d;
    d.count = 3;
    // 200/3 is stored unrounded and shown to two decimals, like the median and deviation; the
    // count and the two extremes carry no format.
    d.mean = 200.0 / 3;
    d.median = 60.5;
    d.deviation = 12.345678;
    d.highest = 87;
    d.lowest = 20;
    // Nine bands of four, the last one narrower: the sheet lists whatever bands it gets.
    d.bands = scoreBands(34, 34);
    // Bands 0 to 7 alternate 0 and 1 and the last gets 2, so each row can be told apart.
    for (int i = 0; i < d.bands.size(); ++i)
        d.bands[i].count = i == 8 ? 2 : i % 2;
    const XlsSheet sheet = distributionSheet(d);

    const QStringList labels{u"人数"_s,   u"平均分"_s, u"中位数"_s,
                             u"标准差"_s, u"最高分"_s, u"最低分"_s};
    const double values[] = {3, 200.0 / 3, 60.5, 12.345678, 87, 20};
    const bool twoDecimals[] = {false, true, true, true, false, false};
    for (int r = 0; r < labels.size(); ++r) {
        expectText(sheet, r, 0, labels[r]);
        expectNumber(sheet, r, 1, values[r], twoDecimals[r] ? u"0.00"_s : QString());
    }
    // Row 6 is left empty between the figures and the band table. The band heading is on row 7 and
    // the nine bands fill rows 8 to 16, which makes 17 rows.
    expectNoCell(sheet, 6, 0);
    expectNoCell(sheet, 6, 1);
    expectText(sheet, 7, 0, u"分数段"_s);
    expectText(sheet, 7, 1, u"人数"_s);
    for (int i = 0; i < d.bands.size(); ++i) {
        expectText(sheet, 8 + i, 0, bandLabel(d.bands[i]));
        expectNumber(sheet, 8 + i, 1, d.bands[i].count);
    }
    expectText(sheet, 8, 0, u"0-4"_s);
    expectText(sheet, 16, 0, u"32-34"_s);
    QCOMPARE(sheet.rowCount(), 17);
    QCOMPARE(sheet.columnCount(), 2);
}

// Only sheet data is built, so no GUI application is created.
QTEST_GUILESS_MAIN(TestAnalysisSheets)
#include "tst_analysissheets.moc"
