#pragma once

#include "core/ProgramStart.h"

#include <QCoreApplication>

#include <optional>

class QApplication;

namespace korv::ui {

// What every program of the suite does first: its name becomes the default title of
// its message boxes, Qt's own texts (确定, 取消, 是, 否) are loaded in Chinese, the
// interface font and locale are set, and Enter presses the focused button.
// When its korv.ini cannot be read as settings, a message box titled with the program's
// name says why and nothing is returned: going on with the defaults would key every
// database with the default password. The program then ends with a non-zero code.
std::optional<core::ProgramStart> startProgram(QApplication& app, const QString& programName,
                                               core::EarlySettings settings);
// The same, reading the settings in programFolder now.
std::optional<core::ProgramStart>
startProgram(QApplication& app, const QString& programName,
             const QString& programFolder = QCoreApplication::applicationDirPath());

// beginBankOpeningQuietly, with a message box saying why the bank must not be opened,
// and then nothing returned.
std::optional<store::BankOpening>
beginBankOpening(const store::SuiteSettings& settings, const store::SuiteKey& key,
                 const QString& markerFolder = store::BankOpening::defaultMarkerFolder(),
                 const QString& reader = store::readerProgramPath());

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

} // namespace korv::ui
