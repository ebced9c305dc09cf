/*
 * Turns stored answer codes into the letters a sheet shows, and judges those letters against keys.
 * A choice code holds one bit per option, 2^k for option k, and every function here reads it by
 * that rule. Fill-in keys hold their accepted answers one per line: fillInKey builds such a key,
 * acceptedAnswers splits it and answerIsRight tries each answer in turn. questionTypeOf maps a
 * 1-based number onto the type blocks, and answeredCount uses it to count a journal's answered
 * slots.
 */
#include "AnswerRules.h"

#include "core/OuterBlanks.h"
#include "core/PaperSettings.h"
#include "core/SlotLocator.h"
#include "store/AttemptJournal.h"

#include <algorithm>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::core {

namespace {

QString multipleChoiceLetters(std::uint8_t code)
{
    const std::array<bool, 5> ticked = tickedOptions(code);
    QString letters;
    for (int option = 0; option < 5; ++option) {
        if (ticked[static_cast<std::size_t>(option)])
            letters += QChar(u'A' + option);
    }
    // Padding to five keeps every multiple-choice answer the same width: code 5 (bits 0 and 2)
    // gives "AC   ".
    return letters.leftJustified(5, u' ');
}

} // namespace

QuestionType questionTypeOf(int questionNumber, const std::array<int, 4>& perType)
{
    // The running end of each type block. With perType {40, 20, 20, 20}, question 45 passes 40 and
    // stops at 60, so it is multiple choice.
    int last = 0;
    for (const QuestionType type : kQuestionTypes) {
        last += perType[static_cast<std::size_t>(typeIndex(type))];
        if (questionNumber <= last)
            return type;
    }
    // Numbers past the sum of all counts fall through to here.
    return QuestionType::FillIn;
}

QuestionType questionTypeOf(int questionNumber, const PaperSettings& settings)
{
    return questionTypeOf(questionNumber, settings.perType());
}

std::optional<int> singleChoiceOption(std::uint8_t code)
{
    // Only the exact powers 1, 2, 4 and 8 match, so code 3 (two bits) or 16 selects nothing.
    for (int option = 0; option < 4; ++option) {
        if (code == optionCode(option))
            return option;
    }
    return std::nullopt;
}

std::array<bool, 5> tickedOptions(std::uint8_t code)
{
    std::array<bool, 5> ticked{};
    // Taking each bit off from the highest down is a plain bit test for codes up to 31. Code 40
    // ticks all five boxes, because each step leaves a remainder at least as large as the next
    // bit.
    int rest = code;
    for (int option = 4; option >= 0; --option) {
        const int bit = 1 << option;
        if (rest >= bit) {
            ticked[static_cast<std::size_t>(option)] = true;
            rest -= bit;
        }
    }
    return ticked;
}

std::optional<int> trueFalseOption(std::uint8_t code, bool fromAnswerSheet)
{
    // Code 0 selects nothing in both cases, and from the answer sheet only 1 and 2 select
    // anything.
    if (code == 1)
        return 0;
    if (code == 2 || (code != 0 && !fromAnswerSheet))
        return 1;
    return std::nullopt;
}

std::uint8_t optionCode(int option)
{
    return static_cast<std::uint8_t>(1 << option);
}

std::uint8_t tickedCode(const std::array<bool, 5>& ticked)
{
    // Ticking A and C gives 1 + 4 = 5.
    int code = 0;
    for (int option = 0; option < 5; ++option) {
        if (ticked[static_cast<std::size_t>(option)])
            code += 1 << option;
    }
    return static_cast<std::uint8_t>(code);
}

