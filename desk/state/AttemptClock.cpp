/*
 * Keeps the attempt's start and last-tick times in the shared DeskState, read from an injected
 * clock, so every window's clock reads and writes the same state. Start or resume must run first;
 * tick then updates lastTick after each caption.
 */
#include "AttemptClock.h"

#include "core/Clock.h"
#include "core/OverTime.h"
#include "desk/state/DeskState.h"

using namespace korv::core;

namespace korv::desk {

AttemptClock::AttemptClock(DeskState& state, const Clock& clock) : m_state(state), m_clock(clock) {}

bool AttemptClock::started() const
{
    return m_state.attemptStarted;
}

void AttemptClock::start()
{
    m_state.attemptStart = m_state.lastTick = m_clock.now();
    m_state.attemptStarted = true;
}

void AttemptClock::resume(std::int64_t usedMs)
{
    m_state.lastTick = m_clock.now();
    // For usedMs 90000 the start is set 90 s before now, so usedMs() reads 90000 at once.
    m_state.attemptStart = m_state.lastTick.addMSecs(-usedMs);
    m_state.attemptStarted = true;
}

std::int64_t AttemptClock::usedMs() const
{
    return m_state.attemptStarted ? m_state.attemptStart.msecsTo(m_clock.now()) : 0;
}

bool AttemptClock::handInDue() const
{
    const PaperSettings& settings = m_state.paperSettings;
    // Counted up, the time has no end to hand in at. Due once the clock shows the time
    // over, and not while a clock set back reads before the start.
    const std::int64_t used = usedMs();
    return settings.isExamination() && settings.handsInAtEnd() && !settings.countsUp() &&
           m_state.attemptStarted && used >= 0 &&
           isOverTime(used / 1000, std::int64_t{settings.JSsj} * 60, false);
}

void AttemptClock::stop()
{
    m_stopped = true;
}

QString AttemptClock::tick(ClockWindow window, QString& overtimeNotice)
{
    const PaperSettings& settings = m_state.paperSettings;
    const ClockInputs inputs{m_state.candidateNumber, m_state.candidateName,
                             settings.JSsj,           m_state.timeLimitText,
                             settings.countsUp(),     settings.isExamination(),
                             m_state.attemptStart,    m_state.lastTick};
    // The caption is built from the previous lastTick, before this tick records its own.
    const QString caption = clockCaption(window, inputs, overtimeNotice);
    m_state.lastTick = m_clock.now();
    return caption;
}

} // namespace korv::desk
