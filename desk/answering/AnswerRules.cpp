/*
 * Turns a paper's stored answer codes into the letters the sheet shows and the keys use, finds a
 * question's type from its number and the paper's counts, compares answers ignoring outer blanks
 * and case, and maps a slot locator to a row of the bank listing.
 */
#include "AnswerRules.h"

#include "desk/state/OuterBlanks.h"
#include "desk/state/PaperSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// Bits 16, 8, 4, 2, 1 stand for E, D, C, B, A; e.g. 21 takes 16 (E), then 4 (C), then 1 (A) and
// gives "ACE  ".
QString multipleChoiceLetters(int code)
{
    // Taken off from the highest option down, as the codes were always read; a code
    // above 31 cannot come from five boxes but still reads as some letters.
    bool present[5] = {};
    if (code >= 16) {
        present[4] = true;
        code -= 16;
    }
    for (int option = 3; option >= 0; --option) {
        const int bit = 1 << option;
        if (code > bit - 1) {
            present[option] = true;
            code -= bit;
        }
    }
    QString letters;
    for (int option = 0; option < 5; ++option) {
        if (present[option])
            letters += QChar(u'A' + option);
    }
    return letters.leftJustified(5, u' ');
}

} // namespace

// The counts are summed in order: with SCNo 10 and SMNo 5, question 12 is past 10 but within 15,
// so it is a multiple choice; any number past all the counts reads as fill-in.
QuestionType questionTypeOf(int questionNumber, const PaperSettings& settings)
{
    int last = settings.SCNo;
    if (questionNumber <= last)
        return QuestionType::SingleChoice;
    last += settings.SMNo;
    if (questionNumber <= last)
        return QuestionType::MultipleChoice;
    last += settings.SJNo;
    if (questionNumber <= last)
        return QuestionType::TrueFalse;
    return QuestionType::FillIn;
}

QString answerLetters(QuestionType type, std::uint8_t code, const QString& fillInText)
{
    switch (type) {
    case QuestionType::SingleChoice:
        // Each choice is one bit, so a code with no bit or with several bits reads as a blank.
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
    return withoutOuterBlanks(letters).toLower() == withoutOuterBlanks(key).toLower();
}

int bankPosition(std::int32_t slotLocator, const std::array<int, 4>& bankCount)
{
    // The type digit sits in the ten-thousands and the number within the type below it: 20003 with
    // 40 single-choice questions gives 40 + 3 = 43.
    const int digit = slotLocator / 10000;
    if (digit < typeDigit(QuestionType::SingleChoice) || digit > typeDigit(QuestionType::FillIn))
        return 0;
    int offset = 0;
    for (int index = 0; index < digit - 1; ++index)
        offset += bankCount[static_cast<std::size_t>(index)];
    return offset + slotLocator % 10000;
}

} // namespace korv
