#include "core/AnswerRules.h"
#include "exchange/Codecs.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextLines.h"

#include <algorithm>
#include <variant>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// GIFT, the text format of the largest open-source learning platform: questions
// separated by blank lines, the answers in braces, "//" comment lines, and
// "$CATEGORY:" lines that put the questions after them into a category.

constexpr QStringView kSpecialCharacters = u"~=#{}:";

// The first `what` at or after `from` that no backslash escapes; -1 when none.
// `from` must not fall between a backslash and the character it escapes.
qsizetype findUnescaped(QStringView text, QStringView what, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text.sliced(i).startsWith(what))
            return i;
    }
    return -1;
}

QString unescaped(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'\\' && next == u'n') {
            plain += u'\n';
            ++i;
        } else if (text[i] == u'\\' && (next == u'\\' || kSpecialCharacters.contains(next))) {
            plain += next;
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// A bank text as one GIFT line: a blank line would end the question.
QString escaped(const QString& text)
{
    QString gift;
    gift.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\n') {
            gift += u"\\n"_s;
        } else if (c != u'\r') {
            if (c == u'\\' || kSpecialCharacters.contains(c))
                gift += u'\\';
            gift += c;
        }
    }
    return gift;
}

// The chapter a category names: the last part of its path ("$course$/top/第一章"),
// where "//" is a slash within a name.
QString chapterOfCategory(QStringView path)
{
    QString name;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != u'/') {
            name += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == u'/') {
            name += u'/';
            ++i;
        } else {
            name.clear();
        }
    }
    name = name.trimmed();
    if (name == u"top"_s || (name.size() > 1 && name.startsWith(u'$') && name.endsWith(u'$')))
        return {};
    return name;
}

// One line, whatever the bank holds: the category ends at the line's end.
QString categoryPath(const QString& chapter)
{
    QString path = chapter;
    for (QChar& c : path) {
        if (c == u'\n' || c == u'\r')
            c = u' ';
    }
    return path.replace(u'/', u"//"_s);
}

// The length of the format tag the text begins with ("[html]"); 0 when none.
qsizetype formatTagLength(QStringView text)
{
    for (QStringView tag : {u"[html]", u"[moodle]", u"[plain]", u"[markdown]"}) {
        if (text.startsWith(tag, Qt::CaseInsensitive))
            return tag.size();
    }
    return 0;
}

// The question text begins after an optional "::title::" and format tag.
QStringView questionText(QStringView block)
{
    QStringView text = block.trimmed();
    if (text.startsWith(u"::")) {
        const qsizetype titleEnd = findUnescaped(text, u"::", 2);
        if (titleEnd >= 0)
            text = text.sliced(titleEnd + 2).trimmed();
    }
    return text.sliced(formatTagLength(text)).trimmed();
}

// Long answer blocks are cut in a refusal: the teacher needs only to find it.
QString excerpt(QStringView text)
{
    constexpr qsizetype kShown = 30;
    const QString shown = text.first(std::min(text.size(), kShown)).toString().simplified();
    return text.size() > kShown ? shown + u"…"_s : shown;
}

struct GiftAnswer
{
    bool right = false; // "=" rather than "~"
    double weight = 0;  // from "%50%"; 0 without one
    bool weighted = false;
    QString text;
};

GiftAnswer answerOf(QChar mark, QStringView body)
{
    GiftAnswer answer;
    answer.right = mark == u'=';
    body = body.trimmed();
    if (body.startsWith(u'%')) {
        const qsizetype weightEnd = body.indexOf(u'%', 1);
        bool isNumber = false;
        const double weight = weightEnd > 0 ? body.sliced(1, weightEnd - 1).toDouble(&isNumber) : 0;
        if (isNumber) {
            answer.weight = weight;
            answer.weighted = true;
            body = body.sliced(weightEnd + 1);
        }
    }
    const qsizetype feedback = findUnescaped(body, u"#");
    if (feedback >= 0)
        body = body.first(feedback);
    // The platform's own export writes "[plain]" before every answer, as before a text.
    body = body.trimmed();
    answer.text = unescaped(body.sliced(formatTagLength(body))).trimmed();
    return answer;
}

