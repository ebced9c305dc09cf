#pragma once

#include "store/AnswerTable.h"

#include <QList>

#include <array>

namespace korv::core {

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

// Judges the row's answer against its key: whether it is right and the marks it earns
// at the settings' marks per question. Only type, answer and key are read.
void judgeRow(store::AnswerRow& row, const PaperSettings& settings);

// The score of the answers against their keys. Each row is judged anew, so rows read
// back from a result file are scored by today's rules, whatever they say they earned.
PaperScore scoreRows(const QList<store::AnswerRow>& rows, const PaperSettings& settings);

} // namespace korv::core
