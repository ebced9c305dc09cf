/*
 * Checks how a candidate's paper is put together from the question bank: fixed papers take a run
 * of positions per type, random papers draw distinct rows and flag them in the bank file, short
 * banks and bad stored counts are refused, and questions are shuffled within their type and
 * options within a question. Most tests write a bank to a temporary folder with each key equal to
 * its row's subjectid, so a slot's key names its row. Locators read as type × 10000 plus the
 * 1-based position within that type's rows. composePaper reads the settings record again at each
 * composition, so several tests change it after opening the bank.
 */
#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "desk/answering/PaperAnswers.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/flow/PaperShuffle.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;
using namespace korv::bank;

using Counts = QList<int>;
using SettingsEdit = std::function<void(SettingsRecord&)>;
// Declared so a settings edit and a seed can be carried by QTest data columns.
Q_DECLARE_METATYPE(SettingsEdit)
using Seed = std::uint64_t;
Q_DECLARE_METATYPE(Seed)

namespace {

std::array<int, 4> counts4(const Counts& counts)
{
    // QList::value returns 0 for a missing entry, so a shorter list leaves the later types at
    // zero.
    return {counts.value(0), counts.value(1), counts.value(2), counts.value(3)};
}

// Every key is its row's subjectid, so a slot's key tells which row it came from.
BankContent keyedBank(const std::array<int, 4>& bankCount, const std::array<int, 4>& perPaper)
{
    BankContent content = test::bankWith(bankCount);
    for (Question& question : content.questions)
        question.SubjectKey = question.subjectid;
    // Three fixed papers, so paper 4 is the random one in the compose tests.
    content.settings.ZNo = 3;
    content.settings.SCNo = perPaper[0];
    content.settings.SMNo = perPaper[1];
    content.settings.SJNo = perPaper[2];
    content.settings.STNo = perPaper[3];
    return content;
}

// The key of the row at `position` of the bank listing (1-based), as the fixture holds it.
QString keyAtListing(const BankContent& content, int position)
{
    return content.questions.at(position - 1).SubjectKey;
}

// Counts the rows of every type before typeDigit: with bankCount {5, 10, 3, 0}, type 2 starts
// after 5 rows and type 3 after 15.
int bankOffset(const std::array<int, 4>& bankCount, int typeDigit)
{
    int offset = 0;
    for (int t = 1; t < typeDigit; ++t)
        offset += bankCount[t - 1];
    return offset;
}

QSet<QString> chosenInFile(const QString& path)
{
    // Opens the file through a connection of its own and collects the subjectids whose Choosen
    // flag is set, which in a keyed bank are also the slot keys.
    Database reader = Database::openEncrypted(path, test::suiteKey());
    QSet<QString> chosen;
    for (const Question& question : listQuestions(reader)) {
        if (question.Choosen)
            chosen.insert(question.subjectid);
    }
    return chosen;
}

// Every slot holds a question of its own type within the bank, with that row's key.
void verifySlots(const CandidatePaper& paper, const BankContent& content,
                 const std::array<int, 4>& bankCount, const std::array<int, 4>& perPaper)
{
    // Walks the slots in type order; locator 20003 reads as type 2, position 3, and its key must
    // be that of the third type-2 row.
    int slot = 0;
    for (int t = 1; t <= 4; ++t) {
        for (int j = 0; j < perPaper[t - 1]; ++j, ++slot) {
            const int locator = paper.slotLocator.at(slot);
            QCOMPARE(locator / 10000, t);
            const int position = locator % 10000;
            QVERIFY(position >= 1 && position <= bankCount[t - 1]);
            QCOMPARE(paper.slotKey.at(slot),
                     keyAtListing(content, bankOffset(bankCount, t) + position));
        }
    }
    // No slots may be left over past the per-type counts.
    QCOMPARE(slot, paper.size());
}

// A paper whose slots differ in every array, so a slot torn apart by a shuffle shows.
CandidatePaper distinctSlots(const std::array<int, 4>& perType)
{
    CandidatePaper paper;
    for (int t = 1; t <= 4; ++t) {
        for (int j = 1; j <= perType[t - 1]; ++j) {
            paper.slotLocator.append(t * 10000 + j);
            paper.slotKey.append(u"key%1-%2"_s.arg(t).arg(j));
            // Every third slot of a type is marked, and answers wrap at 32.
            paper.slotMark.append(markText(j % 3 == 0));
            paper.slotAnswer.append(static_cast<std::uint8_t>(j % 32));
            paper.slotText.append(u"text%1-%2"_s.arg(t).arg(j));
            paper.slotOptionOrder.append(u"order%1-%2"_s.arg(t).arg(j));
        }
    }
    return paper;
}

void shuffleWithSeed(CandidatePaper& paper, const std::array<int, 4>& perType, Seed seed)
{
    // A 64-bit Mersenne Twister gives the same sequence from the same seed, so the shuffle can be
    // repeated.
    std::mt19937_64 random(seed);
    shuffleWithinTypes(paper, perType, random);
}

using Slot = std::tuple<std::int32_t, QString, QString, std::uint8_t, QString, QString>;

// Packs all six arrays of a slot into one tuple, so comparing lists of slots also checks that each
// key, mark, answer, text and order travels with its own locator.
QList<Slot> slotsOf(const CandidatePaper& paper, qsizetype first, qsizetype count)
{
    QList<Slot> slots;
    for (qsizetype i = first; i < first + count; ++i)
        slots.append({paper.slotLocator[i], paper.slotKey[i], paper.slotMark[i],
                      paper.slotAnswer[i], paper.slotText[i], paper.slotOptionOrder[i]});
    return slots;
}

// Sorting makes a block comparison blind to order, so only which slots a block holds, each kept
// whole, is compared.
QList<Slot> sorted(QList<Slot> slots)
{
    std::sort(slots.begin(), slots.end());
    return slots;
}

// The answer that matches `key`, given as a candidate gives it: the places where the
// key's options stand ticked, Y/N as the two options of a true/false question, the key
// itself typed for a fill-in.
void answerWithKey(CandidatePaper& paper, qsizetype slot)
{
    const QString& key = paper.slotKey[slot];
    // Type 4 is fill-in, type 3 true/false, and the rest are choice questions.
    const int type = paper.slotLocator[slot] / 10000;
    if (type == 4) {
        paper.slotText[slot] = key;
    } else if (type == 3) {
        // A true/false key Y is answered by the first option, anything else by the second.
        paper.slotAnswer[slot] = key == u"Y"_s ? 1 : 2;
    } else {
        const QString& order = paper.slotOptionOrder[slot];
        std::uint8_t places = 0;
        // Each shown letter sets one bit, A as 1, B as 2, C as 4, so ticking A and C gives 5;
        // bankCode then converts that through the slot's option order.
        for (const QChar letter : shownKey(order, key))
            places |= static_cast<std::uint8_t>(1 << (letter.unicode() - u'A'));
        paper.slotAnswer[slot] = bankCode(order, places);
    }
}

} // namespace

class TestPaperAssembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedPaperPositions_data();
    void fixedPaperPositions();
    void slotLayout_data();
    void slotLayout();
    void randomPaper_data();
    void randomPaper();
    void assemblyRefusesTooSmallBank();
    void shortfall_data();
    void shortfall();
    void composeRefuses_data();
    void composeRefuses();
    void composeChoosesRule_data();
    void composeChoosesRule();
    void composeRereadsCountsButNotFillIn();
    void shuffleKeepsTypeBlocksAndSlotsWhole_data();
    void shuffleKeepsTypeBlocksAndSlotsWhole();
    void shuffleOrderComesFromTheSeedAlone();
    void shuffleRefusesCountsThatDoNotFit();
    void optionOrdersKeepOfferedOptionsFirst();
    void optionShuffleRefusesWhatDoesNotFit();
    void composeWithoutShuffleIsUnchanged_data();
    void composeWithoutShuffleIsUnchanged();
    void composeShufflesAsTheBankSaysAtComposition_data();
    void composeShufflesAsTheBankSaysAtComposition();
};

void TestPaperAssembly::fixedPaperPositions_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("perPaper");
    QTest::addColumn<int>("paper");
    QTest::addColumn<Counts>("positions");

    // With 10 rows and 3 per paper, paper p starts after (p − 1) × 3 rows and wraps past the end:
    // paper 4 takes 10, 11 → 1 and 12 → 2, listed ascending as {1, 2, 10}.
    QTest::newRow("10/3 paper 1") << 10 << 3 << 1 << Counts{1, 2, 3};
    QTest::newRow("10/3 paper 2") << 10 << 3 << 2 << Counts{4, 5, 6};
    QTest::newRow("10/3 paper 3") << 10 << 3 << 3 << Counts{7, 8, 9};
    QTest::newRow("10/3 paper 4 wraps") << 10 << 3 << 4 << Counts{1, 2, 10};
    QTest::newRow("10/3 paper 5") << 10 << 3 << 5 << Counts{3, 4, 5};
    // Paper 2 takes rows 6 to 10 of a 7-row type, wrapping 8, 9 and 10 to 1, 2 and 3.
    QTest::newRow("7/5 paper 2 wraps") << 7 << 5 << 2 << Counts{1, 2, 3, 6, 7};
    QTest::newRow("bank = paper, paper 1") << 4 << 4 << 1 << Counts{1, 2, 3, 4};
    // When the type holds exactly one paper's worth, every paper number takes all of it.
    QTest::newRow("bank = paper, paper 7") << 4 << 4 << 7 << Counts{1, 2, 3, 4};
    QTest::newRow("12/4 paper 3 ends the type") << 12 << 4 << 3 << Counts{9, 10, 11, 12};
    // Paper 0 starts three rows before the first, which wraps to the last three.
    QTest::newRow("paper 0 takes the last") << 10 << 3 << 0 << Counts{8, 9, 10};
}

