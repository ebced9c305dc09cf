#pragma once

#include "reader/IsolatedResultReader.h"
#include "tally/LabRows.h"

#include <QFileInfo>
#include <QHash>

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::tally {

// What one look at the folder saw.
struct LabView
{
    bool folderFound = false;
    QList<LabRow> rows;
};

// Looks at the shared result folder for the invigilator: which candidates are answering,
// which have handed in and which desks have gone silent. Files are only ever read,
// read-only and without a lock, through the reader process, so the desks writing them
// are neither blocked nor slowed and a forged file costs only its own row. Each look
// reads again only the files that changed since the last one, and now and then those
// that could not be read, which may have been caught in the middle of a change. Used
// from one thread at a time: the reader process belongs to the thread that started it.
class LabLook
{
public:
    LabLook(QString folder, const store::DatabaseKey& key, const core::Clock& clock,
            LabLimits limits, QString readerProgram);

    LabView look();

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
    const core::Clock& m_clock;
    LabLimits m_limits;
    reader::IsolatedResultReader m_reader;
    SeenFiles<reader::JournalOutcome> m_journals;
    SeenFiles<reader::ResultFileOutcome> m_results;
};

} // namespace korv::tally
