#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace korv {

struct CandidatePaper;
struct PaperSettings;

// The column header above the sheet's list: one block per column of 25 rows in use,
// with the answer column only in practice mode.
QString sheetHeader(int total, bool examMode);

struct AnswerSheetContent
{
    QStringList rows;             // row i is slot i
    std::array<int, 4> correct{}; // matches per type, index typeIndex()
    QString summary;              // practice mode only
};

// Builds the sheet from the answers alone and writes every slot's answer letters into
// paper.slotLetters. The shown keys are the paper's keys in practice mode and empty in
// exam mode, where the counts therefore mean nothing.
AnswerSheetContent buildAnswerSheet(CandidatePaper& paper, const PaperSettings& settings);

} // namespace korv