void TestPaperAssembly::fixedPaperPositions()
{
    QFETCH(int, bank);
    QFETCH(int, perPaper);
    QFETCH(int, paper);
    QFETCH(Counts, positions);

    // The type under test is the second, so its rows sit behind the single-choice ones.
    const std::array<int, 4> bankCount{5, bank, 3, 0};
    // One single choice leads the paper, so the type-2 slots start at index 1; the true/false rows
    // are in the bank but never taken.
    const std::array<int, 4> taken{1, perPaper, 0, 0};
    QTemporaryDir dir;
    const BankContent content = keyedBank(bankCount, taken);
    Database database =
        Database::openEncrypted(test::writeBank(dir.path(), content), test::suiteKey());

    const CandidatePaper result = assembleFixedPaper(database, paper, bankCount, taken);
    QCOMPARE(result.size(), 1 + perPaper);
    for (qsizetype j = 0; j < positions.size(); ++j) {
        QCOMPARE(result.slotLocator.at(1 + j), 20000 + positions[j]);
        // Keys are looked up past the 5 single-choice rows, so each slot must point at its own
        // row.
        QCOMPARE(result.slotKey.at(1 + j), keyAtListing(content, bankCount[0] + positions[j]));
    }
}

void TestPaperAssembly::slotLayout_data()
{
    QTest::addColumn<Counts>("bank");
    QTest::addColumn<Counts>("perPaper");

    QTest::newRow("every type") << Counts{6, 5, 4, 3} << Counts{2, 3, 1, 2};
    // A type with no rows and none asked leaves no slots.
    QTest::newRow("a type left out") << Counts{3, 0, 2, 2} << Counts{1, 0, 2, 1};
    // 50 + 40 + 30 + 20 gives a paper of 140 slots.
    QTest::newRow("more than 101 slots") << Counts{60, 50, 40, 30} << Counts{50, 40, 30, 20};
}

void TestPaperAssembly::slotLayout()
{
    QFETCH(Counts, bank);
    QFETCH(Counts, perPaper);
    const std::array<int, 4> bankCount = counts4(bank);
    const std::array<int, 4> taken = counts4(perPaper);
    const qsizetype slots = taken[0] + taken[1] + taken[2] + taken[3];
    QTemporaryDir dir;
    const BankContent content = keyedBank(bankCount, taken);
    Database database =
        Database::openEncrypted(test::writeBank(dir.path(), content), test::suiteKey());

    // Paper 1 of a bank larger than the paper takes the first questions of each type.
    const CandidatePaper fixed = assembleFixedPaper(database, 1, bankCount, taken);
    Counts expected;
    for (int t = 1; t <= 4; ++t) {
        for (int p = 1; p <= taken[t - 1]; ++p)
            expected.append(t * 10000 + p);
    }
    QCOMPARE(fixed.slotLocator, expected);

    // The random paper is drawn with a 32-bit Mersenne Twister, unlike the 64-bit one the shuffles
    // use.
    std::mt19937 random(11);
    const CandidatePaper drawn = assembleRandomPaper(database, bankCount, taken, random);
    for (const CandidatePaper* paper : {&fixed, &drawn}) {
        QCOMPARE(paper->slotLocator.size(), slots);
        QCOMPARE(paper->slotKey.size(), slots);
        // A freshly assembled slot carries three blanks as its mark, answer 0 and no typed text,
        // whichever way it was assembled.
        QCOMPARE(paper->slotMark, QList<QString>(slots, u"   "_s));
        QCOMPARE(paper->slotAnswer, QList<std::uint8_t>(slots, 0));
        QCOMPARE(paper->slotText, QList<QString>(slots));
        verifySlots(*paper, content, bankCount, taken);
    }
}

void TestPaperAssembly::randomPaper_data()
{
    QTest::addColumn<Counts>("bank");
    QTest::addColumn<Counts>("perPaper");
    QTest::addColumn<bool>("markedBefore");

    QTest::newRow("part of each type") << Counts{10, 8, 6, 5} << Counts{4, 3, 2, 2} << false;
    QTest::newRow("every row marked by an earlier run")
        << Counts{10, 8, 6, 5} << Counts{4, 3, 2, 2} << true;
    QTest::newRow("bank = paper takes every question")
        << Counts{5, 3, 4, 2} << Counts{5, 3, 4, 2} << true;
    QTest::newRow("empty types") << Counts{6, 0, 0, 3} << Counts{3, 0, 0, 3} << false;
}

