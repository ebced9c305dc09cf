#include "ResultFolder.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

const QString kResultEnding = u".mdb"_s;
const QString kJournalEnding = u".attempt"_s;

// `ending` followed by a dot and a number from 2 (later attempts) or 1 (set aside) on.
bool endsWithNumbered(const QString& fileName, const QString& ending)
{
    static const QRegularExpression number(u"\\.[1-9][0-9]*$"_s);
    const QRegularExpressionMatch match = number.match(fileName);
    return match.hasMatch() && QStringView(fileName).left(match.capturedStart()).endsWith(ending);
}

} // namespace

QString resultFolderPath(const QString& jgml)
{
    QString folder = jgml;
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

QString resultFolderFor(const QString& jgml, const QString& fallback)
{
    return jgml.trimmed().isEmpty() ? fallback : resultFolderPath(jgml);
}

QString resultFileName(const QString& number, const QString& name)
{
    return number + name + kResultEnding;
}

bool isResultFileName(const QString& fileName)
{
    return fileName.endsWith(kResultEnding, Qt::CaseSensitive);
}

QString laterAttemptFileName(const QString& number, const QString& name, int attempt)
{
    return resultFileName(number, name) + u'.' + QString::number(attempt);
}

bool isLaterAttemptFileName(const QString& fileName)
{
    return endsWithNumbered(fileName, kResultEnding);
}

QString journalFileName(const QString& number, const QString& name)
{
    return number + name + kJournalEnding;
}

bool isJournalFileName(const QString& fileName)
{
    return fileName.endsWith(kJournalEnding, Qt::CaseSensitive);
}

QString setAsideJournalFileName(const QString& journalFileName, int n)
{
    return journalFileName + u'.' + QString::number(n);
}

bool isSetAsideJournalFileName(const QString& fileName)
{
    return endsWithNumbered(fileName, kJournalEnding);
}

} // namespace korv
