/*
 * Checks the answer rules through table-driven Qt tests, where each _data slot lists rows and its
 * partner fetches them and calls one function. The rules centre on a one-byte answer code whose
 * bits 1, 2, 4, 8 and 16 give options A to E. answerLetters turns a code into letters,
 * answerMatches and answerIsRight compare letters with a key, and the option helpers turn codes
 * into selections on screen and back. A fill-in key holds up to eight accepted answers, one per
 * line. Further tests cover which type a question number falls in and a bank locator's overall
 * position.
 */
#include "core/AnswerRules.h"
#include "core/PaperSettings.h"
#include "tests/support/PaperCounts.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;

// Registers both custom types with Qt's meta-type system, which QTest::addColumn and QFETCH need
// for columns of these types.
Q_DECLARE_METATYPE(korv::store::QuestionType)
Q_DECLARE_METATYPE(korv::core::PaperSettings)

class TestAnswerRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void letters_data();
    void letters();
    void matches_data();
    void matches();
    void rightAnswer_data();
    void rightAnswer();
    void acceptedAnswersKey_data();
    void acceptedAnswersKey();
    void typeOf_data();
    void typeOf();
    void codesOnScreen_data();
    void codesOnScreen();
    void choicesGiveTheirCodes();
    void bankPosition_data();
    void bankPosition();
};

void TestAnswerRules::letters_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const auto single = QuestionType::SingleChoice;
    const auto multiple = QuestionType::MultipleChoice;
    const auto trueFalse = QuestionType::TrueFalse;
    const auto fillIn = QuestionType::FillIn;
    // A single-choice code must be exactly 1, 2, 4 or 8 to give A to D; 0, 3 and 16 each give one
    // blank.
    QTest::newRow("single 0") << single << 0 << QString() << u" "_s;
    QTest::newRow("single 1") << single << 1 << QString() << u"A"_s;
    QTest::newRow("single 2") << single << 2 << QString() << u"B"_s;
    QTest::newRow("single 4") << single << 4 << QString() << u"C"_s;
    QTest::newRow("single 8") << single << 8 << QString() << u"D"_s;
    QTest::newRow("single 3, no option's code") << single << 3 << QString() << u" "_s;
    QTest::newRow("single 16") << single << 16 << QString() << u" "_s;
    // Multiple choice always yields five characters: the letters in A-to-E order, then blank
    // padding. 26 is 2 + 8 + 16, so it gives B, D and E plus two blanks.
    QTest::newRow("multiple 0") << multiple << 0 << QString() << u"     "_s;
    QTest::newRow("multiple 1") << multiple << 1 << QString() << u"A    "_s;
    QTest::newRow("multiple 2") << multiple << 2 << QString() << u"B    "_s;
    QTest::newRow("multiple 4") << multiple << 4 << QString() << u"C    "_s;
    QTest::newRow("multiple 8") << multiple << 8 << QString() << u"D    "_s;
    QTest::newRow("multiple 16") << multiple << 16 << QString() << u"E    "_s;
    QTest::newRow("multiple 5") << multiple << 5 << QString() << u"AC   "_s;
    QTest::newRow("multiple 26") << multiple << 26 << QString() << u"BDE  "_s;
    QTest::newRow("multiple 31") << multiple << 31 << QString() << u"ABCDE"_s;
    // True/false maps 1 to Y and 2 to N; any other code, such as 0 or 4, gives one blank.
    QTest::newRow("true/false 0") << trueFalse << 0 << QString() << u" "_s;
    QTest::newRow("true/false 1") << trueFalse << 1 << QString() << u"Y"_s;
    QTest::newRow("true/false 2") << trueFalse << 2 << QString() << u"N"_s;
    QTest::newRow("true/false 4") << trueFalse << 4 << QString() << u" "_s;
    // For fill-in the stored text comes back as is, blanks included, and the code is ignored.
    QTest::newRow("fill-in unchanged")
        << fillIn << 0 << u"  北京 Beijing "_s << u"  北京 Beijing "_s;
    QTest::newRow("fill-in ignores a code") << fillIn << 1 << u"x"_s << u"x"_s;
    QTest::newRow("fill-in empty") << fillIn << 0 << QString() << QString();
}

