#include "desk/DeskProgram.h"
#include "desk/EarlyBank.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::EarlySettings settings = korv::EarlySettings::ofThisProgram();
    // And the bank opened once the key is there.
    korv::EarlyBank bank(settings, u"korvane"_s);
    QApplication app(argc, argv);
    return korv::runDeskProgram(app, std::move(settings), std::move(bank));
}
