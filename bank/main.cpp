#include "bank/KorvbankCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return korv::runKorvbank(QCoreApplication::arguments().mid(1),
                             QCoreApplication::applicationDirPath(), out, err);
}