void TestAnswerRules::letters()
{
    QFETCH(QuestionType, type);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(answerLetters(type, static_cast<std::uint8_t>(code), text), expected);
}

void TestAnswerRules::matches_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expected");

    // Blanks around the key are dropped and case is ignored, but order and inner characters are
    // compared as they are: AC matches ac and "  AC " but not CA, A,C or A C.
    QTest::newRow("single, same letter") << u"B"_s << u"B"_s << true;
    QTest::newRow("single, other case and blanks") << u"B"_s << u" b  "_s << true;
    QTest::newRow("single, other letter") << u"B"_s << u"C"_s << false;
    // An unanswered choice, which is all blanks, matches only an empty or blank key.
    QTest::newRow("single unanswered, empty key") << u" "_s << QString() << true;
    QTest::newRow("single unanswered, blank key") << u" "_s << u"  "_s << true;
    QTest::newRow("single unanswered, key A") << u" "_s << u"A"_s << false;
    QTest::newRow("multiple, padded letters") << u"AC   "_s << u"AC"_s << true;
    QTest::newRow("multiple, lower case key") << u"AC   "_s << u"ac"_s << true;
    QTest::newRow("multiple, blanks around key") << u"AC   "_s << u"  AC "_s << true;
    QTest::newRow("multiple, letters out of order") << u"AC   "_s << u"CA"_s << false;
    QTest::newRow("multiple, comma") << u"AC   "_s << u"A,C"_s << false;
    QTest::newRow("multiple, blank between") << u"AC   "_s << u"A C"_s << false;
    QTest::newRow("multiple, one letter short") << u"AC   "_s << u"ACD"_s << false;
    QTest::newRow("multiple, all five") << u"ABCDE"_s << u"abcde"_s << true;
    QTest::newRow("multiple unanswered, empty key") << u"     "_s << QString() << true;
    QTest::newRow("true/false Y, key y") << u"Y"_s << u"y"_s << true;
    QTest::newRow("true/false N, key N") << u"N"_s << u"N"_s << true;
    QTest::newRow("true/false N, key Y") << u"N"_s << u"Y"_s << false;
    // Fill-in answers follow the same rule: outer spaces and case are ignored, but doubled inner
    // spaces are not.
    QTest::newRow("fill-in, case and outer blanks")
        << u"  Hello World "_s << u"hello world"_s << true;
    QTest::newRow("fill-in, inner blanks count") << u"Hello  World"_s << u"Hello World"_s << false;
    QTest::newRow("fill-in, Chinese") << u"北京 "_s << u" 北京"_s << true;
    QTest::newRow("fill-in blanks only, empty key") << u"   "_s << QString() << true;
    QTest::newRow("fill-in blanks only, key") << u"   "_s << u"x"_s << false;
    // Only the space counts as a blank, so a trailing tab is kept and "x" plus a tab does not
    // match x.
    QTest::newRow("fill-in, a tab is not a blank") << u"x\t"_s << u"x"_s << false;
    // A null answer against a nonempty key is wrong, unlike the empty-key rows above, which pass.
    QTest::newRow("fill-in empty, key") << QString() << u"x"_s << false;
}

void TestAnswerRules::matches()
{
    QFETCH(QString, letters);
    QFETCH(QString, key);
    QFETCH(bool, expected);
    QCOMPARE(answerMatches(letters, key), expected);
}

