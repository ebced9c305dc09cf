// korvbank's import and export as a teacher runs them: the whole command, key
// derivation, file reading, the duplicate check against the bank and one transaction.
#include "bank/BankContent.h"
#include "bank/KorvbankCommand.h"
#include "bench/SyntheticBank.h"
#include "exchange/Codecs.h"
#include "store/SuiteSettings.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kImportedPerType = 2500; // 10,000 questions in all

// Runs the korvbank command in this process with settings rooted at `folder` and returns its exit
// status. Whatever it prints goes into local strings that are dropped, so the status is the only
// outcome a caller sees.
int korvbank(const QStringList& arguments, const QString& folder)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    return korv::bank::runKorvbank(arguments, korv::store::SuiteSettings(folder), outStream,
                                   errStream);
}

// A file of 10,000 generated questions in the format, made once per process.
QString importFile(korv::exchange::QuestionFileFormat format, const QTemporaryDir& folder)
{
    const QString path =
        QDir(folder.path()).filePath(u"import."_s + korv::exchange::formatName(format));
    // This check, together with the static folder the caller passes, means each format's file is
    // generated only on its first run; later repetitions find it and return the path at once.
    if (!QFile::exists(path)) {
        const auto content = korv::bank::syntheticBankContent(kImportedPerType, QString());
        korv::exchange::writeFile(path, korv::exchange::codecFor(format)->write(content.questions));
    }
    return path;
}

void BM_importTenThousand(benchmark::State& state, korv::exchange::QuestionFileFormat format)
{
    // Static, so the generated files survive from one run to the next and are shared by the csv,
    // xlsx and docx captures, each under its own extension.
    static const QTemporaryDir files;
    const QString file = importFile(format, files);
    for (auto _ : state) {
        // Untimed: each iteration gets a new folder with a newly created empty bank. Every timed
        // import therefore starts from the same bank, not one already holding the previous
        // iteration's questions.
        state.PauseTiming();
        QTemporaryDir folder;
        const QString bank = QDir(folder.path()).filePath(u"korvane.mdb"_s);
        korvbank({u"create"_s, bank, u"--empty"_s}, folder.path());
        state.ResumeTiming();
        if (korvbank({u"import"_s, bank, file}, folder.path()) != 0)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK_CAPTURE(BM_importTenThousand, csv, korv::exchange::QuestionFileFormat::Csv)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_importTenThousand, xlsx, korv::exchange::QuestionFileFormat::Xlsx)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_importTenThousand, docx, korv::exchange::QuestionFileFormat::Docx)
    ->Unit(benchmark::kMillisecond);

void BM_exportFullBank(benchmark::State& state, const QString& format)
{
    // Export only reads the shared synthetic bank, so no fresh bank is made per iteration; each
    // iteration writes to the same path in the folder.
    const QString bank = korv::bench::syntheticBankPath();
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"export."_s + format);
    for (auto _ : state) {
        if (korvbank({u"export"_s, bank, file, u"--format"_s, format}, folder.path()) != 0)
            state.SkipWithError("the export failed");
    }
}
BENCHMARK_CAPTURE(BM_exportFullBank, xlsx, u"xlsx"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_exportFullBank, xls, u"xls"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_exportFullBank, csv, u"csv"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_exportFullBank, txt, u"txt"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_exportFullBank, gift, u"gift"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_exportFullBank, docx, u"docx"_s)->Unit(benchmark::kMillisecond);

} // namespace
