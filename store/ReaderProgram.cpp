/*
 * Builds the full path of the reader executable, with the platform's file ending, in the folder of
 * the running program.
 */
#include "ReaderProgram.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

QString readerProgramPath()
{
#ifdef Q_OS_WIN
    const QString name = u"korvreader.exe"_s;
#else
    const QString name = u"korvreader"_s;
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace korv::store
