#include "ProgramStartup.h"

#include "ui/EnterPressesButtons.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString damagedBankText(const QString& bankPath, BankCheck check, const QString& reader)
{
    const QString bank = QDir::toNativeSeparators(bankPath);
    if (check == BankCheck::ReaderMissing)
        return u"本程序上次打开题库文件“%1”时意外退出，需要先检查该文件，但检查程序“%2”无法启动。\r"
               u"请重新安装本系统，然后再启动本程序。"_s.arg(bank,
                                                             QDir::toNativeSeparators(reader));
    return u"题库文件“%1”已损坏：本程序上次打开它时意外退出，检查时也无法读取。\r"
           u"请用备份的题库文件替换它，或用 korvbank 重新创建题库，然后再启动本程序。"_s.arg(bank);
}

} // namespace

EarlySettings EarlySettings::ofThisProgram()
{
#ifdef Q_OS_LINUX
    // Where QCoreApplication::applicationDirPath() looks too, once it can be asked.
    const QString program = QFile::symLinkTarget(u"/proc/self/exe"_s);
    if (!program.isEmpty())
        return EarlySettings(QFileInfo(program).path());
#endif
    return EarlySettings();
}

EarlySettings::EarlySettings(const QString& programFolder) : m_read(true)
{
    try {
        m_settings.emplace(programFolder);
        m_key.emplace(m_settings->databasePassword());
    } catch (const SuiteSettings::FileError& error) {
        m_problem = error.message();
    }
}

std::optional<ProgramStart> startProgram(QApplication& app, const QString& programName,
                                         EarlySettings settings)
{
    QCoreApplication::setApplicationName(programName);
    if (!settings.m_read)
        settings = EarlySettings(QCoreApplication::applicationDirPath());

    installQtTranslation(app);
    QApplication::setFont(interfaceFont());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    letEnterPressFocusedButtons(app);
    fitWindowsToScreen(app);
    if (!settings.m_settings) {
        MessageBox::critical(nullptr, settings.m_problem);
        return std::nullopt;
    }
    return ProgramStart{std::move(*settings.m_settings), std::move(*settings.m_key)};
}

std::optional<ProgramStart> startProgram(QApplication& app, const QString& programName,
                                         const QString& programFolder)
{
    return startProgram(app, programName, EarlySettings(programFolder));
}

std::variant<ProgramStart, QString> startWithoutWindow(const QString& programName,
                                                       EarlySettings settings)
{
    QCoreApplication::setApplicationName(programName);
    if (!settings.m_read)
        settings = EarlySettings(QCoreApplication::applicationDirPath());
    if (!settings.m_settings)
        return settings.m_problem;
    return ProgramStart{std::move(*settings.m_settings), std::move(*settings.m_key)};
}

std::variant<BankOpening, QString> beginBankOpeningQuietly(const SuiteSettings& settings,
                                                           const SuiteKey& key,
                                                           const QString& markerFolder,
                                                           const QString& reader)
{
    const QString marker = BankOpening::markerPath(
        markerFolder, QCoreApplication::applicationName(), settings.bankPath());
    if (QFileInfo::exists(marker)) {
        const BankCheck check = checkBankInReader(settings.bankPath(), key.get(), reader);
        if (check != BankCheck::Readable)
            return damagedBankText(settings.bankPath(), check, reader);
    }
    return BankOpening(marker);
}

std::optional<BankOpening> beginBankOpening(const SuiteSettings& settings, const SuiteKey& key,
                                            const QString& markerFolder, const QString& reader)
{
    std::variant<BankOpening, QString> opening =
        beginBankOpeningQuietly(settings, key, markerFolder, reader);
    if (auto* damaged = std::get_if<QString>(&opening)) {
        MessageBox::critical(nullptr, *damaged);
        return std::nullopt;
    }
    return std::get<BankOpening>(std::move(opening));
}

} // namespace korv
