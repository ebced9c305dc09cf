/*
 * Starts korvinit. It reads the early settings, builds the application, starts the program to get
 * its settings and key, and begins opening the bank. It then hands the bank path and key to
 * SettingsTool and runs the event loop until the tool's finished signal ends it. Any failed step
 * returns 1.
 */
#include "init/SettingsTool.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::init;

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::core::EarlySettings settings = korv::core::EarlySettings::ofThisProgram();
    QApplication app(argc, argv);
    const std::optional<korv::core::ProgramStart> start =
        korv::ui::startProgram(app, u"korvinit"_s, std::move(settings));
    if (!start)
        return 1;
    std::optional<korv::store::BankOpening> opening =
        korv::ui::beginBankOpening(start->settings, start->key);
    if (!opening)
        return 1;
    korv::init::SettingsTool tool(start->settings.bankPath(), start->key.get());
    korv::ui::endProgramOn(&tool, &korv::init::SettingsTool::finished);
    if (!tool.start())
        return 1;
    // Released only once the tool has opened the bank itself and shown its window.
    opening.reset();
    return QApplication::exec();
}