void TestAnswerRules::rightAnswer_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("expected");

    const auto fillIn = QuestionType::FillIn;
    // A key of a bank made before is one answer, whatever separators it holds.
    QTest::newRow("old key") << fillIn << u" cpu "_s << u"CPU"_s << true;
    // A one-line key is compared whole, so a slash, 或 or a bar does not split it; only the full
    // text matches.
    QTest::newRow("old key with a slash, one part")
        << fillIn << u"CPU"_s << u"CPU/中央处理器"_s << false;
    QTest::newRow("old key with a slash, whole")
        << fillIn << u"cpu/中央处理器"_s << u"CPU/中央处理器"_s << true;
    QTest::newRow("old key with 或, one part")
        << fillIn << u"CPU"_s << u"CPU 或 中央处理器"_s << false;
    QTest::newRow("old key with a bar, one part")
        << fillIn << u"CPU"_s << u"CPU|中央处理器"_s << false;
    QTest::newRow("old empty key, unanswered") << fillIn << QString() << QString() << true;
    // A newline splits a fill-in key into alternatives, and the answer must equal one of them
    // under the outer-blank and case rule. Both lines typed together therefore match neither.
    QTest::newRow("first of two") << fillIn << u"CPU"_s << u"CPU\n中央处理器"_s << true;
    QTest::newRow("second of two") << fillIn << u"中央处理器"_s << u"CPU\n中央处理器"_s << true;
    QTest::newRow("neither of two") << fillIn << u"内存"_s << u"CPU\n中央处理器"_s << false;
    QTest::newRow("both together")
        << fillIn << u"CPU\n中央处理器"_s << u"CPU\n中央处理器"_s << false;
    QTest::newRow("case and outer blanks, any answer")
        << fillIn << u"  Central Unit "_s << u"CPU\n central unit"_s << true;
    QTest::newRow("inner blanks still count")
        << fillIn << u"central  unit"_s << u"CPU\ncentral unit"_s << false;
    // CRLF line ends split the key the same way, and the trailing line end does not stop CPU from
    // matching.
    QTest::newRow("line ends of a Windows editor")
        << fillIn << u"CPU"_s << u"中央处理器\r\nCPU\r\n"_s << true;
    QTest::newRow("eighth of eight") << fillIn << u"h"_s << u"a\nb\nc\nd\ne\nf\ng\nh"_s << true;
    // Blank lines in a key are not alternatives, so an empty or blank answer is wrong even when
    // the key has blank lines.
    QTest::newRow("a blank line accepts no empty answer")
        << fillIn << QString() << u"CPU\n\n  "_s << false;
    QTest::newRow("blanks only, blank line") << fillIn << u"  "_s << u"CPU\n \n"_s << false;
    // Only a fill-in key holds several answers.
    QTest::newRow("single choice, key of two lines")
        << QuestionType::SingleChoice << u"A"_s << u"A\nB"_s << false;
}

void TestAnswerRules::rightAnswer()
{
    QFETCH(QuestionType, type);
    QFETCH(QString, letters);
    QFETCH(QString, key);
    QFETCH(bool, expected);
    QCOMPARE(answerIsRight(type, letters, key), expected);
}

void TestAnswerRules::acceptedAnswersKey_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");

    // Answers are trimmed and blank ones dropped first. The key joins the rest with newlines, and
    // the shown form joins them with " / ".
    QTest::newRow("one") << QStringList{u"CPU"_s} << QString() << u"CPU"_s << u"CPU"_s;
    QTest::newRow("two, blanks around") << QStringList{u" CPU"_s, u"中央处理器 "_s} << QString()
                                        << u"CPU\n中央处理器"_s << u"CPU / 中央处理器"_s;
    QTest::newRow("blank ones left out") << QStringList{u"CPU"_s, u"  "_s, QString(), u"处理器"_s}
                                         << QString() << u"CPU\n处理器"_s << u"CPU / 处理器"_s;
    QTest::newRow("eight") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s,
                                          u"5"_s, u"6"_s, u"7"_s, u"8"_s}
                           << QString() << u"1\n2\n3\n4\n5\n6\n7\n8"_s
                           << u"1 / 2 / 3 / 4 / 5 / 6 / 7 / 8"_s;
    // The limit of eight is counted after blanks are dropped: eight answers plus a blank one pass,
    // while nine nonblank answers are refused.
    QTest::newRow("eight and a blank one")
        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u" "_s}
        << QString() << u"1\n2\n3\n4\n5\n6\n7\n8"_s << u"1 / 2 / 3 / 4 / 5 / 6 / 7 / 8"_s;
    QTest::newRow("nine refused") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s,
                                                 u"6"_s, u"7"_s, u"8"_s, u"9"_s}
                                  << u"填空题有9个答案，最多只能有8个"_s << QString() << QString();
    // A list with no nonblank answer is refused as having no answer.
    QTest::newRow("none refused") << QStringList{u" "_s} << u"没有答案"_s << QString() << QString();
}

