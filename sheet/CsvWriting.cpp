#include "CsvWriting.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::sheet {

namespace {

// Where the text after any leading 's begins with what a spreadsheet reads as a formula.
// Apostrophes are looked past so that a text beginning with ' and a formula character,
// which the guard itself would write, is guarded too and reads back as it was.
bool looksLikeFormula(const QString& cell)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    qsizetype first = 0;
    while (first < cell.size() && cell[first] == u'\'')
        ++first;
    return first < cell.size() && formulaStarts.contains(cell[first]);
}

QString csvField(const QString& cell)
{
    QString field = guardedCell(cell);
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r'))
        field = u'"' + field.replace(u"\""_s, u"\"\""_s) + u'"';
    return field;
}

} // namespace

QString guardedCell(const QString& cell)
{
    return looksLikeFormula(cell) ? u'\'' + cell : cell;
}

QString unguardedCell(const QString& cell)
{
    return cell.startsWith(u'\'') && looksLikeFormula(cell) ? cell.sliced(1) : cell;
}

QByteArray csvFile(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row)
            fields.append(csvField(cell));
        text += fields.join(u',') + u"\r\n"_s;
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

} // namespace korv::sheet
