#include "LabMonitor.h"

using namespace korv::core;
using namespace korv::store;
using namespace korv::exchange;
using namespace korv::reader;

namespace korv::tally {

namespace {

// A running desk writes to its journal at least every five seconds; a change shows
// within this, even where the folder sends no notice.
constexpr int kPollMs = 2000;
constexpr int kSoonMs = 100;

} // namespace

LabMonitor::LabMonitor(QString folder, const DatabaseKey& key, const Clock& clock, LabLimits limits,
                       QString readerProgram, QObject* parent)
    : QObject(parent), m_folder(folder), m_onThread(new QObject),
      m_look(std::make_unique<LabLook>(std::move(folder), key, clock, std::move(limits),
                                       std::move(readerProgram)))
{
    m_thread.setObjectName(QStringLiteral("lab look"));
    m_onThread->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_onThread, &QObject::deleteLater);
    m_thread.start();

    m_poll.setInterval(kPollMs);
    m_soon.setInterval(kSoonMs);
    m_soon.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &LabMonitor::lookSoon);
    connect(&m_soon, &QTimer::timeout, this, &LabMonitor::lookSoon);
    // Not put off by later notices, so a folder that never stops changing is still
    // looked at.
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_soon.isActive())
            m_soon.start();
    });
}

LabMonitor::~LabMonitor()
{
    // After any look under way; the reader process ends on the thread that started it.
    QMetaObject::invokeMethod(
        m_onThread, [this] { m_look.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void LabMonitor::follow()
{
    m_poll.start();
    lookSoon();
}

void LabMonitor::refresh()
{
    const quint64 asked = ++m_looksAsked;
    LabView view;
    QMetaObject::invokeMethod(
        m_onThread, [this, &view] { view = m_look->look(); }, Qt::BlockingQueuedConnection);
    show(std::move(view), asked);
}

void LabMonitor::lookSoon()
{
    if (m_lookUnderWay) {
        m_lookAgain = true;
        return;
    }
    m_lookUnderWay = true;
    const quint64 asked = ++m_looksAsked;
    QMetaObject::invokeMethod(m_onThread, [this, asked] {
        LabView view = m_look->look();
        QMetaObject::invokeMethod(
            this,
            [this, view = std::move(view), asked]() mutable {
                m_lookUnderWay = false;
                show(std::move(view), asked);
                if (std::exchange(m_lookAgain, false))
                    lookSoon();
            },
            Qt::QueuedConnection);
    });
}

void LabMonitor::show(LabView view, quint64 asked)
{
    // A look waited for may overtake one taken beside the window: the older is dropped.
    if (asked < m_lookShown)
        return;
    m_lookShown = asked;
    m_view = std::move(view);
    if (m_view.folderFound && !m_watch.directories().contains(m_folder))
        m_watch.addPath(m_folder);
    Q_EMIT refreshed();
}

} // namespace korv::tally
