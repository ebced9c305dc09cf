#pragma once

#include "core/Scoring.h"

namespace korv {

struct CandidatePaper;

// Every slot judged against its key, in paper order: the answer as the result file
// keeps it (blanks around choice letters dropped, fill-in text as typed), right or
// wrong, and the marks it earns.
QList<AnswerRow> answerRows(const CandidatePaper& paper, const PaperSettings& settings);

// The paper's score: its answer rows scored.
PaperScore scorePaper(const CandidatePaper& paper, const PaperSettings& settings);

} // namespace korv
