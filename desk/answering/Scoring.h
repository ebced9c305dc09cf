#pragma once

#include "store/AnswerTable.h"

#include <QList>

#include <array>

namespace korv {

struct CandidatePaper;
struct PaperSettings;

// The score of a paper: correct answers and points per type (single, multiple,
// true/false, fill-in) and their sum.
struct PaperScore
{
    std::array<int, 4> correct{};
    std::array<int, 4> points{};
    int total = 0;
};

// Points for the given correct counts at the settings' marks per question.
PaperScore scoreFor(const std::array<int, 4>& correct, const PaperSettings& settings);

// Every slot judged against its key, in paper order: the answer as the result file
// keeps it (blanks around choice letters dropped, fill-in text as typed), right or
// wrong, and the marks it earns.
QList<AnswerRow> answerRows(const CandidatePaper& paper, const PaperSettings& settings);

// Scores every slot against its key: counts the answers that match.
PaperScore scorePaper(const CandidatePaper& paper, const PaperSettings& settings);

} // namespace korv
