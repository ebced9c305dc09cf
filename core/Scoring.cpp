/*
 * Scores answer rows per question type. judgeRow marks a row right or not with answerIsRight and
 * gives it its type's marks. scoreRows counts right rows per type, and scoreFor multiplies those
 * counts by the marks and sums them.
 */
#include "Scoring.h"

#include "core/AnswerRules.h"
#include "core/PaperSettings.h"

using namespace korv::store;

namespace korv::core {

PaperScore scoreFor(const std::array<int, 4>& correct, const PaperSettings& settings)
{
    const std::array<int, 4> marks = settings.marksPerType();
    PaperScore score;
    score.correct = correct;
    for (std::size_t t = 0; t < 4; ++t) {
        score.points[t] = correct[t] * marks[t];
        score.total += score.points[t];
    }
    return score;
}

void judgeRow(AnswerRow& row, const PaperSettings& settings)
{
    row.right = answerIsRight(row.type, row.answer, row.key);
    row.marks =
        row.right ? settings.marksPerType()[static_cast<std::size_t>(typeIndex(row.type))] : 0;
}

PaperScore scoreRows(const QList<AnswerRow>& rows, const PaperSettings& settings)
{
    std::array<int, 4> correct{};
    // Taken by value: judging a copy leaves the caller's rows unchanged.
    for (AnswerRow row : rows) {
        judgeRow(row, settings);
        if (row.right)
            ++correct[static_cast<std::size_t>(typeIndex(row.type))];
    }
    return scoreFor(correct, settings);
}

} // namespace korv::core
