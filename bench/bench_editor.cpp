#include "bench/SyntheticBank.h"
#include "bench/WindowProbeRun.h"
#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/maintenance/MaintenanceState.h"
#include "desk/maintenance/PaperPrint.h"
#include "desk/maintenance/QuestionEditing.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/DatabaseKey.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>
#include <stdexcept>

using namespace korv::store;
using namespace korv::core;
using namespace korv::transfer;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

namespace {

const korv::store::DatabaseKey& suiteKey()
{
    return korv::store::DatabaseKey::forPassword(
        korv::store::SuiteSettings::defaultDatabasePassword());
}

// The single-choice grid of 9999 questions as the editor builds it on a tab change:
// their subjectids read, the model reset under a shown grid, the widths set, and the
// rows in sight read and painted.
void BM_buildSingleChoiceGrid(benchmark::State& state)
{
    korv::desk::DeskState desk;
    korv::desk::QuestionBank bank =
        korv::desk::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), desk);
    const korv::desk::SignedInMaintainer nobody;
    korv::desk::QuestionGridModel model(bank, nobody);
    korv::desk::QuestionGrid grid;
    grid.resize(1366, 600);
    grid.setModel(&model);
    grid.show();
    for (auto _ : state) {
        model.load(0);
        grid.setColumnWidths(korv::desk::columnWidths(0, grid.width()));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_buildSingleChoiceGrid)->Unit(benchmark::kMillisecond);

// What a maintainer waits for after pressing 登录 on the 4 × 9999 bank: the sign-in,
// the editor built with its single-choice tab of 9999 rows, shown and painted. The
// real desk does it, each time in a new process, because only the first opening in a
// process pays for touching its memory the first time. The counter is the processor
// time, which other programs on the machine do not lengthen.
void BM_openEditorFirstTime(benchmark::State& state)
{
    const korv::bench::ProbeFolder folder;
    double cpuMs = 0;
    for (auto _ : state) {
        try {
            const korv::bench::ProbeReport report = folder.run({u"editor"_s});
            const std::optional<korv::bench::ProbeSpan> opening = report.fromClickToLastWindow();
            if (!opening || report.shown.last().className != u"korv::desk::Frm_Edit"_s) {
                state.SkipWithError("the desk did not open the editor from its sign-in");
                break;
            }
            cpuMs += opening->cpuMs;
            state.SetIterationTime(opening->wallMs / 1000);
        } catch (const std::runtime_error& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_openEditorFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The same opening again and again in one process, built as the desk builds it,
// shown and painted, then let go untimed: with its memory touched before, so what it
// falls short of BM_openEditorFirstTime is roughly what a first opening pays for that.
void BM_openEditorAgain(benchmark::State& state)
{
    korv::desk::DeskState desk;
    korv::desk::QuestionBank bank =
        korv::desk::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), desk);
    // Signed in as the desk signs in the bank's first maintainer, whose password is empty.
    const auto maintainer = korv::desk::signInMaintainer(bank.database(), 0, QString());
    if (!maintainer) {
        state.SkipWithError("the synthetic bank's first maintainer did not sign in");
        return;
    }
    korv::desk::MaintenanceState session{*maintainer, desk.bankCount};
    for (auto _ : state) {
        auto editor =
            std::make_unique<korv::desk::Frm_Edit>(session, bank, desk.paperSettings.Biaoti);
        editor->show();
        editor->activate();
        while (!editor->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        state.PauseTiming();
        editor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_openEditorAgain)->Unit(benchmark::kMillisecond);

// Deleting single-choice questions 1 ... 1000: the 8999 after them are renumbered,
// all in one change.
void BM_deleteThousandAndRenumber(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        korv::bench::SyntheticBankCopy copy;
        korv::desk::DeskState desk;
        korv::desk::QuestionBank bank = korv::desk::openQuestionBank(copy.path(), suiteKey(), desk);
        state.ResumeTiming();
        korv::desk::deleteQuestions(bank, desk.bankCount, korv::store::QuestionType::SingleChoice,
                                    1, 1000);
        state.PauseTiming();
        if (desk.bankCount[0] != 8999)
            state.SkipWithError("the deletion was not counted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_deleteThousandAndRenumber)->Unit(benchmark::kMillisecond)->Iterations(5);

// 打印试卷… on the synthetic bank's paper of 40 + 30 + 15 + 15 questions: the settings
// read, the paper composed, every question read, laid out on A4 pages and written to
// two PDF files, the candidates' copy and the teacher's with the keys after it.
void BM_printPaper(benchmark::State& state)
{
    korv::desk::DeskState desk;
    korv::desk::QuestionBank bank =
        korv::desk::openQuestionBank(korv::bench::syntheticBankPath(), suiteKey(), desk);
    const QTemporaryDir folder;
    const korv::desk::PrintFiles files =
        korv::desk::printFilesFor(QDir(folder.path()).filePath(u"合成题库-试卷.pdf"_s));
    for (auto _ : state) {
        if (const auto failure = korv::desk::printPaper(bank, desk.bankCount, {7}, files)) {
            state.SkipWithError(failure->toStdString().c_str());
            break;
        }
    }
    state.counters["questions"] = desk.paperSettings.questionCount();
    state.counters["pdf_kb"] = static_cast<double>(QFileInfo(files.answers).size()) / 1024;
}
BENCHMARK(BM_printPaper)->Unit(benchmark::kMillisecond);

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
