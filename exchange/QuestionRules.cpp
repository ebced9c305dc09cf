/*
 * Rules that make a question from a file fit the bank. Type names are mapped both ways, and
 * written keys are turned into the bank's forms and back. settleQuestion trims a question, caps
 * its texts, checks it according to its type and rewrites its key. The row and text readers pass
 * each question through settleQuestion before keeping it. Writers go through writtenKey and
 * questionTypeName, so what they write reads back under the same rules.
 */
#include "QuestionRules.h"

#include "core/AnswerRules.h"

#include <QChar>

#include <algorithm>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

QChar letterOf(int option)
{
    // Option 0 is A and option 4 is E.
    return QChar(u'A' + option);
}

// Ａ ... Ｚ and ａ ... ｚ, as a Chinese input method types them, count as A ... Z.
QChar asciiUpper(QChar c)
{
    if (c >= QChar(0xFF21) && c <= QChar(0xFF3A))
        return QChar(c.unicode() - 0xFF21 + u'A');
    if (c >= QChar(0xFF41) && c <= QChar(0xFF5A))
        return QChar(c.unicode() - 0xFF41 + u'A');
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    return c;
}

bool isLetterSeparator(QChar c)
{
    // The separators are blanks, ASCII and full-width commas, 、, ASCII and full-width semicolons,
    // and the slash.
    return c.isSpace() || u",，、;；/"_s.contains(c);
}

// Gives the place after the last filled option, not a count: A and C filled give 3, which lets
// optionGap find B empty.
int usedOptionCount(const std::array<QString, 5>& options)
{
    int used = 0;
    for (int i = 0; i < 5; ++i) {
        if (!options[static_cast<std::size_t>(i)].isEmpty())
            used = i + 1;
    }
    return used;
}

QuestionField optionField(int option)
{
    return static_cast<QuestionField>(static_cast<int>(QuestionField::SelectA) + option);
}

// Refuses a text over the limit, cut to it: a refused question is still shown, and a
// text of megabytes would cost its showing what the limit saves.
std::optional<QString> refuseOverlong(QuestionField field, QString& text)
{
    // A text over the limit is refused and kept at its first kLongestQuestionText characters:
    // 12,000 characters become 10,000.
    std::optional<QString> refusal = fieldLengthRefusal(field, text);
    if (refusal)
        text.truncate(kLongestQuestionText);
    return refusal;
}

std::optional<QString> optionGap(const std::array<QString, 5>& options)
{
    const int used = usedOptionCount(options);
    // Only empties before the last filled option are gaps; empty options after it are allowed.
    for (int i = 0; i < used; ++i) {
        if (options[static_cast<std::size_t>(i)].isEmpty())
            return u"选项%1为空，其后的选项却有内容"_s.arg(letterOf(i));
    }
    return std::nullopt;
}

std::optional<QString> settleChoiceKey(ImportedQuestion& question)
{
    if (auto gap = optionGap(question.options))
        return gap;
    const int used = usedOptionCount(question.options);
    // Gaps are checked first, so used is also the number of filled options here.
    if (used < 2)
        return u"选择题至少需要两个选项"_s;
    const bool single = question.type == QuestionType::SingleChoice;
    if (single && used > optionPlaces(QuestionType::SingleChoice))
        return u"单选题最多四个选项（A～D）"_s;

    // Empty means something other than letters and separators was written, as in "A和C".
    const QString letters = normalisedLetters(question.key);
    if (letters.isEmpty())
        return u"答案“%1”不是选项字母"_s.arg(question.key);
    for (QChar letter : letters) {
        // Letters past E are refused by name: "AF" is refused for F.
        if (letter > u'E')
            return u"答案中的字母%1超出了A～E"_s.arg(letter);
    }
    // A single-choice key must be exactly one letter from A to D.
    if (single && (letters.size() != 1 || letters[0] > u'D'))
        return u"单选题的答案必须是A、B、C、D中的一个字母，而不是“%1”"_s.arg(question.key);
    for (QChar letter : letters) {
        // Each letter is now A to E, so letter − 'A' indexes options 0 to 4. "AC" with C empty is
        // refused for C.
        if (question.options[static_cast<std::size_t>(letter.unicode() - u'A')].isEmpty())
            return u"答案“%1”含有空选项%2"_s.arg(question.key, letter);
    }
    // The key is stored sorted and without repeats: "c, a" becomes "AC".
    question.key = letters;
    return std::nullopt;
}

} // namespace

