#pragma once

#include "store/BankOpening.h"
#include "store/ReaderProgram.h"
#include "store/SuiteKey.h"
#include "store/SuiteSettings.h"

#include <QCoreApplication>

#include <optional>
#include <variant>

class QApplication;

namespace korv {

// What a program of the suite starts from: the settings beside it and the key of its
// databases, still being derived from their password while the program starts.
struct ProgramStart
{
    SuiteSettings settings;
    SuiteKey key;
};

// The settings beside the program, read and their key's derivation begun before the
// QApplication exists: the derivation then runs while Qt connects to the screen and
// loads its plugins, which a program waits for anyway.
class EarlySettings
{
public:
    // Reads the settings where the running program's file lies, when that is known
    // before a QApplication exists (Linux); otherwise startProgram reads them.
    static EarlySettings ofThisProgram();
    // Reads the settings in programFolder.
    explicit EarlySettings(const QString& programFolder);

    // Nothing when the settings are not read yet or could not be read.
    const SuiteSettings* settings() const { return m_settings ? &*m_settings : nullptr; }
    const SuiteKey* key() const { return m_key ? &*m_key : nullptr; }

private:
    EarlySettings() = default;
    friend std::optional<ProgramStart> startProgram(QApplication&, const QString&, EarlySettings);
    friend std::variant<ProgramStart, QString> startWithoutWindow(const QString&, EarlySettings);

    bool m_read = false;
    std::optional<SuiteSettings> m_settings;
    std::optional<SuiteKey> m_key;
    QString m_problem; // why korv.ini could not be read as settings
};

// What every program of the suite does first: its name becomes the default title of
// its message boxes, Qt's own texts (确定, 取消, 是, 否) are loaded in Chinese, the
// interface font and locale are set, and Enter presses the focused button.
// When its korv.ini cannot be read as settings, a message box titled with the program's
// name says why and nothing is returned: going on with the defaults would key every
// database with the default password. The program then ends with a non-zero code.
std::optional<ProgramStart> startProgram(QApplication& app, const QString& programName,
                                         EarlySettings settings);
// The same, reading the settings in programFolder now.
std::optional<ProgramStart>
startProgram(QApplication& app, const QString& programName,
             const QString& programFolder = QCoreApplication::applicationDirPath());

// The same for a program run from a terminal, with or without a QApplication: nothing
// is shown, and why korv.ini cannot be read is returned instead.
std::variant<ProgramStart, QString> startWithoutWindow(const QString& programName,
                                                       EarlySettings settings);

// Call before the program first opens the bank, and let the result go once it has.
// When the program's last start died opening this bank, the bank is read in the
// reader process first; if that fails too, a message box names the file, says what to
// do and nothing is returned: opening it here would crash again.
std::optional<BankOpening>
beginBankOpening(const SuiteSettings& settings, const SuiteKey& key,
                 const QString& markerFolder = BankOpening::defaultMarkerFolder(),
                 const QString& reader = readerProgramPath());

// The same without a window: why the bank must not be opened is returned instead.
std::variant<BankOpening, QString>
beginBankOpeningQuietly(const SuiteSettings& settings, const SuiteKey& key,
                        const QString& markerFolder = BankOpening::defaultMarkerFolder(),
                        const QString& reader = readerProgramPath());

// Ends the program once `sender` emits `signal`. Not QCoreApplication::quit: that
// first asks every window to close, and a window that must not close by itself (the
// question editor) answers with the signal again, so the two would call each other
// for ever.
template <typename Sender, typename Signal> void endProgramOn(const Sender* sender, Signal signal)
{
    QObject::connect(
        sender, signal, QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
}

} // namespace korv
