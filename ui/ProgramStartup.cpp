#include "ProgramStartup.h"

#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

void installQtTranslation(QApplication& app)
{
    // A Windows deployment carries the catalogue beside the program, or in the
    // "translations" folder windeployqt makes there.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              programFolder.filePath(u"translations"_s), programFolder.path()};
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(u"qtbase_zh_CN"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    qWarning() << "qtbase_zh_CN.qm not found; standard buttons stay in English. Looked in"
               << folders;
    delete translator;
}

} // namespace

std::optional<SuiteSettings> startProgram(QApplication& app, const QString& programName)
{
    QCoreApplication::setApplicationName(programName);
    installQtTranslation(app);
    QApplication::setFont(interfaceFont());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return readSuiteSettings(QCoreApplication::applicationDirPath());
}

std::optional<SuiteSettings> readSuiteSettings(const QString& programFolder)
{
    try {
        return SuiteSettings(programFolder);
    } catch (const SuiteSettings::FileError& error) {
        MessageBox::critical(nullptr, error.message());
        return std::nullopt;
    }
}

} // namespace korv
