#include "FormatSniffing.h"

#include "exchange/DocxReading.h"
#include "exchange/TextDecoding.h"
#include "exchange/TextLines.h"

#include <QFile>

using namespace korv::store;

namespace korv::exchange {

namespace {

bool isGiftAnswers(QStringView answers)
{
    answers = answers.trimmed();
    if (answers.startsWith(u'=') || answers.startsWith(u'~'))
        return true;
    const qsizetype feedback = answers.indexOf(u'#');
    const QStringView word = (feedback < 0 ? answers : answers.first(feedback)).trimmed();
    for (QStringView trueFalse : {u"T", u"F", u"TRUE", u"FALSE"}) {
        if (word.compare(trueFalse, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Only the innermost "{" before each "}" is looked at, so that a file of nothing but
// braces costs one pass: "main() { … }" in a programming question is no answer block.
bool holdsGiftAnswerBlock(QStringView text)
{
    qsizetype from = 0;
    for (qsizetype close = text.indexOf(u'}'); close >= 0; close = text.indexOf(u'}', from)) {
        const qsizetype open = text.sliced(from, close - from).lastIndexOf(u'{');
        if (open >= 0 && isGiftAnswers(text.sliced(from + open + 1, close - from - open - 1)))
            return true;
        from = close + 1;
    }
    return false;
}

bool isAikenAnswerLine(QStringView line)
{
    line = line.trimmed();
    if (!line.startsWith(u"ANSWER", Qt::CaseInsensitive))
        return false;
    const QStringView rest = line.sliced(6).trimmed();
    return rest.startsWith(u':') || rest.startsWith(u'：');
}

bool holdsAikenAnswerLine(QStringView text)
{
    bool found = false;
    forEachLine(text, [&found](int, QStringView line) {
        found = isAikenAnswerLine(line);
        return !found;
    });
    return found;
}

} // namespace

QuestionFileFormat formatOfText(QStringView text)
{
    if (holdsGiftAnswerBlock(text))
        return QuestionFileFormat::Gift;
    if (holdsAikenAnswerLine(text))
        return QuestionFileFormat::Aiken;
    return QuestionFileFormat::WordText;
}

std::optional<QuestionFileFormat> formatOfFileToImport(const QString& path)
{
    const auto byName = formatOfPath(path);
    if (byName && byName != QuestionFileFormat::WordText)
        return byName;
    // A file the reader would refuse anyway is left to it, to say why.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestTextFile)
        return byName;
    const QByteArray bytes = file.read(kLargestTextFile);
    // A Word document saved under another name, or under none, is still one.
    if (looksLikeDocx(bytes))
        return QuestionFileFormat::Docx;
    if (!byName)
        return byName;
    const auto text = decodedText(bytes);
    return text ? formatOfText(*text) : byName;
}

} // namespace korv::exchange
