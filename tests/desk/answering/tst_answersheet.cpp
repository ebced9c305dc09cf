/*
 * Tests the answer sheet built from a CandidatePaper and its PaperSettings, along with the scoring
 * and result rows of shuffled choices. The helper functions build papers whose per-slot lists are
 * all sized to questionCount(), with slots running through single choice, multiple choice,
 * true/false and fill-in in that order. The tests cover the header's column groups; each row's
 * mark, number, verdict, given answer and key; and that shuffled answers score and are recorded in
 * the bank's letters but are shown in the candidate's. They also cover the summary text and
 * counts, and that column positions taken from font metrics line up.
 */
#include "core/OptionOrder.h"
#include "core/PaperSettings.h"
#include "desk/answering/AnswerSheet.h"
#include "desk/answering/PaperAnswers.h"
#include "desk/state/CandidatePaper.h"
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;

// Registered so whole settings can be a data column in summary_data.
Q_DECLARE_METATYPE(korv::core::PaperSettings)

using TypeCounts = std::array<int, 4>; // per type, index typeIndex()

namespace {

PaperSettings settings(bool examMode, int singles, int multiples, int trueFalse, int fillIns)
{
    // The marks per question are 2, 3, 1 and 4 by type, and examMode goes into LxKs.
    PaperSettings s;
    s.Biaoti = u"期末练习"_s;
    s.SCNo = static_cast<qint16>(singles);
    s.SMNo = static_cast<qint16>(multiples);
    s.SJNo = static_cast<qint16>(trueFalse);
    s.STNo = static_cast<qint16>(fillIns);
    s.SCfs = 2;
    s.SMfs = 3;
    s.SJfs = 1;
    s.STfs = 4;
    s.LxKs = examMode;
    return s;
}

// An unanswered, unmarked paper with empty keys, as the question window leaves it.
CandidatePaper blankPaper(const PaperSettings& s)
{
    // Every per-slot list gets one entry per question, so any slot index below questionCount() is
    // valid.
    const qsizetype slots = s.questionCount();
    CandidatePaper paper;
    paper.slotLocator.fill(0, slots);
    paper.slotKey.resize(slots);
    // Three blanks is the unmarked form; row() writes "  *" for a marked slot.
    paper.slotMark.fill(u"   "_s, slots);
    // Answer code 0 means no choice was clicked, and an empty option order keeps the bank's order.
    paper.slotAnswer.fill(0, slots);
    paper.slotText.resize(slots);
    paper.slotOptionOrder.resize(slots);
    return paper;
}

// Per type, the first right[t] slots get the key in another case and blanks around it,
// every other one of the rest a wrong answer, the remainder none.
CandidatePaper answeredPaper(const PaperSettings& s, const TypeCounts& right)
{
    CandidatePaper paper = blankPaper(s);
    // Slot numbers run on across types, so multiple choice starts right after the last single
    // choice.
    const std::array<int, 4> counts = {s.SCNo, s.SMNo, s.SJNo, s.STNo};
    const std::array<QString, 4> keys = {u"a"_s, u" AC"_s, u"y"_s, u"Paris"_s};
    // Codes are bit sets with A = 1: A matches "a" and A|C = 5 matches " AC", while for true/false
    // 1 is Y and 2 is N, as row_data shows.
    const std::array<std::uint8_t, 4> rightCodes = {1, 5, 1, 0};
    const std::array<std::uint8_t, 4> wrongCodes = {2, 4, 2, 0};
    qsizetype slot = 0;
    for (std::size_t t = 0; t < 4; ++t) {
        for (int i = 0; i < counts[t]; ++i, ++slot) {
            paper.slotKey[slot] = keys[t];
            if (i < right[t]) {
                paper.slotAnswer[slot] = rightCodes[t];
                // Every right slot also gets a text that differs from "Paris" only in case and
                // blanks.
                paper.slotText[slot] = u" pARIS  "_s;
            } else if ((i - right[t]) % 2 == 0) {
                // Past the right ones, even offsets get a wrong answer and odd ones stay
                // unanswered: with 5 questions and 3 right, offsets 3 and 4 are wrong and
                // unanswered.
                paper.slotAnswer[slot] = wrongCodes[t];
                paper.slotText[slot] = u"London"_s;
            }
        }
    }
    return paper;
}

} // namespace

class TestAnswerSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void header_data();
    void header();
    void row_data();
    void row();
    void shuffledChoicesScoreAsTheBanksLetters_data();
    void shuffledChoicesScoreAsTheBanksLetters();
    void numbering_data();
    void numbering();
    void summary_data();
    void summary();
    void columnsLineUpInEveryFont_data();
    void columnsLineUpInEveryFont();
};

void TestAnswerSheet::header_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<QString>("expected");

    // Each group of heading columns covers 25 questions: 25 questions need one group, 26 to 50
    // need two, and 51 or more need three, the most there are.
    QTest::newRow("practice, 25") << 25 << false << u"标记 题号 选择     答案"_s;
    QTest::newRow("practice, 26") << 26 << false
                                  << u"标记 题号 选择     答案      标记 题号 选择     答案"_s;
    QTest::newRow("practice, 50") << 50 << false
                                  << u"标记 题号 选择     答案      标记 题号 选择     答案"_s;
    QTest::newRow("practice, 51")
        << 51 << false
        << u"标记 题号 选择     答案      标记 题号 选择     答案      标记 题号 选择     答案"_s;
    // In an exam the key column's heading 答案 is left out.
    QTest::newRow("exam, 1") << 1 << true << u"标记 题号 选择     "_s;
    QTest::newRow("exam, 25") << 25 << true << u"标记 题号 选择     "_s;
    QTest::newRow("exam, 26") << 26 << true << u"标记 题号 选择               标记 题号 选择 "_s;
    QTest::newRow("exam, 51")
        << 51 << true
        << u"标记 题号 选择               标记 题号 选择               标记 题号 选择"_s;
    QTest::newRow("exam, 101")
        << 101 << true
        << u"标记 题号 选择               标记 题号 选择               标记 题号 选择"_s;
}

void TestAnswerSheet::header()
{
    QFETCH(int, total);
    QFETCH(bool, examMode);
    QFETCH(QString, expected);
    QCOMPARE(sheetHeader(total, examMode), expected);
}