void TestPaperAssembly::randomPaper()
{
    QFETCH(Counts, bank);
    QFETCH(Counts, perPaper);
    QFETCH(bool, markedBefore);
    const std::array<int, 4> bankCount = counts4(bank);
    const std::array<int, 4> taken = counts4(perPaper);
    QTemporaryDir dir;
    BankContent content = keyedBank(bankCount, taken);
    // With markedBefore every row starts flagged Choosen, as an earlier draw could have left it.
    for (Question& question : content.questions)
        question.Choosen = markedBefore;
    const QString path = test::writeBank(dir.path(), content);
    Database database = Database::openEncrypted(path, test::suiteKey());

    std::mt19937 random(20240601);
    // A second run in the same bank must not be held back by the first one's marks.
    for (int run = 0; run < 2; ++run) {
        // Both runs share one generator, so the second draw may differ from the first.
        const CandidatePaper paper = assembleRandomPaper(database, bankCount, taken, random);
        verifySlots(paper, content, bankCount, taken);

        // No locator repeats, so no row is drawn twice.
        const QSet<std::int32_t> distinct(paper.slotLocator.begin(), paper.slotLocator.end());
        QCOMPARE(distinct.size(), paper.size());
        const QSet<QString> drawnRows(paper.slotKey.begin(), paper.slotKey.end());
        // Exactly the drawn rows end up flagged: flags left from before or from the first run are
        // cleared.
        QCOMPARE(chosenInFile(path), drawnRows);

        // Where the bank holds just one paper's worth of a type, every position of that type must
        // be drawn.
        for (int t = 1; t <= 4; ++t) {
            if (bankCount[t - 1] != taken[t - 1])
                continue;
            for (int p = 1; p <= bankCount[t - 1]; ++p)
                QVERIFY(distinct.contains(t * 10000 + p));
        }
    }
}

void TestPaperAssembly::assemblyRefusesTooSmallBank()
{
    QTemporaryDir dir;
    // Three multiple-choice questions are asked of a bank holding two.
    const std::array<int, 4> bankCount{3, 2, 1, 1};
    const std::array<int, 4> taken{2, 3, 1, 1};
    Database database = Database::openEncrypted(
        test::writeBank(dir.path(), keyedBank(bankCount, taken)), test::suiteKey());
    std::mt19937 random(1);
    // Drawing three distinct rows out of two could never end.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             assembleRandomPaper(database, bankCount, taken, random));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             assembleFixedPaper(database, 1, bankCount, taken));
    // The refused draw flags no row in the file.
    QVERIFY(chosenInFile(database.path()).isEmpty());
}

void TestPaperAssembly::shortfall_data()
{
    QTest::addColumn<Counts>("bank");
    QTest::addColumn<Counts>("perPaper");
    QTest::addColumn<QString>("refusal"); // empty: the bank suffices

    // The refusal names the short type, how many the bank holds and how many each paper asks.
    QTest::newRow("single-choice short")
        << Counts{2, 5, 5, 5} << Counts{3, 1, 1, 1}
        << u"题库中的单选题只有 2 道，少于每套试卷要求的 3 道，无法组卷。请与老师联系。"_s;
    QTest::newRow("multiple-choice short")
        << Counts{9, 3, 5, 5} << Counts{3, 5, 1, 1}
        << u"题库中的多选题只有 3 道，少于每套试卷要求的 5 道，无法组卷。请与老师联系。"_s;
    QTest::newRow("true/false short")
        << Counts{9, 9, 4, 5} << Counts{3, 5, 5, 1}
        << u"题库中的是非题只有 4 道，少于每套试卷要求的 5 道，无法组卷。请与老师联系。"_s;
    QTest::newRow("fill-in bank empty")
        << Counts{9, 9, 9, 0} << Counts{3, 5, 5, 1}
        << u"题库中的填空题只有 0 道，少于每套试卷要求的 1 道，无法组卷。请与老师联系。"_s;
    // A negative count gets its own refusal even though the bank holds enough.
    QTest::newRow("negative count")
        << Counts{9, 9, 9, 9} << Counts{3, -1, 5, 1}
        << u"每套试卷要求的多选题数为 -1，不能为负数，无法组卷。请与老师联系。"_s;
    QTest::newRow("every type exactly enough")
        << Counts{3, 5, 5, 1} << Counts{3, 5, 5, 1} << QString();
    // An empty type is fine when the paper asks none of it.
    QTest::newRow("none asked of an empty type")
        << Counts{4, 0, 0, 0} << Counts{2, 0, 0, 0} << QString();
}

void TestPaperAssembly::shortfall()
{
    QFETCH(Counts, bank);
    QFETCH(Counts, perPaper);
    QFETCH(QString, refusal);
    // No refusal reads back as the empty string, matching the empty column value.
    QCOMPARE(paperShortfall(counts4(bank), counts4(perPaper)).value_or(QString()), refusal);
}

void TestPaperAssembly::composeRefuses_data()
{
    QTest::addColumn<SettingsEdit>("edit");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("settingsKept");

    // The bank holds 4 of each type, so asking for 9 multiple-choice questions fails the shortfall
    // check on the re-read count.
    QTest::newRow("bank too small for the re-read count")
        << SettingsEdit([](SettingsRecord& s) { s.SMNo = 9; }) << u"多选题只有 4 道"_s << false;
    // A count stored without a value is refused, with the field's name in the text.
    QTest::newRow("re-read count without a value")
        << SettingsEdit([](SettingsRecord& s) { s.SCNo.reset(); }) << u"SCNo"_s << true;
    // 40000 does not fit the qint16 count fields of PaperSettings, whose top is 32767.
    QTest::newRow("re-read count out of range")
        << SettingsEdit([](SettingsRecord& s) { s.SJNo = 40000; }) << u"SJNo"_s << true;
    QTest::newRow("negative re-read count")
        << SettingsEdit([](SettingsRecord& s) { s.SMNo = -2; }) << u"SMNo"_s << true;
}

