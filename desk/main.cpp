#include "desk/DeskProgram.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::EarlySettings settings = korv::EarlySettings::ofThisProgram();
    QApplication app(argc, argv);
    return korv::runDeskProgram(app, std::move(settings));
}
