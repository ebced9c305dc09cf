#pragma once

#include "store/AnswerTable.h"
#include "store/QuestionType.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korv::tally {

// A candidate whose result file holds an answer table, as the analysis sees it.
struct CandidateAnswers
{
    QString number; // 学号
    QString name;   // 姓名
    int total = 0;  // 总分
    QList<store::AnswerRow> answers;
};

// One row of the question analysis.
struct QuestionAnalysis
{
    store::QuestionType type = store::QuestionType::SingleChoice;
    QString subjectid;
    QString text;        // from the bank, on one line; empty when the bank lacks it
    int had = 0;         // candidates whose paper held it, unanswered included
    int right = 0;       // of those, how many answered it right
    double facility = 0; // right / had
    double discrimination = 0;
    QString commonWrong; // the wrong answer given most often; empty when none
    int commonWrongCount = 0;
    QString hint; // "偏难", "区分度低", both joined by "，", or empty

    bool operator==(const QuestionAnalysis&) const = default;
};

// Every question that appears in `candidates`, by subjectid. `candidates` are in the
// summary's order, which breaks ties of 总分 at the border of the top and bottom
// groups: the earlier candidate is taken into either group first. `texts` maps a
// subjectid to its question text. A subjectid that one paper holds twice counts that
// candidate once, by the first of its rows.
QList<QuestionAnalysis> analyseQuestions(const QList<CandidateAnswers>& candidates,
                                         const QHash<QString, QString>& texts);

// The size of the top and the bottom group among n candidates: ⌈0.27 n⌉, at least one.
int extremeGroupSize(int candidates);

struct ScoreBand
{
    double from = 0; // from ≤ 总分 < to; the last band also holds `to`
    double to = 0;
    int count = 0;

    bool operator==(const ScoreBand&) const = default;
};

// The figures and bands of the totals of every collected candidate.
struct ScoreDistribution
{
    int count = 0;
    double mean = 0;
    double median = 0;
    double deviation = 0; // population standard deviation
    int highest = 0;
    int lowest = 0;
    QList<ScoreBand> bands; // as scoreBands() lays them out

    bool operator==(const ScoreDistribution&) const = default;
};

// The bands of the scale from 0 to the paper's full marks, each a whole number of marks
// wide so a teacher reads "20-30" rather than "20.4-30.6": ten of ⌈top / 10⌉ marks when
// the scale reaches 10 (fewer when ten would pass the top), one a mark below that; the
// last band stops at the top. When the full marks are unknown, or some total is above
// them (the bank's settings changed since), the scale runs to the highest total rounded
// up to a multiple of ten instead, never below 10.
QList<ScoreBand> scoreBands(std::optional<int> fullMarks, int highest);

// A band holds t when from ≤ t < to, the last one also its top. Totals are as collected,
// 0 to 32767: a negative one would fall in no band.
ScoreDistribution distributionOf(const QList<int>& totals, std::optional<int> fullMarks = {});

// "a-b" for a band, each bound with at most two decimals and no trailing zeros.
QString bandLabel(const ScoreBand& band);

} // namespace korv::tally