void TestPaperAssembly::composeRefuses()
{
    QFETCH(SettingsEdit, edit);
    QFETCH(QString, cause);
    QFETCH(bool, settingsKept);
    QTemporaryDir dir;
    // Four of each type and two per paper, so the bank suffices until a test edits the record.
    const BankContent content = keyedBank({4, 4, 4, 4}, {2, 2, 2, 2});
    DeskState state;
    QuestionBank bank =
        openQuestionBank(test::writeBank(dir.path(), content), test::suiteKey(), state);
    // The settings as read when the bank was opened.
    const PaperSettings atStartup = state.paperSettings;
    SettingsRecord changed = content.settings;
    edit(changed);
    // The record in the open file is rewritten, so only a later re-read can see the change.
    replaceSettingsRecord(bank.database(), changed);

    // A fixed paper and the random one both go through the same checks.
    for (const int paper : {1, 4}) {
        state.chosenPaper = paper;
        const std::optional<QString> refusal = composePaper(bank, state);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(cause), qPrintable(*refusal));
        QCOMPARE(state.candidatePaper.size(), 0);
        // For a missing, oversized or negative count the desk keeps its startup settings; the
        // shortfall case does not check them.
        if (settingsKept)
            QCOMPARE(state.paperSettings, atStartup);
    }
    // No row is flagged, not even by the random paper.
    QVERIFY(chosenInFile(bank.path()).isEmpty());
}

void TestPaperAssembly::composeChoosesRule_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<Counts>("positions"); // of the single-choice slots; empty: drawn

    QTest::newRow("paper 1") << 1 << Counts{1, 2, 3};
    QTest::newRow("last fixed paper") << 3 << Counts{7, 8, 9};
    // Paper 0 wraps as in fixedPaperPositions, taking the last three of the ten single-choice
    // rows.
    QTest::newRow("paper 0") << 0 << Counts{8, 9, 10};
    // With ZNo 3, paper 4 is the random one and its rows are flagged.
    QTest::newRow("ZNo + 1 is random") << 4 << Counts{};
}

void TestPaperAssembly::composeChoosesRule()
{
    QFETCH(int, paper);
    QFETCH(Counts, positions);
    const std::array<int, 4> bankCount{10, 6, 6, 6};
    const std::array<int, 4> taken{3, 2, 2, 2};
    QTemporaryDir dir;
    const BankContent content = keyedBank(bankCount, taken);
    DeskState state;
    QuestionBank bank =
        openQuestionBank(test::writeBank(dir.path(), content), test::suiteKey(), state);
    state.chosenPaper = paper;

    const std::optional<QString> refusal = composePaper(bank, state);
    QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
    const CandidatePaper& result = state.candidatePaper;
    verifySlots(result, content, bankCount, taken);
    const QSet<QString> chosen = chosenInFile(bank.path());
    if (positions.isEmpty()) {
        // The random paper flags exactly its drawn rows.
        QCOMPARE(chosen, QSet<QString>(result.slotKey.begin(), result.slotKey.end()));
    } else {
        // A fixed paper leaves every row unflagged.
        QVERIFY(chosen.isEmpty());
        for (qsizetype j = 0; j < positions.size(); ++j)
            QCOMPARE(result.slotLocator.at(j), 10000 + positions[j]);
    }
}

void TestPaperAssembly::composeRereadsCountsButNotFillIn()
{
    QTemporaryDir dir;
    const BankContent content = keyedBank({8, 8, 8, 8}, {1, 1, 1, 2});
    DeskState state;
    QuestionBank bank =
        openQuestionBank(test::writeBank(dir.path(), content), test::suiteKey(), state);

    // The teacher changes the paper while the desk runs; a fill-in count the bank
    // could not meet shows that STNo is not read again.
    SettingsRecord changed = content.settings;
    // The single, multiple and true/false counts change, and the fill-in count of 99 would exceed
    // the 8 fill-in rows.
    changed.SCNo = 2;
    changed.SMNo = 3;
    changed.SJNo = 0;
    changed.STNo = 99;
    replaceSettingsRecord(bank.database(), changed);
    state.chosenPaper = 1;

    const std::optional<QString> refusal = composePaper(bank, state);
    QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
    QCOMPARE(state.paperSettings.SCNo, 2);
    QCOMPARE(state.paperSettings.SMNo, 3);
    QCOMPARE(state.paperSettings.SJNo, 0);
    // STNo keeps the value read at startup.
    QCOMPARE(state.paperSettings.STNo, 2);
    // Two singles, three multiples, no true/false and two fill-ins, each from the first positions
    // as paper 1 takes them.
    QCOMPARE(state.candidatePaper.slotLocator,
             (Counts{10001, 10002, 20001, 20002, 20003, 40001, 40002}));
}

