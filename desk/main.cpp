#include "desk/desk.h"
#include "ui/ProgramStartup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    korv::Desk desk(korv::startProgram(app, QStringLiteral("korvane")));
    if (!desk.start())
        return 1;
    return QApplication::exec();
}
