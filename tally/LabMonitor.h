#pragma once

#include "store/ReaderProgram.h"
#include "tally/LabLook.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::tally {

// Follows the shared result folder for the invigilator. The looks are taken on a thread
// of their own, so a slow share or a file that holds up the reader never freezes the
// window; what the last look saw is kept here for it.
class LabMonitor : public QObject
{
    Q_OBJECT

public:
    LabMonitor(QString folder, const store::DatabaseKey& key, const core::Clock& clock,
               LabLimits limits, QString readerProgram = store::readerProgramPath(),
               QObject* parent = nullptr);
    ~LabMonitor() override;

    // From now on: a look whenever the folder says it changed, and every few seconds
    // besides, as a folder on another PC does not always say so.
    void follow();
    // One look at the folder now, waited for.
    void refresh();

    QString folder() const { return m_folder; }
    bool folderFound() const { return m_view.folderFound; }
    const QList<LabRow>& rows() const { return m_view.rows; }

Q_SIGNALS:
    void refreshed();

private:
    // A look on the looking thread; one asked for while another is under way follows it.
    void lookSoon();
    void show(LabView view, quint64 asked);

    QString m_folder;
    QThread m_thread;
    QObject* m_onThread;             // lives on m_thread, for calls made there
    std::unique_ptr<LabLook> m_look; // used on m_thread only
    quint64 m_looksAsked = 0;
    quint64 m_lookShown = 0;
    bool m_lookUnderWay = false;
    bool m_lookAgain = false;
    LabView m_view;
    QFileSystemWatcher m_watch;
    QTimer m_poll;
    QTimer m_soon; // gathers a burst of change notices into one look
};

} // namespace korv::tally
