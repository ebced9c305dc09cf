#include "desk/DeskProgram.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return korv::runDeskProgram(app);
}
