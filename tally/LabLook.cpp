#include "LabLook.h"

#include "core/Clock.h"
#include "store/ResultFolder.h"
#include "tally/ResultCollection.h"

#include <QDir>
#include <QFileInfo>

using namespace korv::store;
using namespace korv::core;
using namespace korv::exchange;
using namespace korv::reader;

namespace korv::tally {

namespace {

// A file that could not be read is tried again after this, though unchanged. Not one
// the reader did not survive or finish in time: that may be a forged file made to
// hold up whoever reads it.
constexpr int kRetryUnreadableSeconds = 10;

template <typename Outcome>
bool worthReadingAgain(const Outcome& outcome, const QDateTime& readAt, const QDateTime& now)
{
    const auto* problem = std::get_if<QString>(&outcome);
    return problem && *problem != IsolatedResultReader::failedReadText() &&
           readAt.secsTo(now) >= kRetryUnreadableSeconds;
}

} // namespace

LabLook::LabLook(QString folder, const DatabaseKey& key, const Clock& clock, LabLimits limits,
                 QString readerProgram)
    : m_folder(std::move(folder)), m_clock(clock), m_limits(std::move(limits)),
      m_reader(key, std::move(readerProgram))
{
}

template <typename Outcome, typename Read>
QList<LabFile<Outcome>> LabLook::update(SeenFiles<Outcome>& seen, const QList<QFileInfo>& present,
                                        const QDateTime& now, Read readFiles)
{
    SeenFiles<Outcome> kept;
    QList<QFileInfo> changed;
    for (const QFileInfo& info : present) {
        const auto earlier = seen.constFind(info.fileName());
        if (earlier != seen.cend() && earlier->file.modified == info.lastModified() &&
            earlier->size == info.size() &&
            !worthReadingAgain(earlier->file.outcome, earlier->readAt, now))
            kept.insert(info.fileName(), *earlier);
        else
            changed.append(info);
    }
    // A link, a pipe or a device is named as what it is; only plain files go to the reader.
    QList<std::optional<Outcome>> outcomes(changed.size());
    QStringList paths;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (const auto problem = notAPlainFileProblem(changed[i])) {
            outcomes[i] = Outcome(*problem);
        } else {
            paths.append(changed[i].absoluteFilePath());
            positions.append(i);
        }
    }
    const QList<Outcome> read = readFiles(paths);
    for (qsizetype j = 0; j < read.size(); ++j)
        outcomes[positions[j]] = read[j];
    for (qsizetype i = 0; i < changed.size(); ++i) {
        const QFileInfo& info = changed[i];
        // Seen for the first time, a file changed when it says, unless that is later
        // than now by this PC's clock; after that, when this program saw it change,
        // so a clock that differs between the PCs cannot make a desk look silent.
        const auto earlier = seen.constFind(info.fileName());
        QDateTime lastChange = now;
        if (earlier == seen.cend())
            lastChange = std::min(info.lastModified().toUTC(), now.toUTC());
        else if (earlier->file.modified == info.lastModified())
            lastChange = earlier->file.lastChange; // read again, not changed
        kept.insert(info.fileName(), Seen<Outcome>{info.size(),
                                                   now,
                                                   {info.fileName(), lastChange, *outcomes[i],
                                                    info.lastModified()}});
    }
    seen = std::move(kept);
    QList<LabFile<Outcome>> files;
    for (const Seen<Outcome>& file : std::as_const(seen))
        files.append(file.file);
    return files;
}

LabView LabLook::look()
{
    const QDir folder(m_folder);
    LabView view;
    view.folderFound = folder.exists();
    QList<QFileInfo> journals;
    QList<QFileInfo> results;
    LabFolderContent content;
    if (view.folderFound) {
        // Pipes, devices and links to nothing too, so they are named rather than missed.
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::System)) {
            const QString name = info.fileName();
            if (isJournalFileName(name))
                journals.append(info);
            else if (isResultFileName(name))
                results.append(info);
            else if (isLaterAttemptFileName(name))
                content.laterAttempts.append(name);
        }
    }
    const QDateTime now = m_clock.now();
    content.journals = update(m_journals, journals, now, [this](const QStringList& paths) {
        return m_reader.readJournals(paths);
    });
    content.results = update(m_results, results, now,
                             [this](const QStringList& paths) { return m_reader.readAll(paths); });
    view.rows = labRows(content, now, m_limits);
    return view;
}

} // namespace korv::tally
