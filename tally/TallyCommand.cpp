/*
 * Runs korvtally from a terminal. parseTallyArguments turns the argument list into the window, a
 * windowless summary, the monitor, or a complaint. runTallyCommand then starts the program without
 * a window and checks the output folder. Next it reads the bank when it can and runs the same
 * summary the window runs. Finally it prints each message and returns an exit code.
 */
#include "TallyCommand.h"

#include "core/ProgramStart.h"
#include "store/StoreError.h"
#include "tally/SummaryRun.h"
#include "tally/TallyBank.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// The exit codes: 0 when the spreadsheet was written, 1 when the run ended without it, 2 when the
// run never began.
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kCannotStart = 2;

// The shared texts break lines with CR alone, which a terminal would print over itself.
QString terminalText(const QString& text)
{
    return QString(text).replace(u'\r', u'\n');
}

// The bank's question texts, which only name the questions of the analysis, and the
// paper's full marks, which only set the score bands: without a bank the summary is
// still made.
std::optional<TallyBank> readBank(const ProgramStart& start, QTextStream& out)
{
    // A missing bank is only a note, and the summary goes on without question texts or full marks.
    if (!QFileInfo::exists(start.settings.bankPath())) {
        out << u"没有找到题库文件“%1”，试题分析中不列题目。"_s.arg(
                   QDir::toNativeSeparators(start.settings.bankPath()))
            << Qt::endl;
        return std::nullopt;
    }
    std::variant<BankOpening, QString> opening = beginBankOpeningQuietly(start.settings, start.key);
    // The QString side of the variant carries the reason the bank cannot be opened, printed as is.
    if (const auto* damaged = std::get_if<QString>(&opening)) {
        out << terminalText(*damaged) << Qt::endl;
        return std::nullopt;
    }
    try {
        return readTallyBank(start.settings.bankPath(), start.key.get());
    } catch (const StoreError& error) {
        out << u"无法读取题库文件“%1”：%2。试题分析中不列题目。"_s.arg(
                   QDir::toNativeSeparators(start.settings.bankPath()), error.cause())
            << Qt::endl;
        return std::nullopt;
    }
}

} // namespace

TallyArguments parseTallyArguments(const QStringList& arguments)
{
    // Only the program's name, so the caller opens the window.
    if (arguments.size() <= 1)
        return std::monostate{};
    QCommandLineParser parser;
    const QCommandLineOption folder(u"folder"_s, u"考试结果文件夹"_s, u"DIR"_s);
    const QCommandLineOption out(u"out"_s, u"写出成绩汇总的文件夹"_s, u"DIR"_s);
    const QCommandLineOption monitor(u"monitor"_s, u"打开考场监控"_s);
    parser.addOption(folder);
    parser.addOption(out);
    parser.addOption(monitor);
    const QString usage = u"用法：korvtally --folder 考试结果文件夹 [--out 写出成绩汇总的文件夹]\n"
                          u"　　　korvtally --monitor [--folder 考试结果文件夹]"_s;
    // The parser's own complaints are in English.
    if (!parser.parse(arguments)) {
        // Unknown names are joined so that two of them print as “a”“b” inside the one pair of
        // quotes.
        if (!parser.unknownOptionNames().isEmpty())
            return u"不认识的选项“%1”。\n"_s.arg(parser.unknownOptionNames().join(u"”“"_s)) + usage;
        // Any other parse failure is taken to be an option given without its value.
        return u"选项后面缺少文件夹。\n"_s + usage;
    }
    if (!parser.positionalArguments().isEmpty())
        return u"不认识的参数“%1”。\n"_s.arg(parser.positionalArguments().join(u"”“"_s)) + usage;
    // A --folder of blanks alone gets the usage without a complaint.
    if (parser.isSet(folder) && parser.value(folder).trimmed().isEmpty())
        return usage;
    // --monitor decides the mode, and --folder stays optional with it: an empty value means the
    // bank's folder.
    if (parser.isSet(monitor)) {
        if (parser.isSet(out))
            return u"--out 只用于成绩汇总，不用于考场监控。\n"_s + usage;
        return MonitorCommandLine{parser.value(folder)};
    }
    // A summary needs --folder; --out alone is not enough.
    if (!parser.isSet(folder))
        return usage;
    return TallyCommandLine{parser.value(folder), parser.value(out)};
}

int runTallyCommand(const TallyCommandLine& command, EarlySettings settings, QTextStream& out)
{
    std::variant<ProgramStart, QString> started =
        startWithoutWindow(u"korvtally"_s, std::move(settings));
    if (const auto* problem = std::get_if<QString>(&started)) {
        out << terminalText(*problem) << Qt::endl;
        return kCannotStart;
    }
    const ProgramStart& start = std::get<ProgramStart>(started);
    // An empty --out means the program's folder.
    const QString outputFolder =
        command.out.isEmpty() ? start.settings.programFolder() : command.out;
    // The output folder is never created here, and a missing one stops the run before the bank is
    // read.
    if (!QDir(outputFolder).exists()) {
        out << u"写出成绩汇总的文件夹“%1”不存在。"_s.arg(QDir::toNativeSeparators(outputFolder))
            << Qt::endl;
        return kCannotStart;
    }
    const std::optional<TallyBank> bank = readBank(start, out);
    // No progress callback and the default stop token: a terminal run always goes to its end.
    const SummaryRunReport report = runSummary(
        {command.folder, outputFolder, bank ? std::optional{bank->questionTexts} : std::nullopt,
         bank ? bank->fullMarks : std::nullopt},
        start.key.get());
    for (const SummaryMessage& message : report.messages)
        out << terminalText(message.text) << Qt::endl;
    // A run that ends with only warnings still exits 1 when no spreadsheet was written.
    return report.written ? kWritten : kNotWritten;
}

} // namespace korv::tally
