#include "SuiteSettings.h"

#include <QDir>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace korv {

SuiteSettings::SuiteSettings(const QString& programFolder) : m_programFolder(programFolder) {}

QString SuiteSettings::fileName()
{
    return u"korv.ini"_s;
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
    return QDir::home().filePath(u"考试结果"_s);
#endif
}

QString SuiteSettings::defaultWordTaskCommand()
{
#ifdef Q_OS_WIN
    return u"\"C:\\Program Files\\Microsoft Office\\Office\\winword.exe\" c:\\work\\word"_s;
#else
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

QString SuiteSettings::institutionName() const
{
    return value(u"desk/institution"_s, QString());
}

QString SuiteSettings::wordTaskCommand() const
{
    return value(u"tasks/word"_s, defaultWordTaskCommand());
}

QString SuiteSettings::excelTaskCommand() const
{
    return value(u"tasks/excel"_s, defaultExcelTaskCommand());
}

QString SuiteSettings::databasePassword() const
{
    return value(u"database/password"_s, defaultDatabasePassword());
}

QString SuiteSettings::resultFolder() const
{
    return value(u"desk/resultFolder"_s, defaultResultFolder());
}

QString SuiteSettings::value(const QString& key, const QString& fallback) const
{
    const QString path = QDir(m_programFolder).filePath(fileName());
    if (!QFile::exists(path))
        return fallback;
    const QSettings ini(path, QSettings::IniFormat);
    return ini.value(key, fallback).toString();
}

} // namespace korv