void TestAnswerSheet::row_data()
{
    // A paper of 3 single-choice (slots 0-2), 2 multiple-choice (3-4), 2 true/false (5-6)
    // and 2 fill-in (7-8) questions; one slot is set, the others stay unanswered.
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("row");

    // Slot 2 is the third question; B matches key b regardless of case, and the key is shown as
    // stored.
    QTest::newRow("practice, single right")
        << false << 2 << false << 2 << QString() << u"b"_s << u"        03  √B             b"_s;
    QTest::newRow("practice, single right, marked")
        << false << 0 << true << 1 << QString() << u"A"_s << u"    *   01  √A             A"_s;
    QTest::newRow("practice, single unanswered with a key")
        << false << 1 << false << 0 << QString() << u"C"_s << u"        02                  C"_s;
    QTest::newRow("practice, single unanswered, marked")
        << false << 1 << true << 0 << QString() << u"C"_s << u"    *   02                  C"_s;
    // An unanswered slot whose key is empty is judged right.
    QTest::newRow("practice, unanswered with an empty key counts")
        << false << 0 << false << 0 << QString() << QString() << u"        01  √              "_s;
    // Code 5 shows as AC, one letter short of ACD, so it is wrong.
    QTest::newRow("practice, multiple wrong") << false << 3 << false << 5 << QString() << u"ACD"_s
                                              << u"        04 x  AC            ACD"_s;
    // Code 31 sets all five bits, giving ABCDE.
    QTest::newRow("practice, multiple right")
        << false << 4 << false << 31 << QString() << u"abcde"_s
        << u"        05  √ABCDE         abcde"_s;
    QTest::newRow("practice, true/false wrong")
        << false << 5 << false << 2 << QString() << u"y"_s << u"        06 x  N             y"_s;
    QTest::newRow("practice, true/false right")
        << false << 6 << false << 1 << QString() << u" Y"_s << u"        07  √Y              Y"_s;
    QTest::newRow("practice, fill-in right, key shown as stored")
        << false << 7 << false << 0 << u"北京"_s << u" 北京 "_s
        << u"        08  √北京             北京 "_s;
    // A fill-in key holds one accepted answer per line, and the lines are shown joined by " / ".
    QTest::newRow("practice, fill-in, second accepted answer, all shown")
        << false << 7 << false << 0 << u"中央处理器"_s << u"CPU\n中央处理器"_s
        << u"        08  √中央处理器         CPU / 中央处理器"_s;
    QTest::newRow("practice, fill-in, none of the accepted answers")
        << false << 8 << false << 0 << u"内存"_s << u"CPU\n中央处理器"_s
        << u"        09 x  内存            CPU / 中央处理器"_s;
    // A text of blanks only counts as unanswered and gets no verdict.
    QTest::newRow("practice, fill-in blanks only")
        << false << 8 << false << 0 << u"   "_s << u"x"_s << u"        09                  x"_s;
    // The shown text is cut to 14 characters, but scoring uses the whole text.
    QTest::newRow("practice, long fill-in cut, scored whole")
        << false << 8 << false << 0 << u"abcdefghijklmnopq"_s << u"ABCDEFGHIJKLMNOPQ"_s
        << u"        09  √abcdefghijklmnABCDEFGHIJKLMNOPQ"_s;
    QTest::newRow("practice, long fill-in wrong past the cut")
        << false << 8 << false << 0 << u"abcdefghijklmnopq"_s << u"abcdefghijklmn"_s
        << u"        09 x  abcdefghijklmnabcdefghijklmn"_s;
    // Exam rows show the answer but neither a verdict nor the key.
    QTest::newRow("exam, single answered")
        << true << 2 << false << 2 << QString() << u"B"_s << u"        03     B             "_s;
    QTest::newRow("exam, single unanswered")
        << true << 0 << false << 0 << QString() << u"A"_s << u"        01                   "_s;
    QTest::newRow("exam, multiple, marked")
        << true << 3 << true << 5 << QString() << u"AC"_s << u"    *   04     AC            "_s;
    QTest::newRow("exam, fill-in")
        << true << 7 << false << 0 << u"abc"_s << u"abc"_s << u"        08     abc           "_s;
}

void TestAnswerSheet::row()
{
    QFETCH(bool, examMode);
    QFETCH(int, slot);
    QFETCH(bool, marked);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, row);

    const PaperSettings s = settings(examMode, 3, 2, 2, 2);
    CandidatePaper paper = blankPaper(s);
    // Only the chosen slot is changed; the other eight stay blank.
    paper.slotMark[slot] = marked ? u"  *"_s : u"   "_s;
    paper.slotAnswer[slot] = static_cast<std::uint8_t>(code);
    paper.slotText[slot] = text;
    paper.slotKey[slot] = key;

    // buildAnswerSheet returns one row per slot, so this paper of 3 + 2 + 2 + 2 questions gives 9.
    const AnswerSheetContent sheet = buildAnswerSheet(paper, s);
    QCOMPARE(sheet.rows.size(), 9);
    QCOMPARE(sheet.rows.at(slot).text(), row);
}

