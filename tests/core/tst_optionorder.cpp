/*
 * Tests the mapping between a question's option order and the bank's letters. An order string
 * names, for each place shown on screen from A onward, the bank option that stands there, so
 * "CADB" puts the bank's C at place A. An empty order keeps the bank's own order throughout. Each
 * _data function fills a QTest table, and its paired slot fetches the columns and compares them
 * with what bankCode, shownCode, shownKey, fitsQuestionType, offeredOptions or shownOptions
 * return.
 */
#include "core/OptionOrder.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;

// Registered so QuestionType and the array of five option texts, one per place A to E, can serve
// as QTest data columns.
Q_DECLARE_METATYPE(korv::store::QuestionType)

using Options = std::array<QString, 5>;
Q_DECLARE_METATYPE(Options)

class TestOptionOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codesBothWays_data();
    void codesBothWays();
    void keysInTheCandidatesLetters_data();
    void keysInTheCandidatesLetters();
    void ordersThatFit_data();
    void ordersThatFit();
    void offeredOptions_data();
    void offeredOptions();
    void optionsStandInTheirPlaces();
};

void TestOptionOrder::codesBothWays_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("shown"); // the places ticked on screen
    QTest::addColumn<int>("bank");  // the options that are, in the bank

    // An empty order leaves the code untouched, so 0b00101 stays 0b00101 in both directions.
    QTest::newRow("bank's order") << QString() << 0b00101 << 0b00101;
    // Under CADB place A (bit 0) holds the bank's C, so 0b0001 becomes 0b0100.
    QTest::newRow("single: A is the bank's C") << u"CADB"_s << 0b0001 << 0b0100;
    QTest::newRow("single: D is the bank's B") << u"CADB"_s << 0b1000 << 0b0010;
    QTest::newRow("nothing ticked") << u"CADB"_s << 0 << 0;
    QTest::newRow("multiple: A and B are E and D") << u"EDCBA"_s << 0b00011 << 0b11000;
    // Under BCAED places A, C and E hold B, A and D, whose bits 1, 0 and 3 make 0b01011.
    QTest::newRow("multiple: A, C, E are B, A, D") << u"BCAED"_s << 0b10101 << 0b01011;
    QTest::newRow("multiple: all of them") << u"BCAED"_s << 0b11111 << 0b11111;
    // Bits no place stands for pass through unchanged, as they did before.
    QTest::newRow("single: a fifth bit") << u"CADB"_s << 0b10001 << 0b10100;
    // Bit 5 survives the uint8_t cast (0b100001 is 33) and passes through, while place A maps to
    // the bank's B, bit 1.
    QTest::newRow("multiple: a sixth bit") << u"BCAED"_s << 0b100001 << 0b100010;
}

void TestOptionOrder::codesBothWays()
{
    QFETCH(QString, order);
    QFETCH(int, shown);
    QFETCH(int, bank);
    // Each row is checked in both directions, so shownCode must undo bankCode on every code
    // listed, including the bits that pass through.
    QCOMPARE(int{bankCode(order, std::uint8_t(shown))}, bank);
    QCOMPARE(int{shownCode(order, std::uint8_t(bank))}, shown);
}

void TestOptionOrder::keysInTheCandidatesLetters_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");

    // With no order the key comes back exactly as given, blanks and lower case included, unlike
    // the shuffled rows below.
    QTest::newRow("bank's order") << QString() << u" ab "_s << u" ab "_s;
    QTest::newRow("single") << u"CADB"_s << u"C"_s << u"A"_s;
    // Under EDCBA the bank's A, B and D stand at places E, D and B, and the result is sorted to
    // BDE.
    QTest::newRow("multiple, letters sorted again") << u"EDCBA"_s << u"ABD"_s << u"BDE"_s;
    // The key is trimmed and upper-cased before mapping, so " abd " gives the same BDE.
    QTest::newRow("lower case and outer blanks") << u"EDCBA"_s << u" abd "_s << u"BDE"_s;
    QTest::newRow("every option") << u"BCAED"_s << u"ABCDE"_s << u"ABCDE"_s;
    // Keys the bank should not hold are shown as they are rather than guessed at.
    QTest::newRow("a separator") << u"EDCBA"_s << u"A,C"_s << u"A,C"_s;
    // E has no place in a four-letter order, so the whole key is returned unchanged.
    QTest::newRow("a letter past the places") << u"CADB"_s << u"E"_s << u"E"_s;
    QTest::newRow("no key") << u"CADB"_s << QString() << QString();
    QTest::newRow("blanks only") << u"CADB"_s << u"  "_s << u"  "_s;
}