std::optional<QuestionType> questionTypeNamed(QStringView text)
{
    // Trimmed and matched exactly, so "单选题 " matches but "单选题型" does not.
    const QString name = text.trimmed().toString();
    static const std::pair<QuestionType, QStringList> kNames[] = {
        {QuestionType::SingleChoice, {u"单选题"_s, u"单选"_s, u"单项选择题"_s, u"1"_s}},
        {QuestionType::MultipleChoice,
         {u"多选题"_s, u"多选"_s, u"多项选择题"_s, u"不定项选择题"_s, u"2"_s}},
        {QuestionType::TrueFalse, {u"判断题"_s, u"是非题"_s, u"判断"_s, u"3"_s}},
        {QuestionType::FillIn, {u"填空题"_s, u"填空"_s, u"4"_s}},
    };
    for (const auto& [type, names] : kNames) {
        if (names.contains(name))
            return type;
    }
    return std::nullopt;
}

QString questionTypeName(QuestionType type)
{
    switch (type) {
    case QuestionType::SingleChoice:
        return u"单选题"_s;
    case QuestionType::MultipleChoice:
        return u"多选题"_s;
    case QuestionType::TrueFalse:
        return u"判断题"_s;
    case QuestionType::FillIn:
        break;
    }
    // FillIn breaks out to the final return, so every path returns a name.
    return u"填空题"_s;
}

QuestionType typeOfQuestion(const Question& question)
{
    // An empty subjectid is read as digit 0. A digit that no type has falls back to FillIn.
    const int digit = question.subjectid.isEmpty() ? 0 : question.subjectid[0].digitValue();
    for (QuestionType type : kQuestionTypes) {
        if (typeDigit(type) == digit)
            return type;
    }
    return QuestionType::FillIn;
}

QString normalisedLetters(QStringView answer)
{
    QString letters;
    for (QChar c : answer) {
        const QChar upper = asciiUpper(c);
        // Each letter A to Z is kept once. Any other character that is not a separator empties the
        // whole result.
        if (upper >= u'A' && upper <= u'Z') {
            if (!letters.contains(upper))
                letters.append(upper);
        } else if (!isLetterSeparator(c)) {
            return {};
        }
    }
    // Sorting makes "C,a" and "A C" the same key, "AC".
    std::sort(letters.begin(), letters.end());
    return letters;
}

QString trueFalseKey(QStringView answer)
{
    static const QStringList kYes = {u"对"_s, u"正确"_s, u"√"_s,    u"✓"_s,   u"✔"_s,
                                     u"T"_s,  u"Y"_s,    u"TRUE"_s, u"YES"_s, u"是"_s};
    static const QStringList kNo = {u"错"_s, u"错误"_s, u"×"_s,     u"✗"_s,  u"✘"_s,
                                    u"F"_s,  u"N"_s,    u"FALSE"_s, u"NO"_s, u"否"_s};
    // Only the whole trimmed answer is matched, after upper-casing ASCII and full-width letters,
    // so "true" and "ｙｅｓ" match but "对的" does not.
    QString word = answer.trimmed().toString();
    for (QChar& c : word)
        c = asciiUpper(c);
    if (kYes.contains(word))
        return u"Y"_s;
    if (kNo.contains(word))
        return u"N"_s;
    return {};
}

