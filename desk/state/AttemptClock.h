#pragma once

#include "desk/state/ClockCaption.h"

#include <cstdint>

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::desk {

struct DeskState;

// The attempt's time, shared by the clocks of the control window, the question
// window and the answer sheet: each tick shows the time of the previous tick of any
// of them and then records its own.
class AttemptClock
{
public:
    AttemptClock(DeskState& state, const core::Clock& clock);

    bool started() const;
    // The first entry into the questions: the attempt's time starts now.
    void start();
    // A journalled attempt goes on: `usedMs` count as used, the rest of the time
    // since the attempt was cut off does not.
    void resume(std::int64_t usedMs);
    // The time used since the start, in milliseconds; 0 before it.
    std::int64_t usedMs() const;
    // The examination is counted down, set to be handed in at its end, and its time is up.
    bool handInDue() const;
    // The attempt is handed in: the clocks stand where they are, so the confirmation is
    // not shown under a time that runs on.
    void stop();
    bool stopped() const { return m_stopped; }
    // One tick of a window's clock: its caption; the window's own notice is updated.
    QString tick(ClockWindow window, QString& overtimeNotice);

private:
    DeskState& m_state;
    const core::Clock& m_clock;
    bool m_stopped = false;
};

} // namespace korv::desk
