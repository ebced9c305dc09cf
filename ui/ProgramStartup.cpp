/*
 * Shared startup for the suite's programs. The settings are taken first, and the translation,
 * font, locale, Enter handling and screen fitting are installed before any settings problem is
 * reported. Bank opening follows the same pattern: the quiet function's error text becomes a
 * critical message box and an empty result.
 */
#include "ProgramStartup.h"

#include "ui/EnterPressesButtons.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::ui {

namespace {

void installQtTranslation(QApplication& app)
{
    // A Windows deployment carries the catalogue beside the program, or in the
    // "translations" folder windeployqt makes there.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              programFolder.filePath(u"translations"_s), programFolder.path()};
    // Parented to the application so it lives as long as the application once installed; it is
    // deleted at once when no folder holds the catalogue.
    auto* translator = new QTranslator(&app);
    // Folders are tried in order: Qt's own translations path, the program's "translations" folder,
    // then the program folder itself. The first that loads wins.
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

std::optional<ProgramStart> startProgram(QApplication& app, const QString& programName,
                                         EarlySettings settings)
{
    // Set first, so every message box, including the error box below, uses the program's name as
    // its default title.
    QCoreApplication::setApplicationName(programName);
    // The settings are consumed here; a failure arrives as the QString alternative.
    std::variant<ProgramStart, QString> start = std::move(settings).take();

    installQtTranslation(app);
    QApplication::setFont(interfaceFont());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    letEnterPressFocusedButtons(app);
    fitWindowsToScreen(app);
    // The problem is reported only after the set-up above, so its box already has Chinese buttons,
    // the interface font and the screen fit.
    if (auto* problem = std::get_if<QString>(&start)) {
        MessageBox::critical(nullptr, *problem);
        return std::nullopt;
    }
    return std::get<ProgramStart>(std::move(start));
}

std::optional<ProgramStart> startProgram(QApplication& app, const QString& programName,
                                         const QString& programFolder)
{
    return startProgram(app, programName, EarlySettings(programFolder));
}

std::optional<BankOpening> beginBankOpening(const SuiteSettings& settings, const SuiteKey& key,
                                            const QString& markerFolder, const QString& reader)
{
    std::variant<BankOpening, QString> opening =
        beginBankOpeningQuietly(settings, key, markerFolder, reader);
    // A QString alternative means the bank must not be opened: the user is told why, and the
    // caller gets nothing to open.
    if (auto* damaged = std::get_if<QString>(&opening)) {
        MessageBox::critical(nullptr, *damaged);
        return std::nullopt;
    }
    return std::get<BankOpening>(std::move(opening));
}

} // namespace korv::ui