// What an answer block gives the bank: the type, the options and the key.
struct AnswerBlock
{
    QuestionType type = QuestionType::FillIn;
    std::array<QString, 5> options;
    QString key;
};

std::variant<AnswerBlock, QString> trueFalseBlock(QStringView block)
{
    const qsizetype feedback = findUnescaped(block, u"#");
    const QString word = unescaped(feedback < 0 ? block : block.first(feedback)).trimmed();
    for (const auto& [spelling, key] : {std::pair{u"T"_s, u"Y"_s}, std::pair{u"TRUE"_s, u"Y"_s},
                                        std::pair{u"F"_s, u"N"_s}, std::pair{u"FALSE"_s, u"N"_s}}) {
        if (word.compare(spelling, Qt::CaseInsensitive) == 0)
            return AnswerBlock{QuestionType::TrueFalse, {}, key};
    }
    return u"答案块“{%1}”无法识别：既没有“=”“~”答案，也不是“T”或“F”"_s.arg(excerpt(block));
}

std::variant<AnswerBlock, QString> choiceBlock(const QList<GiftAnswer>& answers)
{
    // Several right answers carry weights ("~%50%"); a second "=" instead means either
    // one is enough, which no bank question can say.
    const bool weighted = std::any_of(answers.begin(), answers.end(),
                                      [](const GiftAnswer& a) { return !a.right && a.weight > 0; });
    const auto equalsCount =
        std::count_if(answers.begin(), answers.end(), [](const GiftAnswer& a) { return a.right; });
    if (!weighted && equalsCount > 1) {
        return u"有%1个都算对的答案（“=”），题库的单选题只能有一个正确答案"_s.arg(equalsCount);
    }
    AnswerBlock block;
    block.type = weighted ? QuestionType::MultipleChoice : QuestionType::SingleChoice;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        block.options[static_cast<std::size_t>(i)] = answers[i].text;
        if (answers[i].right || answers[i].weight > 0)
            block.key += QChar(u'A' + int(i));
    }
    return block;
}

QString weightText(double weight)
{
    return QString::number(weight, 'g', 7); // 33.33333 as the platform lists it
}

// Every answer of a short answer question earns the whole marks, or the bank cannot
// say what it earns.
std::variant<AnswerBlock, QString> shortAnswerBlock(const QList<GiftAnswer>& answers)
{
    QStringList accepted;
    for (const GiftAnswer& answer : answers) {
        if (answer.weighted && answer.weight != 100) {
            return u"简答题的答案“%1”只得%2%的分，题库的填空题只有全对和不对"_s.arg(
                answer.text, weightText(answer.weight));
        }
        // The bank keeps accepted answers one a line, and an answer box takes one line.
        if (answer.text.contains(u'\n'))
            return u"简答题的答案“%1”有多行，填空题的答案只能是一行"_s.arg(excerpt(answer.text));
        accepted.append(answer.text);
    }
    return AnswerBlock{QuestionType::FillIn, {}, fillInKey(accepted)};
}