void TestPaperAssembly::shuffleKeepsTypeBlocksAndSlotsWhole_data()
{
    QTest::addColumn<Counts>("perType");
    QTest::addColumn<Seed>("seed");

    QTest::newRow("every type") << Counts{3, 2, 2, 2} << Seed{1};
    QTest::newRow("one long block") << Counts{20, 0, 0, 0} << Seed{42};
    // The largest seed, with an empty block between filled ones.
    QTest::newRow("empty types between") << Counts{5, 0, 7, 3} << ~Seed{0};
    QTest::newRow("one question of each") << Counts{1, 1, 1, 1} << Seed{7};
    // An empty paper shuffles without error.
    QTest::newRow("no questions") << Counts{0, 0, 0, 0} << Seed{7};
}

void TestPaperAssembly::shuffleKeepsTypeBlocksAndSlotsWhole()
{
    QFETCH(Counts, perType);
    QFETCH(Seed, seed);
    const std::array<int, 4> blocks = counts4(perType);
    const CandidatePaper before = distinctSlots(blocks);
    CandidatePaper paper = before;

    shuffleWithSeed(paper, blocks, seed);
    QCOMPARE(paper.size(), before.size());
    QCOMPARE(paper.slotKey.size(), before.size());
    qsizetype first = 0;
    // Each block is compared on its own, so a slot moved into another type's block would show.
    for (const int count : blocks) {
        // The block holds the same questions, each with its own key, mark and answer.
        QCOMPARE(sorted(slotsOf(paper, first, count)), sorted(slotsOf(before, first, count)));
        first += count;
    }
    // The same seed on the same starting paper gives the same order.
    CandidatePaper again = before;
    shuffleWithSeed(again, blocks, seed);
    QCOMPARE(slotsOf(again, 0, again.size()), slotsOf(paper, 0, paper.size()));
}

void TestPaperAssembly::shuffleOrderComesFromTheSeedAlone()
{
    // A single block of twenty gives the shuffle one type to permute.
    const std::array<int, 4> blocks{20, 0, 0, 0};
    const auto order = [&blocks](Seed seed) {
        CandidatePaper paper = distinctSlots(blocks);
        shuffleWithSeed(paper, blocks, seed);
        return paper.slotLocator;
    };
    const QList<std::int32_t> unshuffled = distinctSlots(blocks).slotLocator;
    QSet<QList<std::int32_t>> seen;
    // A draw that kept only the low 32 bits of the seed would make 1 << 32 shuffle like 0, leaving
    // fewer than five distinct orders.
    for (const Seed seed : {Seed{0}, Seed{1}, Seed{2}, Seed{1} << 32, ~Seed{0}}) {
        const QList<std::int32_t> drawn = order(seed);
        // Each seed must move at least one slot.
        QVERIFY(drawn != unshuffled);
        QCOMPARE(order(seed), drawn);
        seen.insert(drawn);
    }
    // Twenty questions have 20! orders, so five seeds that share one mean a broken draw.
    QCOMPARE(seen.size(), 5);

    // Worked out apart from this code (the 64-bit Mersenne Twister, 2^64 mod n of the
    // lowest draws thrown away, Fisher-Yates from the last slot down), so a platform
    // whose generator or draw gives another order is noticed.
    const std::array<int, 4> ten{10, 0, 0, 0};
    CandidatePaper paper = distinctSlots(ten);
    shuffleWithSeed(paper, ten, 2026);
    QCOMPARE(paper.slotLocator, (QList<std::int32_t>{10005, 10006, 10004, 10009, 10008, 10003,
                                                     10001, 10010, 10007, 10002}));
}

void TestPaperAssembly::shuffleRefusesCountsThatDoNotFit()
{
    CandidatePaper paper = distinctSlots({2, 2, 0, 0});
    // These counts add to 5 for a paper of 4 slots.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, shuffleWithSeed(paper, {2, 3, 0, 0}, 1));
    // These counts add to 4, but one is negative.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, shuffleWithSeed(paper, {-1, 5, 0, 0}, 1));
    // A refused shuffle leaves the paper as it was.
    QCOMPARE(paper.slotLocator, distinctSlots({2, 2, 0, 0}).slotLocator);
}

