#pragma once

#include "tally/ScoreAnalysis.h"

#include <QList>

namespace korv::sheet {
class XlsSheet;
} // namespace korv::sheet

namespace korv::tally {

// What every sheet of the summary shares: columns as wide as what they hold, from 6 up to
// `widest` characters; the first `frozenRows` rows and `frozenColumns` columns kept in
// view; printed on A4 across, one page wide.
void layOutForReading(sheet::XlsSheet& sheet, double widest, int frozenRows, int frozenColumns);

// One question a row: 题型, 题号, 题目, 作答人数, 答对人数, 正确率, 区分度, 常见错误答案,
// 错误次数, 提示. 题号 is text so a subjectid keeps its leading digit as typed; 正确率 and
// 区分度 hold the exact value and show two decimals. An empty wrong answer or hint is no
// cell at all. 题目 wraps in a column of up to 40 characters.
sheet::XlsSheet questionAnalysisSheet(const QList<QuestionAnalysis>& questions);

// The question columns a detail sheet holds beside 学号, 姓名 and 总分, filling the
// 256 columns of an Excel 97-2003 sheet.
inline constexpr int kQuestionsPerDetailSheet = 253;

// One candidate a row in the given order: 学号, 姓名, 总分, then a column for every
// subjectid any paper held, in subjectid order. A cell holds "√" for a right answer,
// "-" for none, else what the candidate gave; a question the candidate's paper did not
// hold has no cell. 学号 and 姓名 stay in view beside the question columns. More questions than a
// sheet has columns for continue on further sheets of the same layout; there is always at least
// one.
QList<sheet::XlsSheet> answerDetailSheets(const QList<CandidateAnswers>& candidates);

// 人数, 平均分, 中位数, 标准差, 最高分, 最低分 one a row (label in column A, value in
// column B), an empty row, then 分数段 | 人数 and the ten bands.
sheet::XlsSheet distributionSheet(const ScoreDistribution& distribution);

} // namespace korv::tally