void TestAnswerSheet::shuffledChoicesScoreAsTheBanksLetters_data()
{
    QTest::addColumn<QString>("order"); // four places: a single choice, five: a multiple one
    QTest::addColumn<QString>("key");   // in the bank's letters
    QTest::addColumn<QString>("clicked");
    // Worked out by hand from the order: the clicked places in the bank's letters, and
    // the key in the candidate's.
    QTest::addColumn<QString>("bankLetters");
    QTest::addColumn<QString>("candidatesKey");
    QTest::addColumn<bool>("right");

    // Under CADB place A holds the bank's C, so clicking A is right and the key C is shown as A.
    QTest::newRow("single, right") << u"CADB"_s << u"C"_s << u"A"_s << u"C"_s << u"A"_s << true;
    QTest::newRow("single, the bank's letter is wrong")
        << u"CADB"_s << u"C"_s << u"C"_s << u"D"_s << u"A"_s << false;
    QTest::newRow("single, unshuffled")
        << u"ABCD"_s << u"B"_s << u"B"_s << u"B"_s << u"B"_s << true;
    QTest::newRow("multiple, right")
        << u"EDCBA"_s << u"ABD"_s << u"BDE"_s << u"ABD"_s << u"BDE"_s << true;
    QTest::newRow("multiple, the bank's letters are wrong")
        << u"EDCBA"_s << u"ABD"_s << u"ABD"_s << u"BDE"_s << u"BDE"_s << false;
    QTest::newRow("multiple, one short")
        << u"BCAED"_s << u"ABD"_s << u"AC"_s << u"AB"_s << u"ACE"_s << false;
    // Under DBACE places B and C hold B and A, so clicking BC gives the bank's AB against key AC;
    // the key's A and C stand at places C and D, which gives CD.
    QTest::newRow("multiple, four offered")
        << u"DBACE"_s << u"AC"_s << u"BC"_s << u"AB"_s << u"CD"_s << false;
    QTest::newRow("multiple, four offered, right")
        << u"DBACE"_s << u"AC"_s << u"CD"_s << u"AC"_s << u"CD"_s << true;
    QTest::newRow("unanswered") << u"CADB"_s << u"C"_s << QString() << QString() << u"A"_s << false;
}

void TestAnswerSheet::shuffledChoicesScoreAsTheBanksLetters()
{
    QFETCH(QString, order);
    QFETCH(QString, key);
    QFETCH(QString, clicked);
    QFETCH(QString, bankLetters);
    QFETCH(QString, candidatesKey);
    QFETCH(bool, right);

    // Builds a bit code from letters with A as bit 0, so clicked places become a shown code before
    // bankCode maps them.
    const auto codeOf = [](const QString& letters) {
        std::uint8_t code = 0;
        for (const QChar letter : letters)
            code |= static_cast<std::uint8_t>(1 << (letter.unicode() - u'A'));
        return code;
    };
    // The order's length tells single choice (four places) from multiple choice (five).
    const bool single = order.size() == 4;
    const PaperSettings s = settings(false, single ? 1 : 0, single ? 0 : 1, 0, 0);
    CandidatePaper shuffled = blankPaper(s);
    shuffled.slotKey[0] = key;
    shuffled.slotOptionOrder[0] = order;
    // As the question window stores the candidate's clicks.
    shuffled.slotAnswer[0] = bankCode(order, codeOf(clicked));
    CandidatePaper unshuffled = blankPaper(s);
    unshuffled.slotKey[0] = key;
    // The unshuffled paper holds the bank-letter answer directly and must score the same.
    unshuffled.slotAnswer[0] = codeOf(bankLetters);

    const PaperScore score = scorePaper(shuffled, s);
    QCOMPARE(score.total, scorePaper(unshuffled, s).total);
    QCOMPARE(score.total, right ? (single ? s.SCfs : s.SMfs) : 0);
    // The result file holds the bank's letters and key, as without shuffling.
    const AnswerRow row = answerRows(shuffled, s).at(0);
    QCOMPARE(row.answer, bankLetters);
    QCOMPARE(row.key, key);
    QCOMPARE(row.right, right);

    // The practice sheet shows the answer and the key in the candidate's letters.
    const SheetRow sheet = buildAnswerSheet(shuffled, s).rows.at(0);
    // Trimmed because the Given column is padded with blanks.
    QCOMPARE(sheet[SheetColumn::Given].trimmed(), clicked);
    QCOMPARE(sheet[SheetColumn::Key], candidatesKey);
    // A right answer puts √ in the verdict column.
    QCOMPARE(sheet[SheetColumn::Verdict].contains(u'√'), right);
}