void TestPaperAssembly::optionOrdersKeepOfferedOptionsFirst()
{
    const std::array<int, 4> perType{3, 3, 2, 2};
    // Single choice offering 4, 2 and no options; multiple choice 5, 4 and 1.
    const QList<int> offered{4, 2, 0, 5, 4, 1, 0, 0, 0, 0};
    // The plain order of each choice slot: four places for single choice, five for multiple.
    const QStringList places{u"ABCD"_s, u"ABCD"_s, u"ABCD"_s, u"ABCDE"_s, u"ABCDE"_s, u"ABCDE"_s};
    const auto orders = [&](Seed seed) {
        CandidatePaper paper = distinctSlots(perType);
        // Orders start empty, so every order checked was written by shuffleOptions.
        paper.slotOptionOrder.fill(QString());
        // Each seed gets a fresh 64-bit generator, so the same seed must give the same orders.
        std::mt19937_64 random(seed);
        shuffleOptions(paper, perType, offered, random);
        return paper.slotOptionOrder;
    };
    // Collects which letter came first in each choice slot across the seeds; with 0 or 1 offered
    // options only A can lead.
    std::array<QSet<QChar>, 6> firstLetters;
    for (Seed seed = 0; seed < 200; ++seed) {
        const QStringList drawn = orders(seed);
        QCOMPARE(orders(seed), drawn);
        for (qsizetype slot = 0; slot < 6; ++slot) {
            const QString& order = drawn[slot];
            const QuestionType type = questionTypeOf(int(slot) + 1, perType);
            // Every choice slot gets a non-empty order of its type's letters, even when it offers
            // no options.
            QVERIFY2(fitsQuestionType(order, type) && !order.isEmpty(), qPrintable(order));
            // The offered options among themselves, the empty ones after them unmoved.
            QString head = order.left(offered[slot]);
            // Only the first offered letters are permuted: sorted, they are the first letters of
            // the plain order, and the rest keep their places.
            std::sort(head.begin(), head.end());
            QCOMPARE(head, places[slot].left(offered[slot]));
            QCOMPARE(order.mid(offered[slot]), places[slot].mid(offered[slot]));
            firstLetters[std::size_t(slot)].insert(order.front());
        }
        // True/false and fill-in slots get no order.
        for (qsizetype slot = 6; slot < drawn.size(); ++slot)
            QCOMPARE(drawn[slot], QString());
    }
    // Over 200 draws every offered option has stood first.
    for (qsizetype slot = 0; slot < 6; ++slot)
        QCOMPARE(firstLetters[std::size_t(slot)].size(), std::max(offered[slot], 1));
}

void TestPaperAssembly::optionShuffleRefusesWhatDoesNotFit()
{
    CandidatePaper paper = distinctSlots({2, 2, 0, 0});
    std::mt19937_64 random(1);
    // Per-type counts that exceed the paper's four slots are refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             shuffleOptions(paper, {2, 3, 0, 0}, {4, 4, 5, 5}, random));
    // An offered count is needed for each slot; three for four slots is refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             shuffleOptions(paper, {2, 2, 0, 0}, {4, 4, 5}, random));
    // Neither refusal touches the option orders.
    QCOMPARE(paper.slotOptionOrder, distinctSlots({2, 2, 0, 0}).slotOptionOrder);
}

void TestPaperAssembly::composeWithoutShuffleIsUnchanged_data()
{
    QTest::addColumn<QStringList>("changes");
    // TmLx turns on question shuffling and XxLx option shuffling, as the next test shows; here
    // both are set off.
    QTest::newRow("both off") << QStringList{u"UPDATE paper SET TmLx = 0, XxLx = 0"_s};
    QTest::newRow("both without a value")
        << QStringList{u"UPDATE paper SET TmLx = NULL, XxLx = NULL"_s};
    // The paper table as older banks lay it out, before these flags.
    QTest::newRow("bank made before shuffling") << test::paperTableOfOldBanks();
    QTest::newRow("bank made before option shuffling")
        << test::paperTableBeforeOptionShuffle() + QStringList{u"UPDATE paper SET TmLx = 0"_s};
}

void TestPaperAssembly::composeWithoutShuffleIsUnchanged()
{
    QFETCH(QStringList, changes);
    const std::array<int, 4> bankCount{20, 10, 10, 10};
    const std::array<int, 4> taken{10, 5, 5, 5};
    QTemporaryDir dir;
    const BankContent content = keyedBank(bankCount, taken);
    const QString path = test::writeBank(dir.path(), content);
    {
        Database file = Database::openEncrypted(path, test::suiteKey());
        // The file's own Database goes out of scope before openQuestionBank opens the same path.
        for (const QString& change : changes)
            file.execute(change.toStdString());
    }
    DeskState state;
    QuestionBank bank = openQuestionBank(path, test::suiteKey(), state);
    // Flags that are off, null or absent all read as off.
    QVERIFY(!state.paperSettings.TmLx);
    QVERIFY(!state.paperSettings.XxLx);

    for (const int paper : {1, 2, 0}) {
        state.chosenPaper = paper;
        // Even with a seed given, the paper matches a plain fixed assembly and has no option
        // orders.
        const std::optional<QString> refusal = composePaper(bank, state, 2026);
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
        const CandidatePaper today = assembleFixedPaper(bank.database(), paper, bankCount, taken);
        QCOMPARE(state.candidatePaper.slotLocator, today.slotLocator);
        QCOMPARE(state.candidatePaper.slotKey, today.slotKey);
        QCOMPARE(state.candidatePaper.slotOptionOrder, QStringList(today.size()));
    }
}

void TestPaperAssembly::composeShufflesAsTheBankSaysAtComposition_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("questions");
    QTest::addColumn<bool>("options");
    QTest::newRow("fixed paper, questions") << 2 << true << false;
    QTest::newRow("random paper, questions") << 4 << true << false;
    QTest::newRow("fixed paper, options") << 1 << false << true;
    QTest::newRow("random paper, both") << 4 << true << true;
}

