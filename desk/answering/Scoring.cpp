/*
 * Scores a paper in three steps. answerRows judges each slot with answerIsRight and gives it the
 * marks of its type. scorePaper counts the right rows per type, and scoreFor turns those counts
 * into points. Types are indexed by typeIndex in the order single, multiple, true/false, fill-in,
 * the same order marksPerType uses.
 */
#include "Scoring.h"

#include "desk/answering/AnswerRules.h"
#include "desk/state/CandidatePaper.h"
#include "desk/state/PaperSettings.h"
#include "desk/state/SlotLocator.h"
#include "store/QuestionTable.h"

namespace korv {

PaperScore scoreFor(const std::array<int, 4>& correct, const PaperSettings& settings)
{
    const std::array<int, 4> marks = settings.marksPerType();
    PaperScore score;
    score.correct = correct;
    for (std::size_t t = 0; t < 4; ++t) {
        // For example, 7 correct single-choice answers at 2 marks each give 14 points.
        score.points[t] = correct[t] * marks[t];
        score.total += score.points[t];
    }
    return score;
}

QList<AnswerRow> answerRows(const CandidatePaper& paper, const PaperSettings& settings)
{
    const std::array<int, 4> marks = settings.marksPerType();
    QList<AnswerRow> rows;
    rows.reserve(paper.size());
    for (qsizetype slot = 0; slot < paper.size(); ++slot) {
        const int position = static_cast<int>(slot) + 1;
        const QuestionType type = questionTypeOf(position, settings);
        const QString letters = answerLetters(type, paper.slotAnswer[slot], paper.slotText[slot]);
        // Judged on the letters before the choice trimming below, so any outer blanks still reach
        // answerIsRight.
        const bool right = answerIsRight(type, letters, paper.slotKey[slot]);
        const std::optional<SlotLocation> location = decodeSlotLocator(paper.slotLocator[slot]);
        rows.append({position, type,
                     location ? subjectIdFor(location->type, location->position) : QString(),
                     type == QuestionType::FillIn ? letters : letters.trimmed(),
                     paper.slotKey[slot], right,
                     right ? marks[static_cast<std::size_t>(typeIndex(type))] : 0});
    }
    return rows;
}

PaperScore scorePaper(const CandidatePaper& paper, const PaperSettings& settings)
{
    // Zero-initialised, so a type with no right answers scores 0.
    std::array<int, 4> correct{};
    for (const AnswerRow& row : answerRows(paper, settings)) {
        if (row.right)
            ++correct[static_cast<std::size_t>(typeIndex(row.type))];
    }
    return scoreFor(correct, settings);
}

} // namespace korv
