/*
 * Pieces that the readers of text question files share. A file is decoded first, and refused whole
 * when it cannot be read or holds only blanks. Lines are matched against patterns, with a cheap
 * first-character test before the regular expression. Questions flow into a QuestionCollector,
 * which settles each as it arrives, gathers refusals, and is finished once, on an rvalue, moving
 * its reading out.
 */
#include "TextLines.h"

#include "exchange/QuestionRules.h"
#include "exchange/TextDecoding.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

std::variant<QString, RowRefusal> questionFileText(const QByteArray& file)
{
    std::optional<QString> text = decodedText(file);
    if (!text)
        return RowRefusal{0, u"文件不是可以识别的文本：请存为UTF-8或GB18030编码的纯文本"_s,
                          std::nullopt};
    // A file of only whitespace counts as empty.
    if (text->trimmed().isEmpty())
        return RowRefusal{0, u"文件是空的"_s, std::nullopt};
    return std::move(*text);
}

std::optional<QRegularExpressionMatch> matchOf(const LinePattern& pattern, QStringView line)
{
    // An empty firstCharacters skips the test. Otherwise line must not be empty, since its first
    // character is read.
    if (!pattern.firstCharacters.isEmpty() && !pattern.firstCharacters.contains(line.front()))
        return std::nullopt;
    QRegularExpressionMatch match = pattern.pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match;
}

QStringList nonBlankLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&lines](int, QStringView line) {
        if (!line.trimmed().isEmpty())
            lines.append(line.toString());
        return true;
    });
    return lines;
}

int writtenOptionCount(const ImportedQuestion& question)
{
    int most = 0;
    // A single choice counts up to D and a multiple choice up to E; other types count 0.
    if (question.type == QuestionType::SingleChoice)
        most = 4;
    else if (question.type == QuestionType::MultipleChoice)
        most = 5;
    int count = 0;
    // Like the bank's rule, this is the place after the last non-blank option: A and C written
    // give 3.
    for (int i = 0; i < most; ++i) {
        if (!question.options[static_cast<std::size_t>(i)].trimmed().isEmpty())
            count = i + 1;
    }
    return count;
}

QString tooManyOptionsReason(int optionCount)
{
    return u"有%1个选项，题库的选择题最多五个（A～E）"_s.arg(optionCount);
}

void QuestionCollector::add(ImportedQuestion question)
{
    if (std::optional<QString> reason = settleQuestion(question))
        refuse(question.line, *reason, std::move(question));
    else
        m_reading.questions.append(std::move(question));
}

void QuestionCollector::refuse(int line, const QString& reason,
                               std::optional<ImportedQuestion> asRead)
{
    m_reading.refusals.append({line, reason, std::move(asRead)});
}

bool QuestionCollector::full() const
{
    // Questions and refusals count together, and the collector is full once their sum passes
    // kMostEntries.
    return m_reading.questions.size() + m_reading.refusals.size() > kMostEntries;
}

QuestionFileReading QuestionCollector::finished(const QString& nothingFound) &&
{
    // Over the limit, everything collected is dropped for one line-0 refusal.
    if (full()) {
        return {{},
                {{0, u"文件中的题目超过%1道，远多于题库所能容纳的，不能导入"_s.arg(kMostEntries),
                  std::nullopt}}};
    }
    // nothingFound is used only when neither a question nor a refusal was collected.
    if (m_reading.questions.isEmpty() && m_reading.refusals.isEmpty())
        m_reading.refusals.append({0, nothingFound, std::nullopt});
    return std::move(m_reading);
}

} // namespace korv::exchange
