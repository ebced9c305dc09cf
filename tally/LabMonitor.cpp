#include "LabMonitor.h"

#include "store/ResultFolder.h"
#include "ui/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace korv {

namespace {

// A running desk writes to its journal at least every five seconds; a change shows
// within this, even where the folder sends no notice.
constexpr int kPollMs = 2000;
constexpr int kSoonMs = 100;

} // namespace

LabMonitor::LabMonitor(QString folder, const DatabaseKey& key, const Clock& clock,
                       int silentSeconds, QString readerProgram, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_clock(clock), m_silentSeconds(silentSeconds),
      m_reader(key, std::move(readerProgram))
{
    m_poll.setInterval(kPollMs);
    m_soon.setInterval(kSoonMs);
    m_soon.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &LabMonitor::refresh);
    connect(&m_soon, &QTimer::timeout, this, &LabMonitor::refresh);
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, &m_soon, qOverload<>(&QTimer::start));
}

void LabMonitor::follow()
{
    m_poll.start();
    refresh();
}

template <typename Outcome, typename Read>
QList<LabFile<Outcome>> LabMonitor::update(SeenFiles<Outcome>& seen,
                                           const QList<QFileInfo>& present, const QDateTime& now,
                                           Read read)
{
    SeenFiles<Outcome> kept;
    QList<QFileInfo> changed;
    for (const QFileInfo& info : present) {
        const auto earlier = seen.constFind(info.fileName());
        if (earlier != seen.cend() && earlier->modified == info.lastModified() &&
            earlier->size == info.size())
            kept.insert(info.fileName(), *earlier);
        else
            changed.append(info);
    }
    QStringList paths;
    for (const QFileInfo& info : changed)
        paths.append(info.absoluteFilePath());
    const QList<Outcome> outcomes = read(paths);
    for (qsizetype i = 0; i < changed.size(); ++i) {
        const QFileInfo& info = changed[i];
        // Seen for the first time, a file changed when it says, unless that is later
        // than now by this PC's clock; after that, when this program saw it change,
        // so a clock that differs between the PCs cannot make a desk look silent.
        const bool firstSeen = !seen.contains(info.fileName());
        const QDateTime lastChange =
            firstSeen ? std::min(info.lastModified().toUTC(), now.toUTC()) : now;
        kept.insert(info.fileName(), Seen<Outcome>{info.lastModified(),
                                                   info.size(),
                                                   {info.fileName(), lastChange, outcomes[i]}});
    }
    seen = std::move(kept);
    QList<LabFile<Outcome>> files;
    for (const Seen<Outcome>& file : std::as_const(seen))
        files.append(file.file);
    return files;
}

void LabMonitor::refresh()
{
    const QDir folder(m_folder);
    m_folderFound = folder.exists();
    if (m_folderFound && !m_watch.directories().contains(m_folder))
        m_watch.addPath(m_folder);
    QList<QFileInfo> journals;
    QList<QFileInfo> results;
    LabFolderContent content;
    if (m_folderFound) {
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files)) {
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
    m_rows = labRows(content, now, m_silentSeconds);
    Q_EMIT refreshed();
}

} // namespace korv
