#pragma once

#include "bank/KorvbankCommand.h"
#include "store/SuiteSettings.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace korv::test {

// One korvbank command as the program runs it, with what it printed.
struct Run
{
    int code;
    QString out;
    QString err;
};

inline Run korvbank(const QStringList& arguments, const QString& programFolder)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code =
        bank::runKorvbank(arguments, store::SuiteSettings(programFolder), outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

} // namespace korv::test