void TestAnswerSheet::numbering_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("start");

    // Numbers below 10 get a leading zero, and from 100 on the number is one character longer.
    QTest::newRow("1") << 0 << u"        01"_s;
    QTest::newRow("9") << 8 << u"        09"_s;
    QTest::newRow("10") << 9 << u"        10"_s;
    QTest::newRow("99") << 98 << u"        99"_s;
    QTest::newRow("100") << 99 << u"        100"_s;
    QTest::newRow("101") << 100 << u"        101"_s;
}

void TestAnswerSheet::numbering()
{
    QFETCH(int, slot);
    QFETCH(QString, start);

    const PaperSettings s = settings(false, 100, 0, 0, 1);
    CandidatePaper paper = blankPaper(s);
    paper.slotKey.fill(u"Z"_s);
    const AnswerSheetContent sheet = buildAnswerSheet(paper, s);
    QCOMPARE(sheet.rows.size(), 101);
    // For unanswered rows with key Z, 18 blanks follow the number in every case, so a three-digit
    // number moves the key one place right.
    QCOMPARE(sheet.rows.at(slot).text(), start + QString(18, u' ') + u"Z"_s);
}

void TestAnswerSheet::summary_data()
{
    QTest::addColumn<PaperSettings>("paper");
    QTest::addColumn<TypeCounts>("right");
    QTest::addColumn<TypeCounts>("correct");
    QTest::addColumn<QString>("expected");

    // Each line's score is the right count times the mark: 3 × 2, 2 × 3, 5 × 1 and 0 × 4 make 17,
    // and the lines are separated by \r.
    QTest::newRow("counts of 5") << settings(false, 5, 5, 5, 5) << TypeCounts{3, 2, 5, 0}
                                 << TypeCounts{3, 2, 5, 0}
                                 << u"单选题一共  5 题，单选题答对  3题,每题2分    得分是：6分\r"
                                    "多选题一共  5 题，多选题答对  2题,每题3分    得分是：6分\r"
                                    "判断题一共  5 题，判断题答对  5题,每题1分    得分是：5分\r"
                                    "填空题一共  5 题，填空题答对  0题,每题4分    得分是：0分\r"
                                    "您的总的得分是：17分"_s;
    // 100 appears as 00 in the two-character count fields, while the score 200 and the total 200 +
    // 30 + 0 + 4 = 234 are written in full.
    QTest::newRow("counts of 100 and 12")
        << settings(false, 100, 12, 0, 1) << TypeCounts{100, 10, 0, 1} << TypeCounts{100, 10, 0, 1}
        << u"单选题一共 00 题，单选题答对 00题,每题2分    得分是：200分\r"
           "多选题一共 12 题，多选题答对 10题,每题3分    得分是：30分\r"
           "判断题一共  0 题，判断题答对  0题,每题1分    得分是：0分\r"
           "填空题一共  1 题，填空题答对  1题,每题4分    得分是：4分\r"
           "您的总的得分是：234分"_s;
    // The keys are not shown in an exam, so only unanswered questions match.
    QTest::newRow("exam mode") << settings(true, 5, 5, 5, 5) << TypeCounts{3, 2, 5, 0}
                               << TypeCounts{1, 1, 0, 2} << QString();
}

void TestAnswerSheet::summary()
{
    QFETCH(PaperSettings, paper);
    QFETCH(TypeCounts, right);
    QFETCH(TypeCounts, correct);
    QFETCH(QString, expected);

    // answeredPaper turns the right counts into answers; in exam mode the summary is empty and the
    // expected counts equal the unanswered slots per type, so fill-in offsets 1 and 3 give 2.
    CandidatePaper candidate = answeredPaper(paper, right);
    const AnswerSheetContent sheet = buildAnswerSheet(candidate, paper);
    QCOMPARE(sheet.correct, correct);
    QCOMPARE(sheet.summary, expected);
}

