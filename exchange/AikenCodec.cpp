#include "exchange/Codecs.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextLines.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// Aiken, the learning platform's simplest format: single choice only, the question,
// then "A. …" or "A) …" options, then "ANSWER: B".

const LinePattern& optionLine()
{
    static const LinePattern pattern{QRegularExpression(u"^([A-Z])\\s*[.)．）](\\s*)(\\S.*)$"_s),
                                     u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    return pattern;
}

// Whether a line that matches optionLine() is an option. The platform reads "A)Correct"
// as one too; without the blank, a label counts only as "A" or once the options have
// begun, so that "U.S.A 的…" stays a line of the question.
bool isOption(const QRegularExpressionMatch& match, int optionCount)
{
    return !match.capturedView(2).isEmpty() || optionCount > 0 || match.capturedView(1) == u"A";
}

const LinePattern& answerLine()
{
    static const LinePattern pattern{QRegularExpression(u"^ANSWER\\s*[:：]\\s*(.*)$"_s,
                                                        QRegularExpression::CaseInsensitiveOption),
                                     u"Aa"};
    return pattern;
}

class AikenReader
{
public:
    explicit AikenReader(QuestionCollector& collector) : m_collector(collector) {}

    // False once the reading is full.
    bool readLine(int number, QStringView line);
    // A question still open at the end of the file has no answer line.
    void finish();

private:
    void startQuestion(int number, QStringView text);
    void readOption(int number, QChar letter, QStringView text);
    void readAnswer(int number, QStringView answer);
    void refuseQuestion(const QString& reason);

    QuestionCollector& m_collector;
    bool m_open = false;
    ImportedQuestion m_question;
    int m_optionCount = 0;
    QString m_fault; // what is wrong with the open question once it is known
};

bool AikenReader::readLine(int number, QStringView rawLine)
{
    const QStringView line = rawLine.trimmed();
    if (line.isEmpty())
        return true;
    if (const auto answer = matchOf(answerLine(), line)) {
        readAnswer(number, answer->capturedView(1));
    } else if (const auto option = m_open ? matchOf(optionLine(), line) : std::nullopt;
               option && isOption(*option, m_optionCount)) {
        readOption(number, option->capturedView(1)[0], option->capturedView(3));
    } else if (m_open && m_optionCount == 0) {
        m_question.content += u'\n' + line.toString();
    } else {
        // A line of text after the options begins the next question: this one has
        // no answer line, and the next still counts.
        if (m_open)
            refuseQuestion(u"没有答案行（如“ANSWER: B”）"_s);
        startQuestion(number, line);
    }
    return !m_collector.full();
}

void AikenReader::startQuestion(int number, QStringView text)
{
    m_open = true;
    m_question = {};
    m_question.line = number;
    m_question.content = text.toString();
    m_optionCount = 0;
    m_fault.clear();
}

void AikenReader::readOption(int number, QChar letter, QStringView text)
{
    const int option = letter.unicode() - u'A';
    if (option != m_optionCount && m_fault.isEmpty()) {
        m_fault = u"选项应按A、B、C…的顺序排列，第%1行却是选项%2"_s.arg(number).arg(letter);
    }
    if (option < int(m_question.options.size()))
        m_question.options[static_cast<std::size_t>(option)] = text.toString();
    m_optionCount = std::max(m_optionCount, option + 1);
}

void AikenReader::readAnswer(int number, QStringView answer)
{
    if (!m_open) {
        m_collector.refuse(number, u"“ANSWER:”行之前没有题目"_s);
        return;
    }
    m_open = false;
    m_question.key = answer.toString();
    if (m_optionCount == 0)
        refuseQuestion(u"没有选项（如“A. …”）"_s);
    else if (!m_fault.isEmpty())
        refuseQuestion(m_fault);
    else if (m_optionCount > int(m_question.options.size()))
        refuseQuestion(tooManyOptionsReason(m_optionCount));
    else
        m_collector.add(std::move(m_question));
}

void AikenReader::refuseQuestion(const QString& reason)
{
    m_collector.refuse(m_question.line, reason, std::move(m_question));
    m_open = false;
}

void AikenReader::finish()
{
    if (m_open)
        refuseQuestion(u"没有答案行（如“ANSWER: B”）"_s);
}

class AikenCodec final : public QuestionFileCodec
{
public:
    bool canHold(QuestionType type) const override { return type == QuestionType::SingleChoice; }
    QByteArray write(const QList<Question>& questions) const override;

    qsizetype largestFile() const override { return kLargestTextFile; }

protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override;
};

QuestionFileReading AikenCodec::readWithinLimit(const QByteArray& file) const
{
    auto text = questionFileText(file);
    if (auto* refusal = std::get_if<RowRefusal>(&text))
        return {{}, {*refusal}};
    QuestionCollector collector;
    AikenReader reader(collector);
    forEachLine(std::get<QString>(text),
                [&reader](int number, QStringView line) { return reader.readLine(number, line); });
    reader.finish();
    return std::move(collector).finished(
        u"文件中没有找到Aiken题目：每道题是题目一行、“A. …”选项，再加一行“ANSWER: B”"_s);
}

QByteArray AikenCodec::write(const QList<Question>& questions) const
{
    QString text;
    for (const Question& bankQuestion : questions) {
        const ImportedQuestion question = importedFrom(bankQuestion);
        if (!canHold(question.type))
            continue;
        text += nonBlankLines(question.content).join(u'\n') + u'\n';
        for (int i = 0; i < writtenOptionCount(question); ++i) {
            // An option is one line in Aiken.
            const QString option =
                nonBlankLines(question.options[static_cast<std::size_t>(i)]).join(u' ');
            text += QChar(u'A' + i) + u". "_s + option + u'\n';
        }
        text += u"ANSWER: "_s + question.key.trimmed() + u"\n\n"_s;
    }
    return text.toUtf8();
}

} // namespace

std::unique_ptr<QuestionFileCodec> aikenCodec()
{
    return std::make_unique<AikenCodec>();
}

} // namespace korv::exchange
