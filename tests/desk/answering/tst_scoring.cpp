/*
 * Checks how a hand-built paper is scored per question type and what answerRows reports for each
 * question. Answers to choice questions are bitmasks, 1 for A, 2 for B, 4 for C and so on,
 * true/false answers are 1 or 2, and fill-in answers are typed text; the settings give how many
 * questions of each type there are and how many points each is worth.
 */
#include "core/PaperSettings.h"
#include "desk/answering/PaperAnswers.h"
#include "desk/state/CandidatePaper.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;

class TestScoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scoresEveryType();
    void answerRowsHoldWhatWasGivenAndEarned();
    void unansweredWithEmptyKeyCounts();
};

void TestScoring::scoresEveryType()
{
    PaperSettings settings;
    settings.SCNo = 2;
    settings.SMNo = 1;
    settings.SJNo = 1;
    settings.STNo = 1;
    settings.SCfs = 1;
    settings.SMfs = 2;
    settings.SJfs = 1;
    settings.STfs = 2;
    CandidatePaper paper;
    // Two single-choice slots, then one each of multiple choice, true/false and fill-in, matching
    // the counts set above.
    paper.slotLocator = {10001, 10002, 20001, 30001, 40001};
    paper.slotKey = {u"B"_s, u"D"_s, u"AC"_s, u"Y"_s, u"Paris"_s};
    paper.slotMark = QList<QString>(5, markText(false));
    paper.slotAnswer = {2, 1, 1 + 4, 2, 0}; // B, A, A and C, 错误
    paper.slotText = {QString(), QString(), QString(), QString(), u"  paris "_s};

    const PaperScore score = scorePaper(paper, settings);
    // The second single choice answers A against key D, and the true/false answer 2 against key Y
    // is wrong; the fill-in '  paris ' matches 'Paris' despite its blanks and case.
    QCOMPARE(score.correct, (std::array<int, 4>{1, 1, 0, 1}));
    // Points are right answers times each type's worth: 1×1, 1×2, 0×1 and 1×2, for a total of 5.
    QCOMPARE(score.points, (std::array<int, 4>{1, 2, 0, 2}));
    QCOMPARE(score.total, 5);
}

void TestScoring::answerRowsHoldWhatWasGivenAndEarned()
{
    PaperSettings settings;
    settings.SCNo = 2;
    settings.SMNo = 2;
    settings.SJNo = 1;
    settings.STNo = 2;
    settings.SCfs = 1;
    settings.SMfs = 3;
    settings.SJfs = 2;
    settings.STfs = 4;
    CandidatePaper paper;
    paper.slotLocator = {10007, 10002, 20010, 20001, 30001, 40123, 40001};
    paper.slotKey = {u"B"_s, u"D"_s, u"ACE"_s, u"B"_s, u"N"_s, u"中央处理器\nCPU"_s, u"内存"_s};
    paper.slotMark = QList<QString>(7, markText(false));
    // B; none; E, C and A ticked; none; false; typed with blanks; nothing typed.
    paper.slotAnswer = {2, 0, 16 + 4 + 1, 0, 2, 0, 0};
    // The first fill-in is typed with blanks around it; it still matches the key's CPU line
    // regardless of case, and its row keeps the text as typed.
    paper.slotText = {QString(), QString(), QString(), QString(), QString(), u" cpu "_s, QString()};

    using T = QuestionType;
    // Each row holds the question number, the type, the locator as subject id, the given answer as
    // letters or text, the key, whether it is right and the points earned. The ticks 16 + 4 + 1
    // read back as ACE in letter order, and the true/false answer 2 reads as N.
    const QList<AnswerRow> expected{
        {1, T::SingleChoice, u"10007"_s, u"B"_s, u"B"_s, true, 1},
        {2, T::SingleChoice, u"10002"_s, QString(), u"D"_s, false, 0},
        {3, T::MultipleChoice, u"20010"_s, u"ACE"_s, u"ACE"_s, true, 3},
        {4, T::MultipleChoice, u"20001"_s, QString(), u"B"_s, false, 0},
        {5, T::TrueFalse, u"30001"_s, u"N"_s, u"N"_s, true, 2},
        {6, T::FillIn, u"40123"_s, u" cpu "_s, u"中央处理器\nCPU"_s, true, 4},
        {7, T::FillIn, u"40001"_s, QString(), u"内存"_s, false, 0},
    };
    const QList<AnswerRow> rows = answerRows(paper, settings);
    QCOMPARE(rows, expected);
    // The score is the sum of the rows' marks, so the result row and the answers agree.
    int marks = 0;
    for (const AnswerRow& row : rows)
        marks += row.marks;
    // The earned points 1 + 3 + 2 + 4 = 10 must equal the score's total.
    QCOMPARE(scorePaper(paper, settings).total, marks);
}

void TestScoring::unansweredWithEmptyKeyCounts()
{
    PaperSettings settings;
    settings.SCNo = 1;
    settings.STNo = 1;
    settings.SCfs = 2;
    settings.STfs = 2;
    CandidatePaper paper;
    paper.slotLocator = {10001, 40001};
    // The single-choice question has an empty key and no answer.
    paper.slotKey = {QString(), u"CPU"_s};
    paper.slotMark = QList<QString>(2, markText(false));
    paper.slotAnswer = {0, 0};
    paper.slotText = {QString(), u"   "_s};
    const PaperScore score = scorePaper(paper, settings);
    // An unanswered question with an empty key counts as right and earns its 2 points, while a
    // fill-in of only blanks does not match CPU.
    QCOMPARE(score.correct, (std::array<int, 4>{1, 0, 0, 0}));
    QCOMPARE(score.total, 2);
}

QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
