#pragma once

#include "desk/state/QuestionBank.h"
#include "store/BankOpening.h"

#include <QString>

#include <future>
#include <optional>

namespace korv::core {
class EarlySettings;
} // namespace korv::core

namespace korv::desk {

// The question bank opened on a worker thread from the program's first moment, once the
// key is derived, while Qt starts on the main thread: the first window then waits for
// neither. The marker of the opening is set first, as beginBankOpening sets it, so a
// bank that crashes the engine is still caught at the next start. Nothing is begun
// when the settings are not read yet or when the last start died opening the bank:
// beginBankOpening then opens it itself, after such a death only once the reader
// process has checked it.
class EarlyBank
{
public:
    EarlyBank(const core::EarlySettings& settings, const QString& programName,
              const QString& markerFolder = store::BankOpening::defaultMarkerFolder());
    ~EarlyBank();
    EarlyBank(EarlyBank&&) noexcept = default;
    EarlyBank& operator=(EarlyBank&&) = delete;

    bool begun() const { return m_opening.has_value(); }
    // Once, when begun: the marker, to be let go once the bank is open and read, and
    // the opening, which throws BankOpenError as openBank does.
    store::BankOpening takeMarker();
    std::future<OpenedBank> takeOpening();

private:
    std::optional<store::BankOpening> m_marker;
    std::optional<std::future<OpenedBank>> m_opening;
};

} // namespace korv::desk