void TestPaperAssembly::composeShufflesAsTheBankSaysAtComposition()
{
    QFETCH(int, paper);
    QFETCH(bool, questions);
    QFETCH(bool, options);
    const std::array<int, 4> bankCount{20, 10, 10, 10};
    const std::array<int, 4> taken{10, 5, 5, 5};
    QTemporaryDir dir;
    // Real keys of every type, so the paper can be answered right.
    BankContent content = test::bankWith(bankCount);
    // The keys are the fixture's real keys rather than subjectids, so a right answer can be built
    // for every type.
    content.settings.ZNo = 3;
    content.settings.SCNo = taken[0];
    content.settings.SMNo = taken[1];
    content.settings.SJNo = taken[2];
    content.settings.STNo = taken[3];
    DeskState state;
    QuestionBank bank =
        openQuestionBank(test::writeBank(dir.path(), content), test::suiteKey(), state);
    // Both flags are off when the bank is opened.
    QVERIFY(!state.paperSettings.TmLx);
    QVERIFY(!state.paperSettings.XxLx);
    // Turned on while the desk runs: the paper composed next is shuffled.
    SettingsRecord changed = content.settings;
    changed.TmLx = questions;
    changed.XxLx = options;
    replaceSettingsRecord(bank.database(), changed);
    state.chosenPaper = paper;

    // Seed 99 drives both shuffles.
    const std::optional<QString> refusal = composePaper(bank, state, 99);
    QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
    // The flags are taken from the record at composition, not from startup.
    QCOMPARE(state.paperSettings.TmLx, questions);
    QCOMPARE(state.paperSettings.XxLx, options);
    CandidatePaper shuffled = state.candidatePaper;
    verifySlots(shuffled, content, bankCount, taken);
    // Every choice question has an order of its own type's options when they are
    // shuffled; the others, and all of them otherwise, keep the bank's.
    QStringList orders;
    for (qsizetype slot = 0; slot < shuffled.size(); ++slot) {
        const QString& order = shuffled.slotOptionOrder[slot];
        const QuestionType type = questionTypeOf(int(slot) + 1, taken);
        QVERIFY(fitsQuestionType(order, type));
        // An order is present exactly when options are shuffled and the type has option places.
        QCOMPARE(order.isEmpty(), !options || optionPlaces(type) == 0);
        if (!order.isEmpty())
            orders << order;
    }
    if (options) {
        // Fifteen choice questions drawn from one seed do not all keep the bank's order.
        QVERIFY(orders.count(u"ABCD"_s) + orders.count(u"ABCDE"_s) < orders.size());
    }
    if (paper == 4) {
        // The flags name the drawn questions, whatever order they are asked in.
        QSet<QString> drawn;
        // A random paper is checked by the subject ids from answerRows, since its positions vary.
        for (const AnswerRow& row : answerRows(shuffled, state.paperSettings))
            drawn.insert(row.subjectid);
        QCOMPARE(chosenInFile(bank.path()), drawn);
    } else {
        const CandidatePaper today = assembleFixedPaper(bank.database(), paper, bankCount, taken);
        // Locators differ from the plain fixed paper only when questions are shuffled.
        QCOMPARE(shuffled.slotLocator != today.slotLocator, questions);
        // The same questions with their own keys, whatever their options' order.
        CandidatePaper questionsOnly = shuffled;
        // Blanking the option orders lets each block be compared with the plain fixed paper.
        questionsOnly.slotOptionOrder.fill(QString());
        qsizetype first = 0;
        for (const int count : taken) {
            QCOMPARE(sorted(slotsOf(questionsOnly, first, count)),
                     sorted(slotsOf(today, first, count)));
            first += count;
        }
        // Composing the same fixed paper again with seed 99 repeats the same question order and
        // option orders.
        QVERIFY(!composePaper(bank, state, 99));
        QCOMPARE(state.candidatePaper.slotLocator, shuffled.slotLocator);
        QCOMPARE(state.candidatePaper.slotOptionOrder, shuffled.slotOptionOrder);
    }

    // Answered right, the shuffled paper earns full marks, and every answer row names
    // its own question with that question's key.
    for (qsizetype slot = 0; slot < shuffled.size(); ++slot)
        answerWithKey(shuffled, slot);
    // Every question answered right earns full marks: 10, 5, 5 and 5 questions times each type's
    // points.
    const PaperSettings& settings = state.paperSettings;
    const PaperScore score = scorePaper(shuffled, settings);
    QCOMPARE(score.total, taken[0] * settings.SCfs + taken[1] * settings.SMfs +
                              taken[2] * settings.SJfs + taken[3] * settings.STfs);
    QHash<QString, QString> keyOf;
    for (const Question& question : content.questions)
        keyOf.insert(question.subjectid, question.SubjectKey);
    const QList<AnswerRow> rows = answerRows(shuffled, settings);
    QCOMPARE(rows.size(), shuffled.size());
    for (const AnswerRow& row : rows) {
        // A row naming a subject id absent from the bank gets a placeholder that matches no key.
        QCOMPARE(row.key, keyOf.value(row.subjectid, u"<no such question>"_s));
        QVERIFY2(row.right, qPrintable(row.subjectid));
    }
}

QTEST_GUILESS_MAIN(TestPaperAssembly)
#include "tst_paperassembly.moc"
