#pragma once

#include "bench/SyntheticBank.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korv::bench {

// A moment in the probe: the steady clock, which the benchmark and the probe share,
// and the processor time the probe had used by then.
struct ProbeMoment
{
    long long steadyNs = 0;
    long long cpuNs = 0;
};

// A window the probe saw painted for the first time.
struct ShownWindow
{
    ProbeMoment at;
    QString className;
    QString objectName;
};

// A stretch of the probe's life on the wall clock and in processor time.
struct ProbeSpan
{
    double wallMs = 0;
    double cpuMs = 0;
};

// What one run of the window probe (bench/WindowProbe.cpp) reported.
struct ProbeReport
{
    long long launchedNs = 0; // steady clock, just before the process was started
    QList<ShownWindow> shown;
    std::optional<ProbeMoment> clicked;
    std::optional<long long> peakRssKib;

    ProbeSpan fromLaunchToFirstWindow() const;
    // From the press of 登录 to the window shown last; nothing without a press.
    std::optional<ProbeSpan> fromClickToLastWindow() const;
};

// A folder holding a copy of the window probe and of the synthetic bank as
// korvane.mdb, with no korv.ini: the desk started there finds what an install with
// the default settings gives it.
class ProbeFolder
{
public:
    ProbeFolder();

    // Starts the probe with `arguments` in a new process with a temporary, cache and
    // runtime folder of its own, so the desk's lock and bank-opening marker never
    // meet another run's, not even those of a run that was killed. Throws
    // std::runtime_error when the probe does not finish cleanly.
    ProbeReport run(const QStringList& arguments) const;

private:
    SyntheticBankCopy m_bank;
    QString m_program;
};

} // namespace korv::bench