void TestAnswerSheet::columnsLineUpInEveryFont_data()
{
    QTest::addColumn<QFont>("font");
    // monospacedCjkFont supplies the sheet's own font at 9 points.
    QTest::newRow("the sheet's own choice") << monospacedCjkFont(9);
    // The fonts it may pick where 宋体 is missing, one that lacks CJK and falls back for
    // it, and a proportional one.
    for (const QString& family : {u"NSimSun"_s, u"WenQuanYi Micro Hei Mono"_s,
                                  u"Noto Sans Mono CJK SC"_s, u"WenQuanYi Micro Hei"_s}) {
        QFont font(family);
        font.setPointSize(9);
        QTest::newRow(qPrintable(family)) << font;
    }
    // The platform's fixed-pitch font, whatever family that turns out to be.
    QTest::newRow("system fixed font") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

void TestAnswerSheet::columnsLineUpInEveryFont()
{
    QFETCH(QFont, font);
    const QFontMetricsF metrics(font);
    // 100 single-choice questions and one fill-in: right, wrong and unanswered rows,
    // a three-digit number and a fill-in text wider than its field.
    const PaperSettings s = settings(false, 100, 0, 0, 1);
    CandidatePaper paper = blankPaper(s);
    paper.slotKey.fill(u"C"_s);
    paper.slotAnswer[0] = 4; // C, right
    paper.slotAnswer[1] = 2; // B, wrong
    // Slot 99 is question 100, a three-digit number, answered right.
    paper.slotAnswer[99] = 4;
    // This text is wider than the Given field, so the key column must move past it.
    paper.slotText[100] = u"计算机硬件由运算器控制器存储器组成"_s;
    paper.slotKey[100] = u"输出设备"_s;
    const AnswerSheetContent sheet = buildAnswerSheet(paper, s);
    // sheetColumnPositions lays a row out with these metrics and returns each column's x, with one
    // more entry than there are columns to mark the end of the last one.
    const auto at = [&](int slot) { return sheetColumnPositions(sheet.rows.at(slot), metrics); };
    const auto given = static_cast<std::size_t>(SheetColumn::Given);
    const auto key = static_cast<std::size_t>(SheetColumn::Key);

    const auto right = at(0), wrong = at(1), unanswered = at(2);
    // On ordinary rows the Given and Key columns start at their fixed positions, whatever the
    // verdict or the answer.
    QCOMPARE(right[given], sheetColumnStart(SheetColumn::Given, metrics));
    QCOMPARE(wrong[given], right[given]);
    QCOMPARE(right[key], sheetColumnStart(SheetColumn::Key, metrics));
    QCOMPARE(wrong[key], right[key]);
    QCOMPARE(unanswered[key], right[key]);
    // Wherever a text runs on, the next column still starts after it.
    for (const int slot : {99, 100}) {
        const SheetRow& row = sheet.rows.at(slot);
        const auto x = at(slot);
        for (std::size_t i = 0; i < kSheetColumnCount; ++i) {
            QString shown = row.columns[i];
            while (shown.endsWith(u' '))
                shown.chop(1);
            // Each following column must start at or after this column's start plus the width of
            // its text without trailing blanks, with 0.001 allowed for floating-point rounding.
            QVERIFY2(x[i + 1] >= x[i] + metrics.horizontalAdvance(shown) - 0.001,
                     qPrintable(u"row %1, column %2"_s.arg(slot + 1).arg(i)));
        }
    }
    // The long fill-in text pushes the key of row 101 past its usual start.
    QCOMPARE_GT(at(100)[key], right[key]);
}

// Fonts and their metrics need the GUI application that QTEST_MAIN creates.
QTEST_MAIN(TestAnswerSheet)
#include "tst_answersheet.moc"