std::variant<AnswerBlock, QString> answerBlockOf(QStringView block)
{
    // What follows "####" is feedback on the whole question, whose "=" and "~" are text.
    const qsizetype generalFeedback = findUnescaped(block, u"####");
    if (generalFeedback >= 0)
        block = block.first(generalFeedback);
    block = block.trimmed();
    if (block.isEmpty())
        return u"论述题（答案块为空），题库没有这种题型"_s;
    if (block.startsWith(u'#'))
        return u"数值题（答案块以“#”开头），题库没有这种题型"_s;

    constexpr qsizetype kMostOptions = std::tuple_size_v<decltype(AnswerBlock::options)>;
    constexpr qsizetype kMostAnswers = std::max<qsizetype>(kMostOptions, kMostAcceptedAnswers);
    // Answers are counted, but only as many kept as the bank could take: a block of a
    // million "~" costs nothing.
    QList<qsizetype> marks;
    qsizetype rightCount = 0;
    qsizetype wrongCount = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (block[i] == u'\\') {
            ++i;
            continue;
        }
        if (block[i] != u'=' && block[i] != u'~')
            continue;
        ++(block[i] == u'=' ? rightCount : wrongCount);
        if (marks.size() < kMostAnswers)
            marks.append(i);
    }
    if (marks.isEmpty())
        return trueFalseBlock(block);
    if (marks.first() != 0)
        return u"答案块“{%1}”无法识别：答案之前有多余的文字"_s.arg(excerpt(block));
    // Only pairs make a matching question: "->" in a choice or a single answer is text
    // (a menu path such as "文件->保存").
    if (wrongCount == 0 && rightCount > 1 && findUnescaped(block, u"->") >= 0)
        return u"匹配题（答案中有“->”），题库没有这种题型"_s;
    if (wrongCount == 0 && rightCount > kMostAcceptedAnswers)
        return u"简答题有%1个可接受的答案，题库的填空题最多只能保存%2个"_s.arg(rightCount)
            .arg(kMostAcceptedAnswers);
    if (wrongCount > 0 && rightCount + wrongCount > kMostOptions)
        return tooManyOptionsReason(int(rightCount + wrongCount));

    QList<GiftAnswer> answers;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const qsizetype end = i + 1 < marks.size() ? marks[i + 1] : block.size();
        answers.append(answerOf(block[marks[i]], block.sliced(marks[i] + 1, end - marks[i] - 1)));
    }
    if (wrongCount == 0)
        return shortAnswerBlock(answers);
    return choiceBlock(answers);
}

// The question of one block, not yet settled, or why the bank cannot hold it.
std::variant<ImportedQuestion, QString> questionOfBlock(QStringView block)
{
    const QStringView text = questionText(block);
    const qsizetype open = findUnescaped(text, u"{");
    if (open < 0)
        return u"只有文字而没有答案块“{…}”：这是说明文字，题库没有这种题型"_s;
    const qsizetype close = findUnescaped(text, u"}", open + 1);
    if (close < 0)
        return u"答案块缺少结束的“}”"_s;
    const QStringView after = text.sliced(close + 1);
    if (findUnescaped(after, u"{") >= 0)
        return u"题目中有多个答案块（完形填空），题库没有这种题型"_s;

    auto answers = answerBlockOf(text.sliced(open + 1, close - open - 1));
    if (const QString* reason = std::get_if<QString>(&answers))
        return *reason;
    AnswerBlock& answerBlock = std::get<AnswerBlock>(answers);
    ImportedQuestion question;
    question.type = answerBlock.type;
    question.options = std::move(answerBlock.options);
    question.key = std::move(answerBlock.key);
    question.content = unescaped(text.first(open));
    // A block mid-sentence ("北京是{=中国 ~日本}的首都。") marks where the blank is.
    if (!after.trimmed().isEmpty()) {
        question.content += question.type == QuestionType::FillIn ? u"______"_s : u"（　）"_s;
        question.content += unescaped(after);
    }
    return question;
}

class GiftReader
{
public:
    explicit GiftReader(QuestionCollector& collector) : m_collector(collector) {}

    // False once the reading is full.
    bool readLine(int number, QStringView line);
    void finishBlock();

private:
    QuestionCollector& m_collector;
    QString m_chapter;
    QString m_block; // its lines without comments
    int m_blockLine = 0;
};

bool GiftReader::readLine(int number, QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty()) {
        finishBlock();
    } else if (trimmed.startsWith(u"$CATEGORY:", Qt::CaseInsensitive)) {
        finishBlock();
        m_chapter = chapterOfCategory(trimmed.sliced(10));
    } else if (!trimmed.startsWith(u"//")) {
        if (m_block.isEmpty())
            m_blockLine = number;
        else
            m_block += u'\n';
        m_block += line;
    }
    return !m_collector.full();
}

void GiftReader::finishBlock()
{
    if (m_block.isEmpty())
        return;
    auto question = questionOfBlock(m_block);
    if (const QString* reason = std::get_if<QString>(&question)) {
        m_collector.refuse(m_blockLine, *reason);
    } else {
        ImportedQuestion& read = std::get<ImportedQuestion>(question);
        read.section = m_chapter;
        read.line = m_blockLine;
        m_collector.add(std::move(read));
    }
    m_block.clear();
}

