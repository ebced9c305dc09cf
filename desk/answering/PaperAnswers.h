#pragma once

#include "core/Scoring.h"

namespace korv::desk {

struct CandidatePaper;

// Every slot judged against its key, in paper order: the answer as the result file
// keeps it (blanks around choice letters dropped, fill-in text as typed), right or
// wrong, and the marks it earns.
QList<store::AnswerRow> answerRows(const CandidatePaper& paper,
                                   const core::PaperSettings& settings);

// The paper's score: its answer rows scored.
core::PaperScore scorePaper(const CandidatePaper& paper, const core::PaperSettings& settings);

} // namespace korv::desk
