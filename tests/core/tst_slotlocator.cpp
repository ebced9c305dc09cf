/*
 * Tests encodeSlotLocator and decodeSlotLocator, which turn a question type and a position into
 * one stored number and back again. The first table fixes the form as (type index + 1) × 10000 +
 * position, so the 7th multiple-choice question is 20007. The second table lists numbers that
 * decoding must reject.
 */
#include "core/SlotLocator.h"

#include <QTest>

using namespace korv;
using namespace korv::store;
using namespace korv::core;

class TestSlotLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locatorsKeepTheirStoredForm_data();
    void locatorsKeepTheirStoredForm();
    void numbersThatAreNoLocator_data();
    void numbersThatAreNoLocator();
};

// Journals of interrupted attempts hold these numbers: a change of form would send a
// resumed paper to other questions.
void TestSlotLocator::locatorsKeepTheirStoredForm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("locator");

    // Type 0 at position 1 encodes as 1 × 10000 + 1 = 10001.
    QTest::newRow("first single") << 0 << 1 << 10001;
    QTest::newRow("7th multiple") << 1 << 7 << 20007;
    QTest::newRow("first true/false") << 2 << 1 << 30001;
    // 9999 is the largest position the four digits hold, so type 3 gives 40000 + 9999 = 49999.
    QTest::newRow("last fill-in of a full bank") << 3 << 9999 << 49999;
}

void TestSlotLocator::locatorsKeepTheirStoredForm()
{
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(int, locator);
    // kQuestionTypes turns the index column into its type.
    const SlotLocation location{kQuestionTypes[static_cast<std::size_t>(type)], position};
    QCOMPARE(encodeSlotLocator(location), locator);
    // Decoding must give back the same type and position, so the form survives a round trip.
    const std::optional<SlotLocation> decoded = decodeSlotLocator(locator);
    QVERIFY(decoded);
    QVERIFY(decoded->type == location.type);
    QCOMPARE(decoded->position, position);
}

void TestSlotLocator::numbersThatAreNoLocator_data()
{
    QTest::addColumn<int>("number");
    // 0, a number under 10000 and a position of zero carry no valid pair of type and position.
    QTest::newRow("unfilled slot") << 0;
    QTest::newRow("a bare position") << 17;
    QTest::newRow("position 0") << 20000;
    // A leading 5 would name a fifth type, which does not exist, and negative numbers are refused
    // as well.
    QTest::newRow("no fifth type") << 50001;
    QTest::newRow("negative") << -10001;
}

void TestSlotLocator::numbersThatAreNoLocator()
{
    QFETCH(int, number);
    QVERIFY(!decodeSlotLocator(number));
}

QTEST_APPLESS_MAIN(TestSlotLocator)
#include "tst_slotlocator.moc"
