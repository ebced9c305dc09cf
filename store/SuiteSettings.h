#pragma once

#include <QString>

namespace korv {

// The few settings of the suite that are not part of the question bank, read from
// "korv.ini" beside the programs. A missing file or key means the default.
class SuiteSettings
{
public:
    explicit SuiteSettings(const QString& programFolder);

    QString programFolder() const { return m_programFolder; }
    QString bankPath() const;

    // The password every encrypted database of the suite is keyed with.
    QString databasePassword() const;
    // The folder the desk writes candidate result databases into.
    QString resultFolder() const;
    // Shown on the desk's windows; empty by default.
    QString institutionName() const;
    // The start of the practical tasks' command lines; the task number and the file
    // ending (".doc", ".xls") follow directly.
    QString wordTaskCommand() const;
    QString excelTaskCommand() const;

    static QString fileName();
    static QString defaultDatabasePassword();
    static QString defaultResultFolder();
    static QString defaultWordTaskCommand();
    static QString defaultExcelTaskCommand();

private:
    QString value(const QString& key, const QString& fallback) const;

    QString m_programFolder;
};

} // namespace korv
