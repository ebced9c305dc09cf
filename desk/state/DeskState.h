#pragma once

#include "core/PaperSettings.h"
#include "desk/state/CandidatePaper.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace korv::desk {

// What the exam flow's windows hand to one another: the bank as the desk opened it
// and the candidate's attempt. One instance, owned by the Desk, created empty at
// start-up and never saved. The maintainers' side keeps its own. Once the paper is
// composed or restored, only the Attempt changes its answers, marks and current
// question, so the journal keeps whatever they hold.
struct DeskState
{
    QString candidateNumber;
    QString candidateName;
    std::array<int, 4> bankCount{}; // questions per type, index typeIndex()
    QString timeLimitText;          // "hh:mm:00"
    std::int32_t chosenPaper = 0;
    QString paperName; // the chosen paper as the result row names it
    core::PaperSettings paperSettings;
    QString jgml; // the result folder of the settings row, as stored; may be empty
    CandidatePaper candidatePaper;
    std::int32_t currentQuestion = 0; // 1-based
    bool attemptStarted = false;
    QDateTime attemptStart;
    QDateTime lastTick;
};

} // namespace korv::desk
