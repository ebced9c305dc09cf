/*
 * Builds one judged answer row per slot of a candidate paper and scores the paper from those rows.
 * answerRows walks the slots in paper order, numbers each from 1, takes its type from that
 * position under the settings and passes each finished row to judgeRow before appending it.
 * scorePaper only hands those rows to scoreRows.
 */
#include "PaperAnswers.h"

#include "core/AnswerRules.h"
#include "core/PaperSettings.h"
#include "core/SlotLocator.h"
#include "desk/state/CandidatePaper.h"
#include "store/QuestionTable.h"

using namespace korv::store;
using namespace korv::core;

namespace korv::desk {

QList<AnswerRow> answerRows(const CandidatePaper& paper, const PaperSettings& settings)
{
    QList<AnswerRow> rows;
    rows.reserve(paper.size());
    for (qsizetype slot = 0; slot < paper.size(); ++slot) {
        // Slot 0 is question 1, so types and row positions are both 1-based.
        const int position = static_cast<int>(slot) + 1;
        const QuestionType type = questionTypeOf(position, settings);
        const QString letters = answerLetters(type, paper.slotAnswer[slot], paper.slotText[slot]);
        // A locator that does not decode leaves the row's subject id empty instead of failing the
        // whole paper.
        const std::optional<SlotLocation> location = decodeSlotLocator(paper.slotLocator[slot]);
        // Outer blanks never decide a match, so judging the kept answer judges what was given.
        AnswerRow row{
            position, type, location ? subjectIdFor(location->type, location->position) : QString(),
            type == QuestionType::FillIn ? letters : letters.trimmed(), paper.slotKey[slot]};
        judgeRow(row, settings);
        rows.append(row);
    }
    return rows;
}

PaperScore scorePaper(const CandidatePaper& paper, const PaperSettings& settings)
{
    return scoreRows(answerRows(paper, settings), settings);
}

} // namespace korv::desk
