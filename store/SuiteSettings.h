#pragma once

#include <QString>

#include <stdexcept>

namespace korv::store {

// The few settings of the suite that are not part of the question bank, read from
// "korv.ini" beside the programs. A missing file or key means the default.
class SuiteSettings
{
public:
    // korv.ini is there but cannot be read as settings. Going on with the defaults
    // would key every database with the default password, so nobody gets settings.
    class FileError : public std::runtime_error
    {
    public:
        FileError(const QString& path, const QString& reason);
        QString path() const { return m_path; }
        // A short Chinese phrase: why the file is not settings.
        QString reason() const { return m_reason; }
        // The whole Chinese text for the user, naming the file.
        QString message() const;

    private:
        QString m_path;
        QString m_reason;
    };

    // Reads korv.ini in programFolder, once: later changes to the file are not seen.
    // Throws FileError when the file is there but cannot be read as settings.
    explicit SuiteSettings(const QString& programFolder);

    QString programFolder() const { return m_programFolder; }
    QString filePath() const;
    QString bankPath() const;

    // The password every encrypted database of the suite is keyed with.
    QString databasePassword() const { return m_databasePassword; }
    // The folder the desk writes candidate result databases into.
    QString resultFolder() const { return m_resultFolder; }
    // Shown on the desk's windows; empty by default.
    QString institutionName() const { return m_institutionName; }
    // The start of the practical tasks' command lines; the task number and the file
    // ending (".doc", ".xls") follow directly.
    QString wordTaskCommand() const { return m_wordTaskCommand; }
    QString excelTaskCommand() const { return m_excelTaskCommand; }

    // How long the journal of a running attempt may stay unchanged before the
    // invigilator's view shows the desk as gone silent; 180 seconds by default. A
    // running desk writes to its journal at least every few seconds.
    int monitorSilentSeconds() const { return m_monitorSilentSeconds; }
    // How long a running attempt may go without an answer or mark before the
    // invigilator's view notes the candidate as idle; 300 seconds by default.
    int monitorIdleSeconds() const { return m_monitorIdleSeconds; }

    static QString fileName();
    static QString defaultDatabasePassword();
    static QString defaultResultFolder();
    static QString defaultWordTaskCommand();
    static QString defaultExcelTaskCommand();
    static constexpr int kDefaultMonitorSilentSeconds = 180;
    static constexpr int kDefaultMonitorIdleSeconds = 300;

private:
    QString m_programFolder;
    QString m_databasePassword;
    QString m_resultFolder;
    QString m_institutionName;
    QString m_wordTaskCommand;
    QString m_excelTaskCommand;
    int m_monitorSilentSeconds = kDefaultMonitorSilentSeconds;
    int m_monitorIdleSeconds = kDefaultMonitorIdleSeconds;
};

} // namespace korv::store
