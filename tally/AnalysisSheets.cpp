/*
 * Builds the summary workbook's sheets in an XlsSheet: the question analysis, the answer details
 * split across as many sheets as the question columns need, and the score distribution. Each sheet
 * writes row 0 or its figures cell by cell, then goes through layOutForReading for widths, frozen
 * panes and one-page-wide printing. answerDetailSheets gathers and sorts the subjectids once, and
 * answerDetailSheet fills one slice of them.
 */
#include "AnalysisSheets.h"

#include "sheet/XlsSheet.h"
#include "store/ResultTable.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace korv::store;
using namespace korv::sheet;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// A display format only: the cell keeps the exact number, so 0.8333 shows as 0.83 but sums and
// sorts in the spreadsheet use 0.8333.
const QString kTwoDecimals = u"0.00"_s;
// Wide enough for a question's text to read as a sentence; longer ones wrap.
constexpr double kWidestText = 40;
// An answer column need not show the whole of a long fill-in answer.
constexpr double kWidestAnswer = 20;
// The lower bound every column gets from layOutForReading, whatever its widest limit.
constexpr double kNarrowestColumn = 6;

// Headings go into row 0 from column 0 onward, one per entry.
void setHeaders(XlsSheet& sheet, const QStringList& headers)
{
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(0, c, headers[c]);
}

void setTwoDecimals(XlsSheet& sheet, int row, int column, double value)
{
    sheet.setNumber(row, column, value);
    sheet.setNumberFormat(row, column, kTwoDecimals);
}

// Columns 0 to 2 hold 学号, 姓名 and 总分, so question i of a slice lands in column 3 + i; 253 questions
// reach column 255, the last of 256.
constexpr int kFirstQuestionColumn = 3;

XlsSheet answerDetailSheet(const QList<CandidateAnswers>& candidates, const QStringList& subjectids)
{
    XlsSheet sheet;
    setHeaders(sheet, {u"学号"_s, u"姓名"_s, u"总分"_s});
    // Maps each subjectid of this slice to its column, so answers to questions on other sheets are
    // found missing and skipped.
    QHash<QString, int> columnOf;
    columnOf.reserve(subjectids.size());
    for (int i = 0; i < subjectids.size(); ++i) {
        columnOf.insert(subjectids[i], kFirstQuestionColumn + i);
        sheet.setText(0, kFirstQuestionColumn + i, subjectids[i]);
    }

    int row = 1;
    for (const CandidateAnswers& candidate : candidates) {
        sheet.setText(row, 0, candidate.number);
        sheet.setText(row, 1, candidate.name);
        sheet.setNumber(row, 2, candidate.total);
        // Backwards, so that of a subjectid held twice the first row is the one left,
        // as in the question analysis.
        for (auto answer = candidate.answers.crbegin(); answer != candidate.answers.crend();
             ++answer) {
            const auto column = columnOf.constFind(answer->subjectid);
            if (column == columnOf.cend())
                continue;
            // A right answer shows √ whatever was typed; only a wrong or unmarked answer shows its
            // text, and an empty one shows "-".
            if (answer->right)
                sheet.setText(row, *column, u"√"_s);
            else if (answer->answer.isEmpty())
                sheet.setText(row, *column, u"-"_s);
            else
                sheet.setText(row, *column, answer->answer);
        }
        ++row;
    }
    // Freezes row 0 and columns 0 and 1 (kFirstQuestionColumn - 1 = 2), so 学号 and 姓名 stay in view
    // while 总分 scrolls with the answers.
    layOutForReading(sheet, kWidestAnswer, 1, kFirstQuestionColumn - 1);
    return sheet;
}

} // namespace

// Widths are fitted after every cell is set, so they measure the final contents.
void layOutForReading(XlsSheet& sheet, double widest, int frozenRows, int frozenColumns)
{
    sheet.fitColumnWidths(kNarrowestColumn, widest);
    sheet.freeze(frozenRows, frozenColumns);
    sheet.printOnePageWide();
}