void TestOptionOrder::keysInTheCandidatesLetters()
{
    QFETCH(QString, order);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QCOMPARE(shownKey(order, key), shown);
}

void TestOptionOrder::ordersThatFit_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<bool>("fits");

    const auto single = QuestionType::SingleChoice;
    const auto multiple = QuestionType::MultipleChoice;
    // An empty order fits every type, fill-in included.
    QTest::newRow("empty, single") << QString() << single << true;
    QTest::newRow("empty, fill-in") << QString() << QuestionType::FillIn << true;
    // A single-choice order has four letters and a multiple-choice one has five; the other length
    // is refused either way.
    QTest::newRow("single") << u"CADB"_s << single << true;
    QTest::newRow("multiple") << u"EBDAC"_s << multiple << true;
    QTest::newRow("single's order on a multiple") << u"CADB"_s << multiple << false;
    QTest::newRow("multiple's order on a single") << u"EBDAC"_s << single << false;
    // Each letter must appear once, lie within the places the length allows, and be upper case.
    QTest::newRow("a letter twice") << u"CADC"_s << single << false;
    QTest::newRow("a letter past the places") << u"ABCE"_s << single << false;
    QTest::newRow("lower case") << u"cadb"_s << single << false;
    // True/false and fill-in questions accept only the empty order.
    QTest::newRow("true/false") << u"BA"_s << QuestionType::TrueFalse << false;
    QTest::newRow("fill-in") << u"ABCD"_s << QuestionType::FillIn << false;
}

void TestOptionOrder::ordersThatFit()
{
    QFETCH(QString, order);
    QFETCH(QuestionType, type);
    QFETCH(bool, fits);
    QCOMPARE(fitsQuestionType(order, type), fits);
}

void TestOptionOrder::offeredOptions_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<Options>("select");
    QTest::addColumn<int>("offered");

    const Options five{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    // The count is the number of leading non-empty texts, capped at four for single choice and
    // five for multiple choice.
    QTest::newRow("multiple, five") << QuestionType::MultipleChoice << five << 5;
    QTest::newRow("single stops at D") << QuestionType::SingleChoice << five << 4;
    QTest::newRow("four of five") << QuestionType::MultipleChoice
                                  << Options{u"a"_s, u"b"_s, u"c"_s, u"d"_s, {}} << 4;
    // Counting stops at the first empty text, so a, b and a gap give 2 although d and e follow.
    QTest::newRow("a gap ends them")
        << QuestionType::MultipleChoice << Options{u"a"_s, u"b"_s, {}, u"d"_s, u"e"_s} << 2;
    QTest::newRow("none") << QuestionType::SingleChoice << Options{} << 0;
    // True/false offers no options, whatever texts are present.
    QTest::newRow("true/false has none") << QuestionType::TrueFalse << five << 0;
}

void TestOptionOrder::offeredOptions()
{
    QFETCH(QuestionType, type);
    QFETCH(Options, select);
    QFETCH(int, offered);
    QCOMPARE(korv::core::offeredOptions(type, select), offered);
}

void TestOptionOrder::optionsStandInTheirPlaces()
{
    const Options bank{u"键盘"_s, u"鼠标"_s, u"显示器"_s, u"扫描仪"_s, QString()};
    // CADBE puts the bank's C text at place A, then A at B, D at C, B at D and E at E.
    QCOMPARE(shownOptions(u"CADBE"_s, bank),
             (Options{u"显示器"_s, u"键盘"_s, u"扫描仪"_s, u"鼠标"_s, QString()}));
    // An empty order returns the texts in the bank's order.
    QCOMPARE(shownOptions(QString(), bank), bank);
    // A four-letter order rearranges places A to D and leaves the fifth text where it stands.
    QCOMPARE(shownOptions(u"DCBA"_s, bank),
             (Options{u"扫描仪"_s, u"显示器"_s, u"鼠标"_s, u"键盘"_s, QString()}));
}

// Runs the slots without constructing an application object.
QTEST_APPLESS_MAIN(TestOptionOrder)
#include "tst_optionorder.moc"
