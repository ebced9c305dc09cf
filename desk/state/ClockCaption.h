#pragma once

#include "core/SpanText.h"

#include <QDateTime>
#include <QString>

namespace korv::desk {

// The three windows that show the attempt's clock in their caption.
enum class ClockWindow
{
    Control,    // Frm_Exam
    Question,   // Frm_Basic
    AnswerSheet // Frm_Answer
};

struct ClockInputs
{
    QString candidateNumber; // empty in practice mode
    QString candidateName;
    int minutes = 0;       // JSsj, shown as allotted
    QString timeLimitText; // from timeLimitText(minutes); the limit compared against
    bool countUp = false;  // ZFjs
    bool examMode = false; // LxKs
    QDateTime attemptStart;
    QDateTime lastTick; // the previous tick of any clock: the clock shows that moment
};

// One tick of a window's clock: returns the caption and updates overtimeNotice, the
// window's own notice, which the caller keeps for as long as the window is loaded (its
// earlier value shows through on ticks that leave it alone).
QString clockCaption(ClockWindow window, const ClockInputs& inputs, QString& overtimeNotice);

} // namespace korv::desk
