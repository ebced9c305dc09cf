#include "QuestionTransfer.h"

#include "bank/ExitCode.h"
#include "exchange/Codecs.h"
#include "exchange/FormatSniffing.h"
#include "exchange/ImportTexts.h"
#include "exchange/QuestionRows.h"
#include "exchange/QuestionRules.h"
#include "store/BankSchema.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "transfer/QuestionExportRun.h"
#include "transfer/QuestionImportRun.h"

#include <QSet>
#include <QTextStream>

#include <optional>

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::transfer;

using namespace Qt::Literals::StringLiterals;

namespace korv::bank {

namespace {

// The arguments of one command: names in order, switches, and options with a value.
struct CommandLine
{
    QStringList names;
    QSet<QString> switches;
    QHash<QString, QString> values;
};

// Nothing when an argument is not one the command knows or an option lacks its value.
std::optional<CommandLine> parsed(const QStringList& arguments, int nameCount,
                                  const QStringList& switches, const QStringList& valued)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (switches.contains(argument)) {
            line.switches.insert(argument);
        } else if (valued.contains(argument)) {
            if (++i == arguments.size())
                return std::nullopt;
            line.values.insert(argument, arguments[i]);
        } else if (argument.startsWith(u"--"_s) || line.names.size() == nameCount) {
            return std::nullopt;
        } else {
            line.names.append(argument);
        }
    }
    if (line.names.size() != nameCount)
        return std::nullopt;
    return line;
}

// From --format, or else from the file by `byFile`; the reason on err when neither says.
std::optional<QuestionFileFormat>
formatFor(const CommandLine& line, const QString& file, QTextStream& err,
          std::optional<QuestionFileFormat> (*byFile)(const QString&))
{
    if (line.values.contains(u"--format"_s)) {
        const QString name = line.values.value(u"--format"_s);
        if (auto format = formatNamed(name))
            return format;
        err << u"不认识的格式“%1”：应为 xlsx、xls、csv、txt、docx、gift 或 aiken。\n"_s.arg(name);
        return std::nullopt;
    }
    if (auto format = byFile(file))
        return format;
    err << u"无法从文件名“%1”看出格式，请用 --format 指定（xlsx、xls、csv、txt、docx、gift、aiken）。\n"_s
               .arg(file);
    return std::nullopt;
}

QString refusalLine(const QString& file, const RowRefusal& refusal)
{
    return refusal.refusesWholeFile() ? u"“%1”：%2"_s.arg(file, refusal.reason)
                                      : u"“%1”%2"_s.arg(file, refusalText(refusal));
}

Database openBank(const QString& path, const DatabaseKey& key)
{
    Database bank = Database::openEncrypted(path, key);
    requireBankTables(bank);
    return bank;
}

} // namespace

int importQuestions(const QStringList& arguments, const DatabaseKey& key, QTextStream& out,
                    QTextStream& err)
{
    const auto line = parsed(
        arguments, 2, {u"--dry-run"_s, u"--skip-bad"_s, u"--allow-duplicates"_s}, {u"--format"_s});
    if (!line)
        return kMisused;
    const QString& bankPath = line->names[0];
    const QString& file = line->names[1];
    const auto format = formatFor(*line, file, err, formatOfFileToImport);
    if (!format)
        return kMisused;

    const bool allowDuplicates = line->switches.contains(u"--allow-duplicates"_s);
    const QuestionFileReading reading = readImportFile({file, *format});
    for (const RowRefusal& refusal : reading.refusals)
        err << refusalLine(file, refusal) << '\n';
    for (const QString& note : reading.notes)
        out << u"“%1”：%2\n"_s.arg(file, note);
    try {
        Database bank = openBank(bankPath, key);
        const ImportPreparation preparation = planImportInto(bank, reading, allowDuplicates);
        const ImportPlan& plan = preparation.plan;
        for (const ImportedQuestion& duplicate : plan.duplicates)
            out << u"跳过：“%1”"_s.arg(file) << duplicateText(duplicate) << '\n';
        for (const QString& overfull : plan.overfullTypes)
            err << overfull << '\n';
        const bool skipBad = line->switches.contains(u"--skip-bad"_s);
        // Skipping every question of a file adds nothing, which is no success: a script
        // that goes on would go on with a bank still without them.
        const bool everyQuestionRefused =
            reading.questions.isEmpty() && !reading.refusals.isEmpty();
        if (!importMayProceed(reading, plan, skipBad) || everyQuestionRefused) {
            err << u"未加入任何题目。\n"_s;
            if (!skipBad && plan.overfullTypes.isEmpty() && !reading.questions.isEmpty())
                err << u"加 --skip-bad 可跳过有错误的题目，只加入其余题目。\n"_s;
            return kFailed;
        }
        const QString counts = importCountsText(plan);
        if (line->switches.contains(u"--dry-run"_s)) {
            out << u"试运行，题库未改动：将加入 %1。\n"_s.arg(counts);
            return kDone;
        }
        out << addImported(bank, preparation).message.text << '\n';
    } catch (const StoreError& error) {
        err << u"无法把题目加入题库“%1”：%2。未加入任何题目。\n"_s.arg(bankPath, error.cause());
        return kFailed;
    }
    return kDone;
}

int exportQuestions(const QStringList& arguments, const DatabaseKey& key, QTextStream& out,
                    QTextStream& err)
{
    const auto line = parsed(arguments, 2, {}, {u"--format"_s, u"--type"_s});
    if (!line)
        return kMisused;
    const QString& bankPath = line->names[0];
    const QString& file = line->names[1];
    const auto format = formatFor(*line, file, err, formatOfPath);
    if (!format)
        return kMisused;
    std::optional<QuestionType> onlyType;
    if (line->values.contains(u"--type"_s)) {
        onlyType = questionTypeNamed(line->values.value(u"--type"_s));
        if (!onlyType) {
            err << u"--type 应为 1～4（单选题、多选题、判断题、填空题）。\n"_s;
            return kMisused;
        }
    }

    QuestionExportOutcome outcome;
    try {
        Database bank = openBank(bankPath, key);
        outcome = exportBank(bank, {file, *format, onlyType});
    } catch (const StoreError& error) {
        err << u"无法读取题库“%1”：%2。\n"_s.arg(bankPath, error.cause());
        return kFailed;
    }
    (outcome.failure ? err : out) << outcome.message.text << '\n';
    return outcome.failure ? kFailed : kDone;
}

int writeTemplate(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() != 1)
        return kMisused;
    const QString& file = arguments[0];
    const auto format = formatOfPath(file);
    if (format != QuestionFileFormat::Xlsx && format != QuestionFileFormat::Csv) {
        err << u"模板文件名应以 .xlsx 或 .csv 结尾。\n"_s;
        return kMisused;
    }
    if (const auto failure = writeFile(file, codecFor(*format)->write(templateQuestions()))) {
        err << u"无法写入“%1”：%2。\n"_s.arg(file, *failure);
        return kFailed;
    }
    out << u"已写出题目模板：%1\n"_s.arg(file);
    return kDone;
}

} // namespace korv::bank
