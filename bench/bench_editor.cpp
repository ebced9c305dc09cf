#include "bench/SyntheticBank.h"
#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/QuestionEditing.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/DatabaseKey.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

const korv::DatabaseKey& suiteKey()
{
    return korv::DatabaseKey::forPassword(korv::SuiteSettings::defaultDatabasePassword());
}

// The single-choice grid of 9999 questions as the editor builds it on a tab change:
// every question read, the model reset under a shown grid, the widths set.
void BM_buildSingleChoiceGrid(benchmark::State& state)
{
    korv::DeskState desk;
    korv::QuestionBank bank =
        korv::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), desk);
    korv::QuestionGridModel model(bank, desk);
    korv::QuestionGrid grid;
    grid.resize(1366, 600);
    grid.setModel(&model);
    grid.show();
    for (auto _ : state) {
        model.load(0);
        grid.setColumnWidths(korv::columnWidths(0, grid.width()));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_buildSingleChoiceGrid)->Unit(benchmark::kMillisecond);

// Deleting single-choice questions 1 ... 1000: the 8999 after them are renumbered,
// all in one change.
void BM_deleteThousandAndRenumber(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        korv::bench::SyntheticBankCopy copy;
        korv::DeskState desk;
        korv::QuestionBank bank = korv::openQuestionBank(copy.path(), suiteKey(), desk);
        state.ResumeTiming();
        korv::deleteQuestions(bank, desk.bankCount, korv::QuestionType::SingleChoice, 1, 1000);
        state.PauseTiming();
        if (desk.bankCount[0] != 8999)
            state.SkipWithError("the deletion was not counted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_deleteThousandAndRenumber)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
