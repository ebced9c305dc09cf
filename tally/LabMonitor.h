#pragma once

#include "reader/IsolatedResultReader.h"
#include "store/ReaderProgram.h"
#include "tally/LabRows.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

namespace korv {

class Clock;
class DatabaseKey;

// Follows the shared result folder for the invigilator: which candidates are answering,
// which have handed in and which desks have gone silent. Files are only ever read,
// read-only and without a lock, through the reader process, so the desks writing them
// are neither blocked nor slowed and a forged file costs only its own row. Each look
// reads again only the files that changed since the last one, and now and then those
// that could not be read, which may have been caught in the middle of a change.
class LabMonitor : public QObject
{
    Q_OBJECT

public:
    LabMonitor(QString folder, const DatabaseKey& key, const Clock& clock, LabLimits limits,
               QString readerProgram = readerProgramPath(), QObject* parent = nullptr);

    // From now on: a look whenever the folder says it changed, and every few seconds
    // besides, as a folder on another PC does not always say so.
    void follow();
    // One look at the folder now.
    void refresh();

    QString folder() const { return m_folder; }
    bool folderFound() const { return m_folderFound; }
    const QList<LabRow>& rows() const { return m_rows; }

Q_SIGNALS:
    void refreshed();

private:
    template <typename Outcome> struct Seen
    {
        qint64 size = 0;
        QDateTime readAt; // on this program's clock
        LabFile<Outcome> file;
    };
    template <typename Outcome> using SeenFiles = QHash<QString, Seen<Outcome>>;

    template <typename Outcome, typename Read>
    QList<LabFile<Outcome>> update(SeenFiles<Outcome>& seen, const QList<QFileInfo>& present,
                                   const QDateTime& now, Read readFiles);

    QString m_folder;
    const Clock& m_clock;
    LabLimits m_limits;
    IsolatedResultReader m_reader;
    SeenFiles<JournalOutcome> m_journals;
    SeenFiles<ResultFileOutcome> m_results;
    bool m_folderFound = false;
    QList<LabRow> m_rows;
    QFileSystemWatcher m_watch;
    QTimer m_poll;
    QTimer m_soon; // gathers a burst of change notices into one look
};

} // namespace korv