QString writtenKey(const ImportedQuestion& question)
{
    if (question.type == QuestionType::FillIn) {
        QStringList answers = acceptedAnswers(question.key);
        // Bars inside an answer are escaped before joining. Answers "CPU" and "a|b" are written as
        // "CPU|a\|b", which fillInKeyOfWritten reads back.
        answers.replaceInStrings(u"|"_s, u"\\|"_s);
        return answers.join(u'|');
    }
    if (question.type != QuestionType::TrueFalse)
        return question.key;
    const QString key = trueFalseKey(question.key);
    if (key.isEmpty())
        return question.key; // read back, it is refused with its own words
    return key == u"Y"_s ? u"对"_s : u"错"_s;
}

QString fillInKeyOfWritten(QStringView written)
{
    QString key;
    key.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        // "\|" becomes a bar within an answer, and a bare bar becomes a line break between
        // answers: "CPU|中央处理器" becomes "CPU", a line break, then "中央处理器". A backslash before any
        // other character is kept.
        if (written[i] == u'\\' && i + 1 < written.size() && written[i + 1] == u'|') {
            key += u'|';
            ++i;
        } else {
            key += written[i] == u'|' ? QChar(u'\n') : written[i];
        }
    }
    return key;
}

std::optional<QString> fieldLengthRefusal(QuestionField field, QStringView text)
{
    // The limit is inclusive: exactly 10,000 characters pass.
    if (text.size() <= kLongestQuestionText)
        return std::nullopt;
    QString name;
    // Only the text and fields at or after SelectA are named; any other field gives nothing,
    // whatever its length. Options are lettered by their distance from SelectA.
    if (field == QuestionField::Content)
        name = u"题目文字"_s;
    else if (field >= QuestionField::SelectA)
        name = u"选项"_s +
               QChar(u'A' + (static_cast<int>(field) - static_cast<int>(QuestionField::SelectA)));
    else
        return std::nullopt;
    return u"%1有%2个字符，超过了%3个字符的上限"_s.arg(name)
        .arg(text.size())
        .arg(kLongestQuestionText);
}

std::optional<QString> settleQuestion(ImportedQuestion& question)
{
    // Trimming comes first, so the length and emptiness checks see the trimmed texts.
    question.section = question.section.trimmed();
    question.content = question.content.trimmed();
    question.key = question.key.trimmed();
    for (QString& option : question.options)
        option = option.trimmed();

    // Length is checked before emptiness and the key, so an overlong text is refused for its
    // length alone.
    if (auto refusal = refuseOverlong(QuestionField::Content, question.content))
        return refusal;
    // Only a choice question keeps its options; the others drop them once settled.
    if (optionPlaces(question.type) > 0) {
        for (int i = 0; i < 5; ++i) {
            if (auto refusal =
                    refuseOverlong(optionField(i), question.options[static_cast<std::size_t>(i)]))
                return refusal;
        }
    }
    if (question.content.isEmpty())
        return u"题目为空"_s;
    if (question.key.isEmpty())
        return u"没有答案"_s;

    // Choice types return the result of settleChoiceKey directly and so keep their options.
    switch (question.type) {
    case QuestionType::SingleChoice:
    case QuestionType::MultipleChoice:
        return settleChoiceKey(question);
    case QuestionType::TrueFalse: {
        const QString key = trueFalseKey(question.key);
        if (key.isEmpty())
            return u"判断题的答案“%1”无法识别，应为“对”或“错”"_s.arg(question.key);
        question.key = key;
        break;
    }
    case QuestionType::FillIn: {
        const QStringList answers = acceptedAnswers(question.key);
        if (auto refusal = acceptedAnswersRefusal(answers))
            return refusal;
        question.key = fillInKey(answers);
        break;
    }
    }
    // Reached only by true/false and fill-in questions, whose options are dropped.
    question.options = {};
    return std::nullopt;
}

ImportedQuestion importedFrom(const Question& question)
{
    // A bank question has no file line, so the line is 0.
    return {typeOfQuestion(question), question.Section,    question.Content,
            question.select,          question.SubjectKey, 0};
}

} // namespace korv::exchange