void TestAnswerRules::acceptedAnswersKey()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, refusal);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // value_or turns an absent refusal into an empty string, so both cases compare against the
    // refusal column.
    QCOMPARE(acceptedAnswersRefusal(answers).value_or(QString()), refusal);
    // Refused rows stop here, since there is no key to build.
    if (!refusal.isEmpty())
        return;
    QCOMPARE(fillInKey(answers), key);
    QCOMPARE(shownFillInKey(key), shown);
    // What the key accepts is what it was made of.
    QCOMPARE(fillInKey(acceptedAnswers(key)), key);
}

void TestAnswerRules::typeOf_data()
{
    QTest::addColumn<PaperSettings>("paper");
    QTest::addColumn<int>("number");
    QTest::addColumn<QuestionType>("expected");

    // Arguments are singles, multiples, true/false and fill-ins. With (3, 2, 2, 2), numbers 1–3
    // are single, 4–5 multiple, 6–7 true/false and 8–9 fill-in.
    const PaperSettings all = test::paperCounts(3, 2, 2, 2);
    QTest::newRow("first") << all << 1 << QuestionType::SingleChoice;
    QTest::newRow("last single") << all << 3 << QuestionType::SingleChoice;
    QTest::newRow("first multiple") << all << 4 << QuestionType::MultipleChoice;
    QTest::newRow("last multiple") << all << 5 << QuestionType::MultipleChoice;
    QTest::newRow("first true/false") << all << 6 << QuestionType::TrueFalse;
    QTest::newRow("last true/false") << all << 7 << QuestionType::TrueFalse;
    QTest::newRow("first fill-in") << all << 8 << QuestionType::FillIn;
    QTest::newRow("last fill-in") << all << 9 << QuestionType::FillIn;
    // A type with count 0 takes no numbers, so with (3, 0, 2, 2) number 4 is the first true/false
    // question.
    QTest::newRow("no multiple: after singles")
        << test::paperCounts(3, 0, 2, 2) << 4 << QuestionType::TrueFalse;
    QTest::newRow("no true/false: after multiples")
        << test::paperCounts(3, 2, 0, 2) << 6 << QuestionType::FillIn;
    QTest::newRow("singles and fill-ins only")
        << test::paperCounts(1, 0, 0, 5) << 2 << QuestionType::FillIn;
    QTest::newRow("no fill-in: last")
        << test::paperCounts(2, 1, 1, 0) << 4 << QuestionType::TrueFalse;
    // With 100 singles, number 100 is still single and 101 is the first fill-in.
    QTest::newRow("100 singles") << test::paperCounts(100, 0, 0, 1) << 100
                                 << QuestionType::SingleChoice;
    QTest::newRow("after 100 singles")
        << test::paperCounts(100, 0, 0, 1) << 101 << QuestionType::FillIn;
}

void TestAnswerRules::typeOf()
{
    QFETCH(PaperSettings, paper);
    QFETCH(int, number);
    QFETCH(QuestionType, expected);
    // Numbers count from 1 across all types in the fixed order single, multiple, true/false,
    // fill-in.
    QCOMPARE(questionTypeOf(number, paper), expected);
    // A journal keeps only the counts; a resumed paper must type its questions alike.
    QCOMPARE(questionTypeOf(number, paper.perType()), expected);
}

void TestAnswerRules::codesOnScreen_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("single");     // -1: no option selected
    QTest::addColumn<QString>("ticked"); // the multiple-choice boxes ticked
    QTest::addColumn<int>("trueFalse");  // in the question window
    QTest::addColumn<int>("fromSheet");  // reached from the answer sheet

    // singleChoiceOption maps 1, 2, 4 and 8 to indexes 0 to 3 and any other code to none, so 0, 3
    // and 16 select nothing.
    QTest::newRow("0") << 0 << -1 << QString() << -1 << -1;
    QTest::newRow("1") << 1 << 0 << u"A"_s << 0 << 0;
    QTest::newRow("2") << 2 << 1 << u"B"_s << 1 << 1;
    // In the window, true/false selects nothing for 0, the first option for 1 and the second for
    // every other code; reached from the sheet, only 1 and 2 select anything.
    QTest::newRow("3, no option's code") << 3 << -1 << u"AB"_s << 1 << -1;
    QTest::newRow("4") << 4 << 2 << u"C"_s << 1 << -1;
    QTest::newRow("8") << 8 << 3 << u"D"_s << 1 << -1;
    QTest::newRow("16, past the single options") << 16 << -1 << u"E"_s << 1 << -1;
    QTest::newRow("26") << 26 << -1 << u"BDE"_s << 1 << -1;
    QTest::newRow("31") << 31 << -1 << u"ABCDE"_s << 1 << -1;
    // Codes above 31 tick all five boxes, not just their set bits: 33 is 32 + 1, yet it ticks A to
    // E, as does 255.
    QTest::newRow("33, above five boxes") << 33 << -1 << u"ABCDE"_s << 1 << -1;
    QTest::newRow("255") << 255 << -1 << u"ABCDE"_s << 1 << -1;
}

