#include "exchange/Codecs.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextLines.h"
#include "exchange/WordText.h"

#include <QRegularExpression>

#include <algorithm>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// Questions as a teacher's Word document reads once pasted into a text file: type
// headings ("一、单选题（每题2分）"), numbered questions, options on their own lines or
// several on one, and an answer line after each.

const QString kLineEnd = u"\r\n"_s; // what Notepad and Word on Windows expect

const LinePattern& answerLine()
{
    static const LinePattern pattern{
        QRegularExpression(u"^(?:【\\s*(?:正确答案|参考答案|答案)\\s*】\\s*[：:]?|"
                           "(?:正确答案|参考答案|答案)\\s*[：:])\\s*(.*)$"_s),
        u"【正参答"};
    return pattern;
}

const LinePattern& numberedHeading()
{
    static const LinePattern pattern{
        QRegularExpression(u"^[一二三四五六七八九十]+\\s*[、.．]\\s*(.*)$"_s),
        u"一二三四五六七八九十"};
    return pattern;
}

const LinePattern& numberedQuestion()
{
    // "1.5倍" begins a sentence, not question 1.
    static const LinePattern pattern{
        QRegularExpression(u"^(?:\\d+\\s*[.、．](?!\\d)|[（(]\\s*\\d+\\s*[）)])\\s*(.*)$"_s),
        u"0123456789（("};
    return pattern;
}

// An option's label anywhere in a line; a letter right after a Latin letter or digit
// is part of a word ("Plan B."), not a label.
const QRegularExpression& optionLabel()
{
    static const QRegularExpression pattern(
        u"[（(]\\s*([A-EＡ-Ｅ])\\s*[）)]|(?<![A-Za-z0-9])([A-EＡ-Ｅ])\\s*[.、．)）]"_s);
    return pattern;
}

// Teachers' papers often carry an explanation after the answer; it is not part of the
// question and the bank has no place for it.
const QRegularExpression& explanationLine()
{
    static const QRegularExpression pattern(u"^[【\\[]?\\s*(?:解析|分析|点评|详解|考点|难度)"_s);
    return pattern;
}

// Where a type name ends and a marks note may begin: "单项选择题（每题2分，共8分）",
// "单选题：共10题", "单选题 每题2分".
qsizetype endOfTypeName(QStringView heading)
{
    for (qsizetype i = 0; i < heading.size(); ++i) {
        if (heading[i].isSpace() || QStringView(u"（(：:").contains(heading[i]))
            return i;
    }
    return heading.size();
}

// The type a heading names; nothing when it names none.
std::optional<QuestionType> typeOfHeading(QStringView heading)
{
    const QStringView name = heading.first(endOfTypeName(heading));
    if (name.isEmpty() || name[0].isDigit())
        return std::nullopt;
    return questionTypeNamed(name);
}

// A heading without its number counts only when nothing but a bracketed or colon note
// follows the name: a stem may well begin with "判断".
bool isBareHeading(QStringView line)
{
    if (!typeOfHeading(line))
        return false;
    const QStringView note = line.sliced(endOfTypeName(line)).trimmed();
    return note.isEmpty() || QStringView(u"（(：:").contains(note[0]);
}

int optionOfLetter(QChar letter)
{
    return letter >= QChar(0xFF21) ? letter.unicode() - 0xFF21 : letter.unicode() - u'A';
}

struct OptionText
{
    int option;
    QStringView text;
};