// One answer of a block. A text that begins with "%" would be read as a weight, so it
// gets its weight written out before it; one that begins like a format tag gets the
// platform's own tag, which reading takes off again.
QString answerText(QStringView mark, QString weight, const QString& text)
{
    const QString written = escaped(text);
    const QStringView start = QStringView(written).trimmed();
    if (weight.isEmpty() && start.startsWith(u'%'))
        weight = mark == u"=" ? u"100"_s : u"0"_s;
    const QString tag = formatTagLength(start) > 0 ? u"[moodle]"_s : QString();
    return mark + (weight.isEmpty() ? QString() : u'%' + weight + u'%') + tag + written;
}

QString answerBlockFor(const ImportedQuestion& question)
{
    switch (question.type) {
    case QuestionType::SingleChoice:
    case QuestionType::MultipleChoice: {
        const bool single = question.type == QuestionType::SingleChoice;
        const QString letters = normalisedLetters(question.key);
        const QString rightWeight = weightText(100.0 / std::max<qsizetype>(1, letters.size()));
        QStringList answers;
        for (int i = 0; i < writtenOptionCount(question); ++i) {
            const bool right = letters.contains(QChar(u'A' + i));
            const QString& option = question.options[static_cast<std::size_t>(i)];
            answers.append(single ? answerText(right ? u"=" : u"~", {}, option)
                                  : answerText(u"~", right ? rightWeight : u"-100"_s, option));
        }
        return u'{' + answers.join(u' ') + u'}';
    }
    case QuestionType::TrueFalse: {
        const QString key = trueFalseKey(question.key);
        if (key.isEmpty())
            return u'{' + escaped(question.key) + u'}'; // read back, it is refused by name
        return key == u"Y"_s ? u"{T}"_s : u"{F}"_s;
    }
    case QuestionType::FillIn:
        break;
    }
    QStringList answers;
    for (const QString& answer : acceptedAnswers(question.key))
        answers.append(answerText(u"=", {}, answer));
    return u'{' + answers.join(u' ') + u'}';
}

class GiftCodec final : public QuestionFileCodec
{
public:
    QByteArray write(const QList<Question>& questions) const override;

    qsizetype largestFile() const override { return kLargestTextFile; }

protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override;
};

QuestionFileReading GiftCodec::readWithinLimit(const QByteArray& file) const
{
    auto text = questionFileText(file);
    if (auto* refusal = std::get_if<RowRefusal>(&text))
        return {{}, {*refusal}};
    QuestionCollector collector;
    GiftReader reader(collector);
    forEachLine(std::get<QString>(text),
                [&reader](int number, QStringView line) { return reader.readLine(number, line); });
    reader.finishBlock();
    return std::move(collector).finished(
        u"文件中没有找到GIFT题目：每道题的答案应写在“{…}”中，题目之间空一行"_s);
}

QByteArray GiftCodec::write(const QList<Question>& questions) const
{
    QString text;
    QString chapter;
    for (const Question& bankQuestion : questions) {
        const ImportedQuestion question = importedFrom(bankQuestion);
        if (question.section != chapter) {
            chapter = question.section;
            // No chapter after one: back to the course's own top category, which names
            // no chapter when read, rather than a category without a name.
            text += u"$CATEGORY: "_s +
                    (chapter.isEmpty() ? u"$course$/top"_s : categoryPath(chapter)) + u"\n\n"_s;
        }
        // A text that would be read as a comment line or as a format tag of its own
        // gets the platform's own format tag in front.
        const QString content = escaped(question.content);
        const QStringView start = QStringView(content).trimmed();
        const bool misread = start.startsWith(u"//") || formatTagLength(start) > 0;
        text += (misread ? u"[moodle]"_s : QString()) + content + u' ' + answerBlockFor(question) +
                u"\n\n"_s;
    }
    return text.toUtf8();
}

} // namespace

std::unique_ptr<QuestionFileCodec> giftCodec()
{
    return std::make_unique<GiftCodec>();
}

} // namespace korv::exchange
