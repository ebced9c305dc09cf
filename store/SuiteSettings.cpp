/*
 * Loads the suite settings from korv.ini in the program folder. Every field starts from its
 * default, so a missing file or key leaves that default in place. checkSettingsFile decides first
 * whether the file is missing, unreadable or to be read; the unreadable case throws FileError,
 * whose what() and message() both come from unreadableSettingsMessage. The default functions
 * choose their values per platform at compile time through Q_OS_WIN.
 */
#include "SuiteSettings.h"

#include "store/SettingsFileCheck.h"

#include <QDir>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

SuiteSettings::FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error(unreadableSettingsMessage(path, reason).toStdString()), m_path(path),
      m_reason(reason)
{
}

QString SuiteSettings::FileError::message() const
{
    return unreadableSettingsMessage(m_path, m_reason);
}

// The defaults must be set here, before the file is read, because read below passes each current
// value as the fallback for an absent key.
SuiteSettings::SuiteSettings(const QString& programFolder)
    : m_programFolder(programFolder), m_databasePassword(defaultDatabasePassword()),
      m_resultFolder(defaultResultFolder()), m_wordTaskCommand(defaultWordTaskCommand()),
      m_excelTaskCommand(defaultExcelTaskCommand())
{
    const QString path = filePath();
    const SettingsFileCheck check = checkSettingsFile(path);
    if (check.state == SettingsFileCheck::State::Unreadable)
        throw FileError(path, check.reason);
    if (check.state == SettingsFileCheck::State::Missing)
        return;
    // QSettings stays the reader, so a file reads exactly as it always has (BOM, CRLF,
    // ";" comments, its escapes and quotes); it parses the file once for all keys.
    const QSettings ini(path, QSettings::IniFormat);
    // The earlier check does not cover a file that QSettings itself fails to open; that case also
    // throws instead of going on with defaults.
    if (ini.status() == QSettings::AccessError)
        throw FileError(path, settingsFileNotOpenedReason());
    const auto read = [&ini](const QString& key, QString& value) {
        // An absent key keeps the current value, but a key that is present and empty replaces it:
        // "password=" with nothing after it sets the database password to "".
        value = ini.value(key, value).toString();
    };
    read(u"database/password"_s, m_databasePassword);
    read(u"desk/resultFolder"_s, m_resultFolder);
    read(u"desk/institution"_s, m_institutionName);
    read(u"tasks/word"_s, m_wordTaskCommand);
    read(u"tasks/excel"_s, m_excelTaskCommand);
    // Anything but a positive whole number of seconds leaves the default.
    const auto readSeconds = [&ini](const QString& key, int& value) {
        bool isNumber = false;
        // The text is trimmed, so " 240 " reads as 240. Values such as "0", "-5", "3.5" or "abc"
        // fail the test below and leave the default in place.
        const int seconds = ini.value(key).toString().trimmed().toInt(&isNumber);
        if (isNumber && seconds > 0)
            value = seconds;
    };
    readSeconds(u"monitor/silentSeconds"_s, m_monitorSilentSeconds);
    readSeconds(u"monitor/idleSeconds"_s, m_monitorIdleSeconds);
}

QString SuiteSettings::fileName()
{
    return u"korv.ini"_s;
}

QString SuiteSettings::filePath() const
{
    // fileName is relative, so the result is the file inside the program folder.
    return QDir(m_programFolder).filePath(fileName());
}

QString SuiteSettings::bankPath() const
{
    return QDir(m_programFolder).filePath(u"korvane.mdb"_s);
}

QString SuiteSettings::defaultDatabasePassword()
{
    return u"618370"_s;
}

QString SuiteSettings::defaultResultFolder()
{
#ifdef Q_OS_WIN
    return u"C:\\考试结果"_s;
#else
    // Outside Windows the folder sits under the user's home directory.
    return QDir::home().filePath(u"考试结果"_s);
#endif
}

QString SuiteSettings::defaultWordTaskCommand()
{
#ifdef Q_OS_WIN
    // Callers append the task number and ending directly, so for task 3 the path argument becomes
    // c:\work\word3.doc.
    return u"\"C:\\Program Files\\Microsoft Office\\Office\\winword.exe\" c:\\work\\word"_s;
#else
    // The trailing space separates the program from the path that follows, which again takes the
    // task number and ending directly.
    return u"libreoffice --writer "_s + QDir::home().filePath(u"work/word"_s);
#endif
}

QString SuiteSettings::defaultExcelTaskCommand()
{
#ifdef Q_OS_WIN
    return u"\"C:\\Program Files\\Microsoft Office\\Office\\excel.exe\" c:\\work\\excel"_s;
#else
    return u"libreoffice --calc "_s + QDir::home().filePath(u"work/excel"_s);
#endif
}

} // namespace korv::store
