#include "bank/KorvbankCommand.h"
#include "store/SuiteSettings.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const korv::SuiteSettings settings(QCoreApplication::applicationDirPath());
    return korv::runKorvbank(QCoreApplication::arguments().mid(1), settings, out, err);
}
