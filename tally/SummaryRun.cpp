#include "SummaryRun.h"

#include "store/StoreError.h"
#include "tally/AnalysisInput.h"
#include "tally/ResultCollection.h"
#include "tally/SummaryExport.h"
#include "tally/SummaryOutputs.h"
#include "tally/TallyTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

const QString kTitle = u"korvtally"_s;

// Writes every file the closing message names to `path`, which the message then points
// to; it may have room for only some of them.
FileListNote writeFileList(const QString& path, const Collection& collection,
                           const QList<SkippedFile>& unanalysed)
{
    const QString text = fileListText(collection.skipped, collection.uncollected, unanalysed);
    if (text.isEmpty()) {
        // A list from an earlier run would name files that are now collected.
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            QFile::remove(path);
        return {};
    }
    return {path, writeNotepadText(path, text)};
}

SummaryRunReport ending(const QString& text, SummaryMessage::Kind kind)
{
    return {{{text, kTitle, kind}}, false, false, {}};
}

// Thrown from the progress of a run asked to stop, through the reading of the files.
struct StopRequested
{
};

} // namespace

SummaryRunReport runSummary(const SummaryRequest& request, const DatabaseKey& key,
                            const std::function<void(qsizetype, qsizetype)>& progress)
{
    using Kind = SummaryMessage::Kind;
    const QString folder = resultFolderPath(request.resultFolder);
    const QStringList names = resultFileNames(folder);
    if (names.isEmpty() && undecodableResultFiles(folder).isEmpty())
        return ending(folderMissingText(request.resultFolder), Kind::Plain);

    // Absolute, so the messages name the folder itself and not one relative to wherever
    // the tool was started.
    const QString outputFolder = QDir(request.outputFolder).absolutePath();
    const QDir output(outputFolder);
    const QString summaryPath = output.filePath(u"成绩汇总.mdb"_s);
    const QString spreadsheetPath = output.filePath(u"成绩汇总.xls"_s);
    if (const auto blocked = firstLinkOrFolder({summaryPath, spreadsheetPath}))
        return ending(linkOrFolderOutputText(*blocked), Kind::Critical);

    removeLeftoverParts(outputFolder, QFileInfo(summaryPath).fileName());
    // Only while files are read: the last word comes once the new summary is in place.
    const auto progressOrStop = [&](qsizetype done, qsizetype total) {
        if (done < total && request.stop.stop_requested())
            throw StopRequested{};
        if (progress)
            progress(done, total);
    };
    Collection collection;
    try {
        collection = collectResults(folder, names, summaryPath, key, progressOrStop);
    } catch (const StopRequested&) {
        return {{}, false, true, {}};
    } catch (const StoreError& error) {
        if (error.kind() == StoreError::Kind::DiskFull)
            return ending(summaryDiskFullText(outputFolder), Kind::Critical);
        return ending(summaryFailedText(summaryPath, error.cause()), Kind::Critical);
    }
    const AnalysisInput analysis = analysisInput(collection, request.questionTexts);
    const SummaryWorkbook book = summaryWorkbook(
        collection.records, analysis.candidates,
        request.questionTexts.value_or(QHash<QString, QString>()), request.fullMarks);
    const ExportOutcome exported = exportSummary(spreadsheetPath, book);
    // Answers left out of an analysis are worth naming only once it is written.
    const QList<SkippedFile> unanalysed =
        exported == ExportOutcome::Written ? analysis.unanalysed : QList<SkippedFile>();
    const FileListNote list =
        writeFileList(output.filePath(u"成绩汇总-跳过的文件.txt"_s), collection, unanalysed);

    switch (exported) {
    case ExportOutcome::NothingToExport: {
        SummaryRunReport report{
            {{nothingToExportText(), nothingToExportTitle(), Kind::Critical}}, false, false, {}};
        // A folder of later or unfinished attempts alone still has files to name.
        const QString notCollected =
            skippedFilesText(collection.skipped, collection.uncollected, list);
        if (!notCollected.isEmpty())
            report.messages.append({notCollected, kTitle, Kind::Warning});
        return report;
    }
    case ExportOutcome::CannotReplace:
        return ending(
            cannotReplaceText(outputFolder, collection.skipped, collection.uncollected, list),
            Kind::Critical);
    case ExportOutcome::DiskFull:
        return ending(
            spreadsheetDiskFullText(outputFolder, collection.skipped, collection.uncollected, list),
            Kind::Critical);
    case ExportOutcome::TooLarge:
        return ending(tooLargeText(outputFolder, collection.uncollected, list), Kind::Critical);
    case ExportOutcome::Written:
        break;
    }
    return {
        {{finishedText(outputFolder, collection.skipped, collection.uncollected, list, unanalysed),
          kTitle, Kind::Plain}},
        true,
        false,
        book.distribution};
}

} // namespace korv::tally
