#include "store/StoreError.h"
#include "tally/Form1.h"
#include "tally/TallyBank.h"
#include "tally/TallyCommand.h"
#include "ui/MessageBox.h"
#include "ui/ProgramStartup.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int runWindow(int argc, char* argv[], korv::EarlySettings early)
{
    QApplication app(argc, argv);
    const std::optional<korv::ProgramStart> start =
        korv::startProgram(app, u"korvtally"_s, std::move(early));
    if (!start)
        return 1;
    const korv::SuiteSettings& settings = start->settings;
    std::optional<korv::BankOpening> opening = korv::beginBankOpening(settings, start->key);
    if (!opening)
        return 1;
    const korv::DatabaseKey& key = start->key.get();
    korv::TallyBank bank;
    try {
        bank = korv::readTallyBank(settings.bankPath(), key);
    } catch (const korv::StoreError& error) {
        korv::MessageBox::critical(
            nullptr, u"无法打开题库文件“%1”：\r%2。"_s.arg(
                         QDir::toNativeSeparators(settings.bankPath()), error.cause()));
        return 1;
    }
    opening.reset();
    if (!bank.jgml) {
        korv::MessageBox::critical(nullptr, u"题库中没有设置记录，请先用 korvinit 设置考试。"_s);
        return 1;
    }
    korv::tally::Form1 window(*bank.jgml, settings.programFolder(), key,
                              std::move(bank.questionTexts));
    korv::endProgramOn(&window, &korv::tally::Form1::finished);
    window.show();
    return QApplication::exec();
}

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
    korv::EarlySettings early = korv::EarlySettings::ofThisProgram();
    // Told apart before any application object exists, so the summary made from a
    // terminal needs no display.
    const korv::TallyArguments arguments = korv::parseTallyArguments(argumentsOf(argc, argv));
    if (std::holds_alternative<std::monostate>(arguments))
        return runWindow(argc, argv, std::move(early));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (const auto* problem = std::get_if<QString>(&arguments)) {
        out << *problem << Qt::endl;
        return 2;
    }
    return korv::runTallyCommand(std::get<korv::TallyCommandLine>(arguments), std::move(early),
                                 out);
}
