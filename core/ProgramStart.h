#pragma once

#include "store/BankOpening.h"
#include "store/ReaderProgram.h"
#include "store/SuiteKey.h"
#include "store/SuiteSettings.h"

#include <optional>
#include <variant>

namespace korv::core {

// What a program of the suite starts from: the settings beside it and the key of its
// databases, still being derived from their password while the program starts.
struct ProgramStart
{
    store::SuiteSettings settings;
    store::SuiteKey key;
};

// The settings beside the program, read and their key's derivation begun before the
// application object exists: the derivation then runs while Qt connects to the screen
// and loads its plugins, which a program waits for anyway.
class EarlySettings
{
public:
    // Reads the settings where the running program's file lies, when that is known
    // before an application object exists (Linux); otherwise taking them reads them.
    static EarlySettings ofThisProgram();
    // Reads the settings in programFolder.
    explicit EarlySettings(const QString& programFolder);

    // Nothing when the settings are not read yet or could not be read.
    const store::SuiteSettings* settings() const { return m_settings ? &*m_settings : nullptr; }
    const store::SuiteKey* key() const { return m_key ? &*m_key : nullptr; }

    // What the program starts from, the settings read from the running program's folder
    // first if they were not read yet; or why korv.ini cannot be read as settings.
    std::variant<ProgramStart, QString> take() &&;

private:
    EarlySettings() = default;

    bool m_read = false;
    std::optional<store::SuiteSettings> m_settings;
    std::optional<store::SuiteKey> m_key;
    QString m_problem; // why korv.ini could not be read as settings
};

// What every program of the suite does first, here for one run from a terminal, with or
// without a QApplication: its name is set, and the settings and key are taken. When its
// korv.ini cannot be read as settings, why is returned: going on with the defaults
// would key every database with the default password. The program then ends with a
// non-zero code.
std::variant<ProgramStart, QString> startWithoutWindow(const QString& programName,
                                                       EarlySettings settings);

// Call before the program first opens the bank, and let the result go once it has.
// When the program's last start died opening this bank, the bank is read in the
// reader process first; if that fails too, why the bank must not be opened is returned,
// naming the file and saying what to do: opening it here would crash again.
std::variant<store::BankOpening, QString>
beginBankOpeningQuietly(const store::SuiteSettings& settings, const store::SuiteKey& key,
                        const QString& markerFolder = store::BankOpening::defaultMarkerFolder(),
                        const QString& reader = store::readerProgramPath());

} // namespace korv::core