// The options a line holds when it begins with a label: "A. 键盘  B. 鼠标" gives two.
// A later label counts only as the next letter, so "A. 维生素C. 的作用" stays one option.
QList<OptionText> optionsOnLine(QStringView line)
{
    struct Label
    {
        int option;
        qsizetype start;
        qsizetype textStart;
    };
    QList<Label> labels;
    QRegularExpressionMatchIterator matches = optionLabel().globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView letter =
            match.hasCaptured(1) ? match.capturedView(1) : match.capturedView(2);
        const int option = optionOfLetter(letter[0]);
        if (labels.isEmpty() && match.capturedStart() != 0)
            return {};
        if (!labels.isEmpty() && option != labels.last().option + 1)
            continue;
        labels.append({option, match.capturedStart(), match.capturedEnd()});
        if (option == 4)
            break;
    }
    QList<OptionText> options;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const qsizetype end = i + 1 < labels.size() ? labels[i + 1].start : line.size();
        options.append({labels[i].option,
                        line.sliced(labels[i].textStart, end - labels[i].textStart).trimmed()});
    }
    return options;
}

// A question under no heading, or under one that names no type ("一、选择题"), is
// known by its options and answer.
QuestionType inferredType(const ImportedQuestion& question)
{
    const bool hasOptions = std::any_of(question.options.begin(), question.options.end(),
                                        [](const QString& option) { return !option.isEmpty(); });
    if (hasOptions) {
        const bool severalRight = normalisedLetters(question.key).size() > 1;
        return severalRight || !question.options[4].isEmpty() ? QuestionType::MultipleChoice
                                                              : QuestionType::SingleChoice;
    }
    return trueFalseKey(question.key).isEmpty() ? QuestionType::FillIn : QuestionType::TrueFalse;
}

void appendContinuation(QString& text, QStringView line)
{
    if (!text.isEmpty())
        text.append(u'\n');
    text.append(line);
}

class WordTextReader
{
public:
    explicit WordTextReader(QuestionCollector& collector) : m_collector(collector) {}

    // False once the reading is full.
    bool readLine(int number, QStringView line);
    void finish() { finishQuestion(); }

private:
    // Where the reader is: a question is open from its number to the next number or
    // heading; lines outside one are a title or notes (Preamble) unless they follow an
    // answered question, where a question without its number would be lost unseen.
    enum class Place
    {
        Preamble,
        Stem,
        Options,
        Answered,
        Explanation,
        Stray
    };

    void startQuestion(int number, QStringView text);
    void finishQuestion();
    void readOptions(const QList<OptionText>& options);
    void readOtherText(int number, QStringView line);

    QuestionCollector& m_collector;
    std::optional<QuestionType> m_headingType;
    Place m_place = Place::Preamble;
    ImportedQuestion m_question;
    int m_lastOption = -1;
};

bool WordTextReader::readLine(int number, QStringView rawLine)
{
    const QStringView line = rawLine.trimmed();
    if (line.isEmpty())
        return true;
    const bool inQuestion = m_place == Place::Stem || m_place == Place::Options;
    if (const auto answer = matchOf(answerLine(), line);
        answer && (inQuestion || m_place == Place::Answered)) {
        m_question.key = answer->captured(1);
        m_place = Place::Answered;
    } else if (const auto heading = matchOf(numberedHeading(), line);
               heading || isBareHeading(line)) {
        finishQuestion();
        m_headingType = typeOfHeading(heading ? heading->capturedView(1) : line);
        m_place = Place::Preamble;
    } else if (const auto question = matchOf(numberedQuestion(), line)) {
        finishQuestion();
        startQuestion(number, question->capturedView(1));
    } else if (const QList<OptionText> options =
                   inQuestion ? optionsOnLine(line) : QList<OptionText>();
               !options.isEmpty()) {
        readOptions(options);
    } else {
        readOtherText(number, line);
    }
    return !m_collector.full();
}

void WordTextReader::startQuestion(int number, QStringView text)
{
    m_question = {};
    m_question.line = number;
    m_question.content = text.toString();
    m_lastOption = -1;
    m_place = Place::Stem;
}

void WordTextReader::readOptions(const QList<OptionText>& options)
{
    for (const OptionText& option : options)
        m_question.options[static_cast<std::size_t>(option.option)] = option.text.toString();
    m_lastOption = options.last().option;
    m_place = Place::Options;
}

