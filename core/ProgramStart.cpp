/*
 * Turns settings read early into what a program starts from, and checks a bank whose last opening
 * died before the program opens it again. EarlySettings has either read korv.ini already or reads
 * it from the application's folder when taken. take() hands over the settings and key, or the text
 * of why they could not be read. beginBankOpeningQuietly looks for the crash marker of this
 * program and bank, and runs the reader program on the bank only when one is there. When that
 * check fails it returns words for the user in place of a BankOpening.
 */
#include "ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::core {

namespace {

QString damagedBankText(const QString& bankPath, BankCheck check, const QString& reader)
{
    const QString bank = QDir::toNativeSeparators(bankPath);
    // Any check result other than ReaderMissing arrives here only when it is not Readable, and
    // reads as a damaged bank.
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

// m_read is set even when reading throws, so take() returns the problem rather than reading a
// second time.
EarlySettings::EarlySettings(const QString& programFolder) : m_read(true)
{
    try {
        m_settings.emplace(programFolder);
        m_key.emplace(m_settings->databasePassword());
    } catch (const SuiteSettings::FileError& error) {
        m_problem = error.message();
    }
}

std::variant<ProgramStart, QString> EarlySettings::take() &&
{
    if (!m_read)
        *this = EarlySettings(QCoreApplication::applicationDirPath());
    if (!m_settings)
        return m_problem;
    return ProgramStart{std::move(*m_settings), std::move(*m_key)};
}

std::variant<ProgramStart, QString> startWithoutWindow(const QString& programName,
                                                       EarlySettings settings)
{
    // Set before anything else, because the crash marker's path is built from the application
    // name.
    QCoreApplication::setApplicationName(programName);
    return std::move(settings).take();
}

std::variant<BankOpening, QString> beginBankOpeningQuietly(const SuiteSettings& settings,
                                                           const SuiteKey& key,
                                                           const QString& markerFolder,
                                                           const QString& reader)
{
    const QString marker = BankOpening::markerPath(
        markerFolder, QCoreApplication::applicationName(), settings.bankPath());
    // Without a marker the last start did not die opening this bank, so the reader process is
    // skipped.
    if (QFileInfo::exists(marker)) {
        const BankCheck check = checkBankInReader(settings.bankPath(), key.get(), reader);
        if (check != BankCheck::Readable)
            return damagedBankText(settings.bankPath(), check, reader);
    }
    return BankOpening(marker);
}

} // namespace korv::core
