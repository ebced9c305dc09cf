#include "desk/desk.h"
#include "ui/ProgramStartup.h"
#include "ui/SystemClock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const korv::SystemClock clock;
    korv::Desk desk(korv::startProgram(app, QStringLiteral("korvane")), clock,
                    korv::Desk::defaultLockPath());
    QObject::connect(&desk, &korv::Desk::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!desk.start())
        return 1;
    return QApplication::exec();
}