void TestAnswerRules::codesOnScreen()
{
    QFETCH(int, code);
    QFETCH(int, single);
    QFETCH(QString, ticked);
    QFETCH(int, trueFalse);
    QFETCH(int, fromSheet);
    const auto given = static_cast<std::uint8_t>(code);
    // Turns an empty optional into -1 so it compares with the int columns.
    const auto option = [](std::optional<int> chosen) { return chosen.value_or(-1); };

    QCOMPARE(option(singleChoiceOption(given)), single);
    QString letters;
    const std::array<bool, 5> boxes = tickedOptions(given);
    // Builds the ticked boxes' letters in A-to-E order for the comparison with the ticked column.
    for (int k = 0; k < 5; ++k) {
        if (boxes[static_cast<std::size_t>(k)])
            letters += QChar(u'A' + k);
    }
    QCOMPARE(letters, ticked);
    // The window ticks what the sheet and the score read.
    QCOMPARE(answerLetters(QuestionType::MultipleChoice, given, QString()).trimmed(), ticked);
    QCOMPARE(option(trueFalseOption(given, false)), trueFalse);
    QCOMPARE(option(trueFalseOption(given, true)), fromSheet);
}

void TestAnswerRules::choicesGiveTheirCodes()
{
    // tickedCode must undo tickedOptions for every five-box code from 0 to 31; codes above 31 are
    // left out because they all tick the same five boxes.
    for (int code = 0; code <= 31; ++code)
        QCOMPARE(tickedCode(tickedOptions(static_cast<std::uint8_t>(code))), code);
    // optionCode(k) must give back option k for each of the four single-choice options.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(singleChoiceOption(optionCode(k)), std::optional<int>(k));
    // For true/false, the first option's code selects the first option in the window, and the
    // second option's code selects the second when reached from the sheet.
    QCOMPARE(trueFalseOption(optionCode(0), false), std::optional<int>(0));
    QCOMPARE(trueFalseOption(optionCode(1), true), std::optional<int>(1));
}

void TestAnswerRules::bankPosition_data()
{
    QTest::addColumn<int>("locator");
    QTest::addColumn<int>("expected");

    // The bank holds 12 single-choice, 30 multiple-choice, 8 true/false and 5 fill-in rows.
    QTest::newRow("first single") << 10001 << 1;
    // A locator is type × 10000 plus the position within that type, and the bank position adds the
    // counts of the earlier types. So 20007 gives 12 + 7 = 19, and 40005 gives 12 + 30 + 8 + 5 =
    // 55.
    QTest::newRow("last single") << 10012 << 12;
    QTest::newRow("7th multiple") << 20007 << 19;
    QTest::newRow("last multiple") << 20030 << 42;
    QTest::newRow("first true/false") << 30001 << 43;
    QTest::newRow("last true/false") << 30008 << 50;
    QTest::newRow("first fill-in") << 40001 << 51;
    QTest::newRow("last fill-in") << 40005 << 55;
    // The position is not checked against its type's count: 19999 gives 9999 although the bank has
    // 12 singles.
    QTest::newRow("four-digit position") << 19999 << 9999;
    // A locator of 0 gives position 0.
    QTest::newRow("unfilled slot") << 0 << 0;
}

void TestAnswerRules::bankPosition()
{
    QFETCH(int, locator);
    QFETCH(int, expected);
    // The counts are the bank's 12, 30, 8 and 5 rows, in type order.
    QCOMPARE(korv::core::bankPosition(locator, {12, 30, 8, 5}), expected);
}

QTEST_GUILESS_MAIN(TestAnswerRules)
#include "tst_answerrules.moc"
