#include "Scoring.h"

#include "desk/answering/AnswerRules.h"
#include "desk/state/CandidatePaper.h"
#include "desk/state/PaperSettings.h"

namespace korv {

PaperScore scoreFor(const std::array<int, 4>& correct, const PaperSettings& settings)
{
    const std::array<int, 4> marks{settings.SCfs, settings.SMfs, settings.SJfs, settings.STfs};
    PaperScore score;
    score.correct = correct;
    for (std::size_t t = 0; t < 4; ++t) {
        score.points[t] = correct[t] * marks[t];
        score.total += score.points[t];
    }
    return score;
}

PaperScore scorePaper(const CandidatePaper& paper, const PaperSettings& settings)
{
    std::array<int, 4> correct{};
    for (qsizetype slot = 0; slot < paper.size(); ++slot) {
        const QuestionType type = questionTypeOf(static_cast<int>(slot) + 1, settings);
        const QString letters = answerLetters(type, paper.slotAnswer[slot], paper.slotText[slot]);
        if (answerMatches(letters, paper.slotKey[slot]))
            ++correct[static_cast<std::size_t>(typeIndex(type))];
    }
    return scoreFor(correct, settings);
}

} // namespace korv
