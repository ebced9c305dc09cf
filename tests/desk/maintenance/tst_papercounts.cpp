/*
 * Checks two helpers for the counts a paper asks for. parseCount reads one box's text as a whole
 * number from 0 to 32767. checkPaperCounts takes the single-choice, multiple-choice and true/false
 * boxes together with the bank's count of each type, and returns either the accepted PaperCounts
 * or a CountsRefusal naming the box to fix and its message. The cases fix the order of its checks:
 * box by box, each is parsed and compared with the bank before the next is read, and the total of
 * 20 to 100 comes last.
 */
#include "desk/maintenance/PaperCounts.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::desk;

using BankCount = std::array<int, 4>;
// Bank counts ordered single choice, multiple choice, true/false and fill-in, registered so they
// can be a test data column.
Q_DECLARE_METATYPE(BankCount)

namespace {

// A bank no count checked here comes near, so only the bank's own cases meet it.
constexpr BankCount kAmpleBank{32767, 32767, 32767, 32767};

} // namespace

class TestPaperCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseCount_data();
    void parseCount();
    void checkPaperCounts_data();
    void checkPaperCounts();
    void countsBeyondTheBank_data();
    void countsBeyondTheBank();
};

// Blanks around the number, ideographic spaces included, are dropped, and full-width digits read
// as digits. Signs, decimals, exponents, blanks inside, other numerals and anything above 32767
// are refused.
void TestPaperCounts::parseCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: refused

    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("largest 16-bit") << u"32767"_s << 32767;
    QTest::newRow("blanks around") << u" 25 "_s << 25;
    QTest::newRow("leading zeros") << u"000032767"_s << 32767;
    QTest::newRow("full-width digits") << u"２０"_s << 20;
    QTest::newRow("full-width digits and blanks") << u"　２５　"_s << 25;
    QTest::newRow("full-width zero") << u"０"_s << 0;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("only blanks") << u"   "_s << -1;
    QTest::newRow("decimal") << u"12.5"_s << -1;
    QTest::newRow("letters") << u"abc"_s << -1;
    QTest::newRow("negative") << u"-3"_s << -1;
    QTest::newRow("plus sign") << u"+3"_s << -1;
    QTest::newRow("blank inside") << u"1 2"_s << -1;
    QTest::newRow("beyond 16-bit") << u"32768"_s << -1;
    QTest::newRow("far beyond") << u"40000"_s << -1;
    QTest::newRow("beyond 32-bit") << u"99999999999"_s << -1;
    QTest::newRow("exponent") << u"1e2"_s << -1;
    QTest::newRow("Chinese numeral") << u"二十"_s << -1;
    QTest::newRow("circled digit") << u"⑳"_s << -1;
    QTest::newRow("full-width sign") << u"－３"_s << -1;
}

void TestPaperCounts::parseCount()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // has_value must agree with expected first, so a refused text never reaches the value
    // comparison.
    const std::optional<std::int16_t> count = korv::desk::parseCount(text);
    QCOMPARE(count.has_value(), expected >= 0);
    if (count)
        QCOMPARE(int{*count}, expected);
}

// texts are the single-choice, multiple-choice and true/false boxes, in that order. box is the
// refused box's index, and box 0 also takes the blame for a total out of range.
void TestPaperCounts::checkPaperCounts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("counts"); // empty when refused
    QTest::addColumn<int>("box");           // the box named by the refusal
    QTest::addColumn<QString>("message");

    const QString total = u"所确认输入的题目总数要在20~100的范围之内！"_s;
    const auto notWhole = [](const QString& label) -> QString {
        return label + u"要填0~32767之间的整数，请重新输入！"_s;
    };
    const QString noSingle = u"单选题数目要填1~32767之间的整数，请重新输入！"_s;
    // 9 + 5 + 5 = 19 is one below the lowest total, so box 0 is refused with the total message,
    // while 10 + 5 + 5 = 20 is accepted.
    QTest::newRow("total 19") << QStringList{u"9"_s, u"5"_s, u"5"_s} << QList<int>{} << 0 << total;
    QTest::newRow("total 20") << QStringList{u"10"_s, u"5"_s, u"5"_s} << QList<int>{10, 5, 5} << 0
                              << QString();
    QTest::newRow("total 20, one single choice")
        << QStringList{u"1"_s, u"0"_s, u"19"_s} << QList<int>{1, 0, 19} << 0 << QString();
    QTest::newRow("full-width digits")
        << QStringList{u"３０"_s, u"１０"_s, u"０"_s} << QList<int>{30, 10, 0} << 0 << QString();
    // A paper opens on a single-choice question, so it cannot do without one.
    QTest::newRow("no single choice, total in range")
        << QStringList{u"0"_s, u"10"_s, u"10"_s} << QList<int>{} << 0 << noSingle;
    // Single choice at 0 is refused before the total is checked, so 0 + 9 + 10 = 19 gives the
    // single-choice message, not the total one. The blanks and leading zero still read as 0.
    QTest::newRow("no single choice, total out of range")
        << QStringList{u" 00 "_s, u"9"_s, u"10"_s} << QList<int>{} << 0 << noSingle;
    QTest::newRow("no single choice in full-width")
        << QStringList{u"０"_s, u"10"_s, u"10"_s} << QList<int>{} << 0 << noSingle;
    QTest::newRow("all three 0") << QStringList{u"0"_s, u"0"_s, u"0"_s} << QList<int>{} << 0
                                 << noSingle;
    QTest::newRow("total 100") << QStringList{u"40"_s, u"30"_s, u"30"_s} << QList<int>{40, 30, 30}
                               << 0 << QString();
    QTest::newRow("total 101") << QStringList{u"40"_s, u"30"_s, u"31"_s} << QList<int>{} << 0
                               << total;
    // Each box alone is valid, but 3 × 32767 = 98301 is far past 100.
    QTest::newRow("each box at most, total far out")
        << QStringList{u"32767"_s, u"32767"_s, u"32767"_s} << QList<int>{} << 0 << total;
    QTest::newRow("multiple not whole") << QStringList{u"10"_s, u"12.5"_s, u"5"_s} << QList<int>{}
                                        << 1 << notWhole(u"多选题数目"_s);
    // 60 + 40 would already make 100, but the empty third box is refused first.
    QTest::newRow("true/false empty, total would pass")
        << QStringList{u"60"_s, u"40"_s, QString()} << QList<int>{} << 2
        << notWhole(u"判断题数目"_s);
    // abc in the first box gives the single-choice message, whose range starts at 1, and the later
    // -3 and 40000 are never reported.
    QTest::newRow("first of several wrong boxes")
        << QStringList{u"abc"_s, u"-3"_s, u"40000"_s} << QList<int>{} << 0 << noSingle;
}

