#include "init/SettingsTool.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::EarlySettings settings = korv::EarlySettings::ofThisProgram();
    QApplication app(argc, argv);
    const std::optional<korv::ProgramStart> start =
        korv::startProgram(app, u"korvinit"_s, std::move(settings));
    if (!start)
        return 1;
    std::optional<korv::BankOpening> opening = korv::beginBankOpening(start->settings, start->key);
    if (!opening)
        return 1;
    korv::SettingsTool tool(start->settings.bankPath(), start->key.get());
    korv::endProgramOn(&tool, &korv::SettingsTool::finished);
    if (!tool.start())
        return 1;
    opening.reset();
    return QApplication::exec();
}