void WordTextReader::readOtherText(int number, QStringView line)
{
    switch (m_place) {
    case Place::Stem:
        appendContinuation(m_question.content, line);
        break;
    case Place::Options:
        appendContinuation(m_question.options[static_cast<std::size_t>(m_lastOption)], line);
        break;
    case Place::Answered:
        if (explanationLine().match(line).hasMatch()) {
            m_place = Place::Explanation;
        } else {
            m_collector.refuse(number, u"这一行不属于任何题目：每道题应以题号开头（如“1.”）"_s);
            m_place = Place::Stray;
        }
        break;
    case Place::Preamble:
    case Place::Explanation:
    case Place::Stray:
        break;
    }
}

void WordTextReader::finishQuestion()
{
    if (m_place == Place::Preamble)
        return;
    m_question.type = m_headingType.value_or(inferredType(m_question));
    if (m_question.type == QuestionType::FillIn)
        m_question.key = fillInKeyOfWritten(m_question.key);
    if (m_place == Place::Stem || m_place == Place::Options)
        m_collector.refuse(m_question.line, u"没有答案：题目之后应有一行“答案：…”"_s,
                           std::move(m_question));
    else
        m_collector.add(std::move(m_question));
    m_place = Place::Preamble;
}

class WordTextCodec final : public QuestionFileCodec
{
public:
    QByteArray write(const QList<Question>& questions) const override;

    qsizetype largestFile() const override { return kLargestTextFile; }

protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override;
};

QuestionFileReading WordTextCodec::readWithinLimit(const QByteArray& file) const
{
    auto text = questionFileText(file);
    if (auto* refusal = std::get_if<RowRefusal>(&text))
        return {{}, {*refusal}};
    return questionsFromWordText(std::get<QString>(text));
}

// Several lines stay several lines: the reader joins a question's lines again.
void appendLines(QStringList& text, const QString& label, const QString& value)
{
    const QStringList lines = nonBlankLines(value);
    text.append(label + lines.value(0));
    for (qsizetype i = 1; i < lines.size(); ++i)
        text.append(lines[i]);
}

void appendQuestion(QStringList& text, int number, const ImportedQuestion& question)
{
    appendLines(text, QString::number(number) + u". "_s, question.content);
    for (int i = 0; i < writtenOptionCount(question); ++i) {
        appendLines(text, QChar(u'A' + i) + u". "_s, question.options[static_cast<std::size_t>(i)]);
    }
    appendLines(text, u"答案："_s, writtenKey(question));
    text.append(QString());
}

QByteArray WordTextCodec::write(const QList<Question>& questions) const
{
    QString text;
    for (const QString& line : wordTextLines(questions))
        text += line + kLineEnd;
    // The mark tells Notepad on older Windows that this is UTF-8 rather than GBK.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

} // namespace

QuestionFileReading questionsFromWordText(QStringView text)
{
    QuestionCollector collector;
    WordTextReader reader(collector);
    forEachLine(text,
                [&reader](int number, QStringView line) { return reader.readLine(number, line); });
    reader.finish();
    return std::move(collector).finished(
        u"文件中没有找到题目：每道题应以题号开头（如“1.”），其后有一行“答案：…”"_s);
}

QStringList wordTextLines(const QList<Question>& questions)
{
    static const QString kHeadingNumerals = u"一二三四"_s;
    QStringList text;
    int headings = 0;
    for (QuestionType type : kQuestionTypes) {
        int number = 0;
        for (const Question& question : questions) {
            if (typeOfQuestion(question) != type)
                continue;
            if (number == 0) {
                text.append(kHeadingNumerals[headings++] + u"、"_s + questionTypeName(type));
                text.append(QString());
            }
            appendQuestion(text, ++number, importedFrom(question));
        }
    }
    return text;
}

std::unique_ptr<QuestionFileCodec> wordTextCodec()
{
    return std::make_unique<WordTextCodec>();
}

} // namespace korv::exchange
