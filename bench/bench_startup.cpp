#include "bench/SyntheticBank.h"
#include "bench/WindowProbeRun.h"
#include "desk/state/DeskState.h"
#include "desk/state/ExtractPicture.h"
#include "desk/state/QuestionBank.h"
#include "store/BankOpening.h"
#include "store/DatabaseKey.h"
#include "store/ReaderProgram.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unistd.h>

using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

namespace {

const korv::store::DatabaseKey& suiteKey()
{
    return korv::store::DatabaseKey::forPassword(
        korv::store::SuiteSettings::defaultDatabasePassword());
}

// How long `work` took in a child process forked for it, on the wall clock and in
// processor time; nothing when it failed.
struct ChildTiming
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

std::optional<ChildTiming> timeInChild(const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        try {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            work();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const ChildTiming timing{took.count(),
                                     double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
            _exit(write(channel[1], &timing, sizeof timing) == sizeof timing ? 0 : 1);
        } catch (...) {
            _exit(1);
        }
    }
    close(channel[1]);
    ChildTiming timing;
    const bool reported = child > 0 && read(channel[0], &timing, sizeof timing) == sizeof timing;
    close(channel[0]);
    int status = 1;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return timing;
}

// A start as a candidate sees it: from starting the process to its first window
// painted, run by the desk's own program body in a new process each time, beside a
// bare Qt window started the same way. The two take turns, so that whatever else
// the machine does weighs on both. The time shown is the desk's; the counters give
// the bare window's, what the desk adds to it, and the processor time of each, which
// other programs on the machine do not lengthen.
void BM_deskFirstWindow(benchmark::State& state)
{
    const korv::bench::ProbeFolder folder;
    korv::bench::ProbeSpan bare;
    korv::bench::ProbeSpan desk;
    for (auto _ : state) {
        try {
            const korv::bench::ProbeReport bareRun = folder.run({u"bare"_s});
            const korv::bench::ProbeReport deskRun = folder.run({u"desk"_s});
            // A message box would be a failed start, quick for the wrong reason.
            if (deskRun.shown.first().className == u"QMessageBox"_s) {
                state.SkipWithError("the desk showed a message box instead of its first window");
                break;
            }
            const korv::bench::ProbeSpan bareSpan = bareRun.fromLaunchToFirstWindow();
            const korv::bench::ProbeSpan deskSpan = deskRun.fromLaunchToFirstWindow();
            bare.wallMs += bareSpan.wallMs;
            bare.cpuMs += bareSpan.cpuMs;
            desk.wallMs += deskSpan.wallMs;
            desk.cpuMs += deskSpan.cpuMs;
            state.SetIterationTime(deskSpan.wallMs / 1000);
        } catch (const std::runtime_error& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    const auto perRun = [](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["bare_ms"] = perRun(bare.wallMs);
    state.counters["desk_minus_bare_ms"] = perRun(desk.wallMs - bare.wallMs);
    state.counters["bare_cpu_ms"] = perRun(bare.cpuMs);
    state.counters["desk_cpu_ms"] = perRun(desk.cpuMs);
}
BENCHMARK(BM_deskFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Desk start-up on the 4 × 9999 bank: open, count each type and the users, read
// the settings. The key is derived once per process, measured on its own below.
void BM_openQuestionBank(benchmark::State& state)
{
    const QString path = korv::bench::syntheticBankPath();
    suiteKey();
    for (auto _ : state) {
        korv::desk::DeskState desk;
        korv::desk::QuestionBank bank = korv::desk::openQuestionBank(path, suiteKey(), desk);
        benchmark::DoNotOptimize(desk.bankCount);
    }
}
BENCHMARK(BM_openQuestionBank)->Unit(benchmark::kMillisecond);

// A derived key is kept for the rest of the process, so each round derives in a
// child process of its own, on an empty cache, with the derivation's memory touched
// for the first time as at a start. The password is one nothing else here derives:
// a child inherits the keys its parent already holds. The counter is the processor
// time, which other programs on the machine do not lengthen.
void BM_deriveDatabaseKey(benchmark::State& state)
{
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::optional<ChildTiming> timing = timeInChild([] {
            korv::store::DatabaseKey::forPassword(u"derived only by BM_deriveDatabaseKey"_s);
        });
        if (!timing) {
            state.SkipWithError("the child process deriving the key failed");
            break;
        }
        cpuSeconds += timing->cpuSeconds;
        state.SetIterationTime(timing->wallSeconds);
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_deriveDatabaseKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_extractPicture(benchmark::State& state)
{
    korv::desk::DeskState desk;
    korv::desk::QuestionBank bank =
        korv::desk::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), desk);
    for (auto _ : state)
        benchmark::DoNotOptimize(korv::desk::extractPicture(bank, 5));
}
BENCHMARK(BM_extractPicture)->Unit(benchmark::kMillisecond);

// What every start pays to notice later that it died opening the bank: one marker
// set and cleared.
void BM_bankOpeningMarker(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString marker = korv::store::BankOpening::markerPath(folder.path(), u"korvane"_s,
                                                                korv::bench::syntheticBankPath());
    for (auto _ : state)
        korv::store::BankOpening opening(marker);
}
BENCHMARK(BM_bankOpeningMarker)->Unit(benchmark::kMicrosecond);

// The start after one that died: the whole 4 × 9999 bank read in the reader process.
void BM_checkBankInReader(benchmark::State& state)
{
    const QString path = korv::bench::syntheticBankPath();
    for (auto _ : state) {
        const korv::store::BankCheck check =
            korv::store::checkBankInReader(path, suiteKey(), korv::store::readerProgramPath());
        if (check != korv::store::BankCheck::Readable)
            state.SkipWithError("the reader did not read the bank");
    }
}
BENCHMARK(BM_checkBankInReader)->Unit(benchmark::kMillisecond);

} // namespace
