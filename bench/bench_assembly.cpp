#include "bench/SyntheticBank.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/DatabaseKey.h"
#include "store/SettingsRecord.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>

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

// A paper of the synthetic bank's 40 + 30 + 15 + 15 questions, composed as the exam
// control window does when it loads: settings re-read, the rule chosen, the paper filled
// and, with `shuffled`, its questions and options shuffled (KeyDisp, stored off with them,
// plays no part in composing).
void composeBenchmark(benchmark::State& state, bool random, bool shuffled = false)
{
    korv::bench::SyntheticBankCopy copy;
    korv::desk::DeskState desk;
    korv::desk::QuestionBank bank = korv::desk::openQuestionBank(copy.path(), suiteKey(), desk);
    desk.chosenPaper = random ? desk.paperSettings.ZNo + 1 : 7;
    const korv::core::PaperSettings& settings = desk.paperSettings;
    if (shuffled && !korv::store::writePaperCounts(bank.database(), settings.SCNo, settings.SMNo,
                                                   settings.SJNo, {false, true, true})) {
        state.SkipWithError("no settings row");
        return;
    }
    for (auto _ : state) {
        if (const auto refusal = korv::desk::composePaper(bank, desk)) {
            state.SkipWithError(refusal->toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(desk.candidatePaper);
    }
    state.counters["questions"] = static_cast<double>(desk.candidatePaper.size());
}

void BM_randomPaper100(benchmark::State& state)
{
    composeBenchmark(state, true);
}
BENCHMARK(BM_randomPaper100)->Unit(benchmark::kMillisecond);

// The first random paper in a bank written without the index on Choosen also
// builds that index; every later one finds it.
void BM_randomPaper100_firstInBank(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        korv::bench::SyntheticBankCopy copy;
        korv::desk::DeskState desk;
        korv::desk::QuestionBank bank = korv::desk::openQuestionBank(copy.path(), suiteKey(), desk);
        desk.chosenPaper = desk.paperSettings.ZNo + 1;
        state.ResumeTiming();
        if (const auto refusal = korv::desk::composePaper(bank, desk)) {
            state.SkipWithError(refusal->toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(desk.candidatePaper);
    }
}
BENCHMARK(BM_randomPaper100_firstInBank)->Unit(benchmark::kMillisecond);

void BM_fixedPaper100(benchmark::State& state)
{
    composeBenchmark(state, false);
}
BENCHMARK(BM_fixedPaper100)->Unit(benchmark::kMillisecond);

void BM_randomPaper100_shuffled(benchmark::State& state)
{
    composeBenchmark(state, true, true);
}
BENCHMARK(BM_randomPaper100_shuffled)->Unit(benchmark::kMillisecond);

void BM_fixedPaper100_shuffled(benchmark::State& state)
{
    composeBenchmark(state, false, true);
}
BENCHMARK(BM_fixedPaper100_shuffled)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