XlsSheet questionAnalysisSheet(const QList<QuestionAnalysis>& questions)
{
    XlsSheet sheet;
    setHeaders(sheet, {u"题型"_s, u"题号"_s, u"题目"_s, u"作答人数"_s, u"答对人数"_s, u"正确率"_s,
                       u"区分度"_s, u"常见错误答案"_s, u"错误次数"_s, u"提示"_s});
    int row = 1;
    for (const QuestionAnalysis& q : questions) {
        sheet.setText(row, 0, resultTypeName(q.type));
        sheet.setText(row, 1, q.subjectid);
        sheet.setText(row, 2, q.text);
        sheet.setWrapped(row, 2);
        sheet.setNumber(row, 3, q.had);
        sheet.setNumber(row, 4, q.right);
        setTwoDecimals(sheet, row, 5, q.facility);
        setTwoDecimals(sheet, row, 6, q.discrimination);
        // Skipped rather than written empty, so the cell does not exist at all.
        if (!q.commonWrong.isEmpty())
            sheet.setText(row, 7, q.commonWrong);
        // Written even when zero, unlike the wrong answer beside it.
        sheet.setNumber(row, 8, q.commonWrongCount);
        if (!q.hint.isEmpty())
            sheet.setText(row, 9, q.hint);
        ++row;
    }
    // Only the heading row is frozen; no column is, so 题目 scrolls with the rest.
    layOutForReading(sheet, kWidestText, 1, 0);
    return sheet;
}

QList<XlsSheet> answerDetailSheets(const QList<CandidateAnswers>& candidates)
{
    // The union over all candidates, so a question only some papers held still gets a column, and
    // a subjectid repeated within or across papers counts once.
    QSet<QString> seen;
    for (const CandidateAnswers& candidate : candidates) {
        for (const AnswerRow& answer : candidate.answers)
            seen.insert(answer.subjectid);
    }
    QStringList subjectids(seen.cbegin(), seen.cend());
    // Five digits each: as text they sort as the question analysis lists them.
    std::sort(subjectids.begin(), subjectids.end());
    QList<XlsSheet> sheets;
    // The first == 0 test yields one sheet of headings alone when no subjectids exist; with 300
    // subjectids first takes 0 and 253, giving sheets of 253 and 47 questions.
    for (qsizetype first = 0; first == 0 || first < subjectids.size();
         first += kQuestionsPerDetailSheet)
        sheets.append(
            answerDetailSheet(candidates, subjectids.mid(first, kQuestionsPerDetailSheet)));
    return sheets;
}

XlsSheet distributionSheet(const ScoreDistribution& distribution)
{
    XlsSheet sheet;
    // Counts and extremes are written plain, while the derived mean, median and deviation get two
    // decimals.
    const struct
    {
        QString label;
        double value;
        bool twoDecimals;
    } figures[] = {
        {u"人数"_s, double(distribution.count), false},
        {u"平均分"_s, distribution.mean, true},
        {u"中位数"_s, distribution.median, true},
        {u"标准差"_s, distribution.deviation, true},
        {u"最高分"_s, double(distribution.highest), false},
        {u"最低分"_s, double(distribution.lowest), false},
    };
    int row = 0;
    for (const auto& figure : figures) {
        sheet.setText(row, 0, figure.label);
        if (figure.twoDecimals)
            setTwoDecimals(sheet, row, 1, figure.value);
        else
            sheet.setNumber(row, 1, figure.value);
        ++row;
    }
    // The six figures fill rows 0 to 5, this leaves row 6 empty, the band headings take row 7 and
    // the bands start at row 8.
    ++row;
    sheet.setText(row, 0, u"分数段"_s);
    sheet.setText(row, 1, u"人数"_s);
    ++row;
    for (const ScoreBand& band : distribution.bands) {
        sheet.setText(row, 0, bandLabel(band));
        sheet.setNumber(row, 1, band.count);
        ++row;
    }
    // The figures come first, so no row of headings heads the sheet to keep in view.
    layOutForReading(sheet, kWidestText, 0, 0);
    return sheet;
}

} // namespace korv::tally
