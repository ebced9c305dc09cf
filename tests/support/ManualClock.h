#pragma once

#include "core/Clock.h"

namespace korv {

// A clock the test moves by hand, so one-second timers run without waiting.
class ManualClock final : public core::Clock
{
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}

    QDateTime now() const override { return m_now; }
    void set(QDateTime time) { m_now = std::move(time); }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace korv
