#include "desk/DeskProgram.h"
#include "desk/EarlyBank.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::core::EarlySettings settings = korv::core::EarlySettings::ofThisProgram();
    // And the bank opened once the key is there.
    korv::desk::EarlyBank bank(settings, u"korvane"_s);
    QApplication app(argc, argv);
    return korv::desk::runDeskProgram(app, std::move(settings), std::move(bank));
}