void TestPaperCounts::checkPaperCounts()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, counts);
    QFETCH(int, box);
    QFETCH(QString, message);

    // kAmpleBank keeps the bank check from refusing any of these cases.
    const auto result = korv::desk::checkPaperCounts({texts[0], texts[1], texts[2]}, kAmpleBank);
    if (counts.isEmpty()) {
        const auto* refusal = std::get_if<CountsRefusal>(&result);
        QVERIFY(refusal);
        QCOMPARE(static_cast<int>(refusal->box), box);
        QCOMPARE(refusal->message, message);
    } else {
        const auto* accepted = std::get_if<PaperCounts>(&result);
        QVERIFY(accepted);
        QCOMPARE((QList<int>{accepted->single, accepted->multiple, accepted->trueFalse}), counts);
    }
}

// A paper asking for more of a type than the bank holds is refused on that type's box; -1 in box
// means accepted.
void TestPaperCounts::countsBeyondTheBank_data()
{
    QTest::addColumn<BankCount>("bank");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("box"); // -1: accepted
    QTest::addColumn<QString>("message");

    const QStringList counts{u"20"_s, u"10"_s, u"10"_s};
    QTest::newRow("exactly the bank") << BankCount{20, 10, 10, 0} << counts << -1 << QString();
    QTest::newRow("50 single choice from 9")
        << BankCount{9, 10, 10, 5} << QStringList{u"50"_s, u"10"_s, u"10"_s} << 0
        << u"题库中的单选题只有 9 道，少于每套试卷要求的 50 道，请重新输入！"_s;
    QTest::newRow("one more multiple choice than the bank")
        << BankCount{20, 9, 10, 5} << counts << 1
        << u"题库中的多选题只有 9 道，少于每套试卷要求的 10 道，请重新输入！"_s;
    QTest::newRow("true/false the bank has none of")
        << BankCount{20, 10, 0, 5} << counts << 2
        << u"题库中的是非题只有 0 道，少于每套试卷要求的 10 道，请重新输入！"_s;
    QTest::newRow("none of a type the bank lacks")
        << BankCount{20, 0, 10, 5} << QStringList{u"20"_s, u"0"_s, u"10"_s} << -1 << QString();
    // Fill-in questions are not set here, so a bank without them does not matter.
    QTest::newRow("fill-in not looked at") << BankCount{20, 10, 10, 0} << counts << -1 << QString();
    // 6 + 1 + 1 = 8 is below the total range too, but the shortfall of single choice in the bank
    // is found first.
    QTest::newRow("before the total")
        << BankCount{5, 10, 10, 5} << QStringList{u"6"_s, u"1"_s, u"1"_s} << 0
        << u"题库中的单选题只有 5 道，少于每套试卷要求的 6 道，请重新输入！"_s;
    QTest::newRow("beyond the bank before a later wrong box")
        << BankCount{5, 10, 10, 5} << QStringList{u"6"_s, u"x"_s, u"10"_s} << 0
        << u"题库中的单选题只有 5 道，少于每套试卷要求的 6 道，请重新输入！"_s;
    // Box 1 cannot be read, and that is reported before box 2's ten true/false questions are
    // compared with the bank's one.
    QTest::newRow("a box that holds no count first")
        << BankCount{20, 10, 1, 5} << QStringList{u"20"_s, u"x"_s, u"10"_s} << 1
        << u"多选题数目要填0~32767之间的整数，请重新输入！"_s;
}

void TestPaperCounts::countsBeyondTheBank()
{
    QFETCH(BankCount, bank);
    QFETCH(QStringList, texts);
    QFETCH(int, box);
    QFETCH(QString, message);

    const auto result = korv::desk::checkPaperCounts({texts[0], texts[1], texts[2]}, bank);
    // Accepted cases only need the PaperCounts alternative here, since the values themselves are
    // checked in checkPaperCounts.
    if (box < 0) {
        QVERIFY(std::holds_alternative<PaperCounts>(result));
        return;
    }
    const auto* refusal = std::get_if<CountsRefusal>(&result);
    QVERIFY(refusal);
    QCOMPARE(static_cast<int>(refusal->box), box);
    QCOMPARE(refusal->message, message);
}

QTEST_GUILESS_MAIN(TestPaperCounts)
#include "tst_papercounts.moc"
