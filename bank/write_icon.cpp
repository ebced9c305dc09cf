// Build step: writes the suite's window icon file, so the programs' folder holds
// "icon4.ico" without a binary file in the sources.
#include "bank/DemoPictures.h"

#include <QFile>
#include <QString>

#include <cstdio>

using namespace korv::bank;

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: korv_write_icon FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray icon = korv::bank::suiteIcon();
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