QString answerLetters(QuestionType type, std::uint8_t code, const QString& fillInText)
{
    switch (type) {
    case QuestionType::SingleChoice:
        // Only single-bit codes name a letter. Any other code shows as one blank, which
        // answeredCount then treats as unanswered.
        switch (code) {
        case 1:
            return u"A"_s;
        case 2:
            return u"B"_s;
        case 4:
            return u"C"_s;
        case 8:
            return u"D"_s;
        default:
            return u" "_s;
        }
    case QuestionType::MultipleChoice:
        return multipleChoiceLetters(code);
    case QuestionType::TrueFalse:
        switch (code) {
        case 1:
            return u"Y"_s;
        case 2:
            return u"N"_s;
        default:
            return u" "_s;
        }
    case QuestionType::FillIn:
        return fillInText;
    }
    return u" "_s;
}

bool answerMatches(const QString& letters, const QString& key)
{
    // Both sides lose their outer blanks and are lowered, so " a" matches "A" but "CA" does not
    // match "AC".
    return withoutOuterBlanks(letters).toLower() == withoutOuterBlanks(key).toLower();
}

QStringList acceptedAnswers(const QString& key)
{
    // A key without a line break stays one answer, whatever it holds.
    if (!key.contains(u'\n'))
        return {key};
    QStringList answers;
    for (QString line : key.split(u'\n')) {
        // Keys written with CRLF lose the carriage return, so "a\r\nb" gives a and b. The kept
        // lines keep their outer blanks, which answerMatches ignores.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!withoutOuterBlanks(line).isEmpty())
            answers.append(line);
    }
    return answers;
}

std::optional<QString> acceptedAnswersRefusal(const QStringList& answers)
{
    const auto given = std::count_if(answers.cbegin(), answers.cend(), [](const QString& answer) {
        return !withoutOuterBlanks(answer).isEmpty();
    });
    // Only non-blank entries count towards both limits.
    if (given == 0)
        return u"没有答案"_s;
    if (given > kMostAcceptedAnswers)
        return u"填空题有%1个答案，最多只能有%2个"_s.arg(given).arg(kMostAcceptedAnswers);
    return std::nullopt;
}

QString fillInKey(const QStringList& answers)
{
    QStringList given;
    for (const QString& answer : answers) {
        const QString trimmed = withoutOuterBlanks(answer);
        // The trimmed answers are joined by line breaks, the form acceptedAnswers splits.
        if (!trimmed.isEmpty())
            given.append(trimmed);
    }
    return given.join(u'\n');
}

QString shownFillInKey(const QString& key)
{
    // A key of "x\ny" shows as "x / y".
    return acceptedAnswers(key).join(u" / "_s);
}

bool answerIsRight(QuestionType type, const QString& letters, const QString& key)
{
    // Non-fill-in keys are compared whole, letters and all.
    if (type != QuestionType::FillIn)
        return answerMatches(letters, key);
    const QStringList answers = acceptedAnswers(key);
    return std::any_of(answers.cbegin(), answers.cend(), [&letters](const QString& answer) {
        return answerMatches(letters, answer);
    });
}

int bankPosition(std::int32_t slotLocator, const std::array<int, 4>& bankCount)
{
    const std::optional<SlotLocation> location = decodeSlotLocator(slotLocator);
    // A locator that decodes to nothing sits at row 0, before every real row.
    if (!location)
        return 0;
    int offset = 0;
    // Adds the bank counts of the types before this one: with bankCount {50, 30, 20, 10}, a
    // multiple-choice locator at position 3 gives 53.
    for (int index = 0; index < typeIndex(location->type); ++index)
        offset += bankCount[static_cast<std::size_t>(index)];
    return offset + location->position;
}

int answeredCount(const AttemptRecord& record)
{
    int answered = 0;
    for (int i = 0; i < record.slots.size(); ++i) {
        const JournalSlot& slot = record.slots[i];
        // Each slot is typed by its 1-based number and rendered as the sheet shows it. A render
        // that is blank after trimming, such as code 0 or a fill-in text of white space only, is
        // not counted.
        if (!answerLetters(questionTypeOf(i + 1, record.perType), slot.answer, slot.text)
                 .trimmed()
                 .isEmpty())
            ++answered;
    }
    return answered;
}

} // namespace korv::core
