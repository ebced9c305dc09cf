#pragma once

#include <QString>

namespace korv::store {

// Whether a settings file can be read as settings, and if not, why. QSettings takes
// whatever it is given: from a UTF-16 or binary file it reads no keys at all, and the
// suite would then key every database with the default password without a word.
struct SettingsFileCheck
{
    enum class State
    {
        Missing,   // no file: every setting takes its default
        Readable,  // UTF-8 text (a BOM is fine) of at most kMaxSettingsFileSize bytes
        Unreadable // there, but not settings; `reason` says why
    };

    State state = State::Missing;
    // A short Chinese phrase for a message box; empty unless Unreadable.
    QString reason;
};

// Far more than the few settings need, and small enough to read at every start.
inline constexpr qint64 kMaxSettingsFileSize = 64 * 1024;

// Reads at most kMaxSettingsFileSize + 1 bytes of the file.
SettingsFileCheck checkSettingsFile(const QString& path);

// Why a settings file that is there could not be opened.
QString settingsFileNotOpenedReason();

// The message that tells the user why the program does not go on.
QString unreadableSettingsMessage(const QString& path, const QString& reason);

} // namespace korv::store
