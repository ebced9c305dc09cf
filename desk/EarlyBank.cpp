#include "EarlyBank.h"

#include "core/ProgramStart.h"

#include <QFileInfo>

using namespace korv::store;
using namespace korv::core;

namespace korv::desk {

EarlyBank::EarlyBank(const EarlySettings& settings, const QString& programName,
                     const QString& markerFolder)
{
    if (!settings.settings() || !settings.key())
        return;
    const QString bankPath = settings.settings()->bankPath();
    const QString marker = BankOpening::markerPath(markerFolder, programName, bankPath);
    if (QFileInfo::exists(marker))
        return;
    m_marker.emplace(marker);
    m_opening = std::async(std::launch::async, [bankPath, key = *settings.key()] {
        return openBank(bankPath, key.get());
    });
}

EarlyBank::~EarlyBank()
{
    // A program that ends before taking the bank (its help text, a wrong option) waits
    // for the worker, so the marker goes only once the bank was opened without a crash.
    if (m_opening && m_opening->valid())
        m_opening->wait();
}

BankOpening EarlyBank::takeMarker()
{
    BankOpening marker = std::move(*m_marker);
    m_marker.reset();
    return marker;
}

std::future<OpenedBank> EarlyBank::takeOpening()
{
    return std::move(*m_opening);
}

} // namespace korv::desk
