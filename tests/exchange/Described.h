#pragma once

#include "exchange/QuestionFile.h"
#include "exchange/QuestionRules.h"

#include <QStringList>

// What a reader gave, one string a question or refusal, so a table row of a test states
// a whole question in one string.
namespace korv::test {

// "line:type:content:A|B|…:key".
inline QString described(const exchange::ImportedQuestion& question)
{
    using namespace Qt::Literals::StringLiterals;
    QStringList options;
    for (const QString& option : question.options)
        options.append(option);
    while (!options.isEmpty() && options.last().isEmpty())
        options.removeLast();
    return u"%1:%2:%3:%4:%5"_s.arg(question.line)
        .arg(exchange::questionTypeName(question.type), question.content, options.join(u'|'),
             question.key);
}

inline QStringList described(const QList<exchange::ImportedQuestion>& questions)
{
    QStringList lines;
    for (const exchange::ImportedQuestion& question : questions)
        lines.append(described(question));
    return lines;
}

// "line:reason".
inline QStringList described(const QList<exchange::RowRefusal>& refusals)
{
    using namespace Qt::Literals::StringLiterals;
    QStringList lines;
    for (const exchange::RowRefusal& refusal : refusals)
        lines.append(u"%1:%2"_s.arg(refusal.line).arg(refusal.reason));
    return lines;
}

} // namespace korv::test
