/*
 * Chooses how korvtally runs from its parsed arguments. std::monostate opens the main window, a
 * MonitorCommandLine opens the invigilator's view, a QString is printed as a usage problem with
 * exit code 2, and a TallyCommandLine runs the console summary. The two windowed paths build a
 * QApplication and go through startProgram. They then read the bank through readBank and derive
 * LabLimits through monitorLimits. EarlySettings is created first in main and moved into whichever
 * path runs.
 */
#include "core/SystemClock.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "tally/Form1.h"
#include "tally/LabMonitor.h"
#include "tally/MonitorWindow.h"
#include "tally/TallyBank.h"
#include "tally/TallyCommand.h"
#include "tally/TallyTexts.h"
#include "ui/MessageBox.h"
#include "ui/ProgramStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;
using namespace korv::tally;

using namespace Qt::Literals::StringLiterals;

namespace {

// The bank beside the program: the folder its settings name and its question texts.
// Nothing when it cannot be read or names no folder; the teacher has been told.
std::optional<korv::tally::TallyBank> readBank(const korv::core::ProgramStart& start)
{
    // Both the settings and the key come from the same ProgramStart, so the bank is opened with
    // the key derived for this program's settings.
    const korv::store::SuiteSettings& settings = start.settings;
    std::optional<korv::store::BankOpening> opening =
        korv::ui::beginBankOpening(settings, start.key);
    // When beginBankOpening yields nothing, the bank is never read; callers treat the empty result
    // as exit code 1.
    if (!opening)
        return std::nullopt;
    korv::tally::TallyBank bank;
    // A StoreError is shown with the bank path in native separators and its cause, and nothing is
    // returned, so a bank that fails to read never reaches Form1 or the monitor.
    try {
        bank = korv::tally::readTallyBank(settings.bankPath(), start.key.get());
    } catch (const korv::store::StoreError& error) {
        korv::ui::MessageBox::critical(
            nullptr, u"无法打开题库文件“%1”：\r%2。"_s.arg(
                         QDir::toNativeSeparators(settings.bankPath()), error.cause()));
        return std::nullopt;
    }
    // A bank without jgml has no settings record. Because of this check, every bank this function
    // returns has jgml set, and callers dereference it without testing.
    if (!bank.jgml) {
        korv::ui::MessageBox::critical(nullptr,
                                       u"题库中没有设置记录，请先用 korvinit 设置考试。"_s);
        return std::nullopt;
    }
    return bank;
}

// What the invigilator's view judges running attempts by: the settings file's limits and
// the paper's time, when the bank was read.
korv::tally::LabLimits monitorLimits(const korv::store::SuiteSettings& settings,
                                     const std::optional<korv::tally::TallyBank>& bank)
{
    // The silent and idle limits always come from the settings file. minutes and countUp are set
    // only when a bank was read; otherwise they keep LabLimits' own starting values.
    korv::tally::LabLimits limits;
    limits.silentSeconds = settings.monitorSilentSeconds();
    limits.idleSeconds = settings.monitorIdleSeconds();
    if (bank) {
        limits.minutes = bank->minutes;
        limits.countUp = bank->countUp;
    }
    return limits;
}

// Returns 1 when startup or the bank fails. Otherwise it returns the event loop's result once the
// window is shown.
int runWindow(int argc, char* argv[], korv::core::EarlySettings early)
{
    QApplication app(argc, argv);
    const std::optional<korv::core::ProgramStart> start =
        korv::ui::startProgram(app, u"korvtally"_s, std::move(early));
    if (!start)
        return 1;
    std::optional<korv::tally::TallyBank> bank = readBank(*start);
    if (!bank)
        return 1;
    // jgml is copied and the limits computed before the bank is moved into Form1, because after
    // std::move the bank's contents are no longer meant to be read.
    const QString jgml = *bank->jgml;
    const korv::tally::LabLimits limits = monitorLimits(start->settings, bank);
    korv::tally::Form1 window(jgml, start->settings.programFolder(), start->key.get(),
                              std::move(*bank), limits);
    korv::ui::endProgramOn(&window, &korv::tally::Form1::finished);
    window.show();
    return QApplication::exec();
}

int runMonitor(int argc, char* argv[], korv::core::EarlySettings early,
               const korv::tally::MonitorCommandLine& command)
{
    QApplication app(argc, argv);
    const std::optional<korv::core::ProgramStart> start =
        korv::ui::startProgram(app, u"korvtally"_s, std::move(early));
    if (!start)
        return 1;
    // An empty folder on the command line means the result folder comes from the bank's jgml. In
    // that case the bank is required, and a blank jgml stops the view with noResultFolderText.
    QString folder = command.folder;
    std::optional<korv::tally::TallyBank> bank;
    if (folder.isEmpty()) {
        bank = readBank(*start);
        if (!bank)
            return 1;
        if (bank->jgml->trimmed().isEmpty()) {
            korv::ui::MessageBox::critical(nullptr, korv::tally::noResultFolderText());
            return 1;
        }
        folder = korv::store::resultFolderPath(*bank->jgml);
    } else if (QFileInfo::exists(start->settings.bankPath())) {
        // Only for the paper's time; without it the view goes on, telling no one past it.
        bank = readBank(*start);
    }
    // One clock is shared by the monitor and its window, so both judge times against the same
    // source. follow() is called only after the window is shown.
    const korv::core::SystemClock clock;
    auto* monitor = new korv::tally::LabMonitor(folder, start->key.get(), clock,
                                                monitorLimits(start->settings, bank));
    korv::tally::MonitorWindow window(monitor, clock, start->settings.programFolder());
    window.show();
    monitor->follow();
    return QApplication::exec();
}

// Every argument, argv[0] included, is converted with the local 8-bit encoding for
// parseTallyArguments.
QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::core::EarlySettings early = korv::core::EarlySettings::ofThisProgram();
    // Told apart before any application object exists, so the summary made from a
    // terminal needs no display.
    const korv::tally::TallyArguments arguments =
        korv::tally::parseTallyArguments(argumentsOf(argc, argv));
    if (std::holds_alternative<std::monostate>(arguments))
        return runWindow(argc, argv, std::move(early));
    if (const auto* monitor = std::get_if<korv::tally::MonitorCommandLine>(&arguments))
        return runMonitor(argc, argv, std::move(early), *monitor);
    // Only the console paths reach here, so a QCoreApplication is enough. A parse problem is
    // printed to stdout and ends with exit code 2.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (const auto* problem = std::get_if<QString>(&arguments)) {
        out << *problem << Qt::endl;
        return 2;
    }
    // This is the last case handled, so the arguments are taken as a TallyCommandLine and the
    // command's own exit code is returned.
    return korv::tally::runTallyCommand(std::get<korv::tally::TallyCommandLine>(arguments),
                                        std::move(early), out);
}
