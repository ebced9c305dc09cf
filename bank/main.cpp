#include "bank/ExitCode.h"
#include "bank/KorvbankCommand.h"
#include "core/ProgramStart.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace korv::store;
using namespace korv::core;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A settings file that cannot be read ends it before anything is done with the
    // default password.
    const std::variant<korv::core::ProgramStart, QString> start = korv::core::startWithoutWindow(
        u"korvbank"_s, korv::core::EarlySettings(QCoreApplication::applicationDirPath()));
    if (const auto* problem = std::get_if<QString>(&start)) {
        err << *problem << '\n';
        return korv::bank::kFailed;
    }
    return korv::bank::runKorvbank(QCoreApplication::arguments().mid(1),
                                   std::get<korv::core::ProgramStart>(start).settings, out, err);
}
