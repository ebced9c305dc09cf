/*
 * Tests the exam-analysis functions in korv::tally. For each question, analyseQuestions reports:
 * how many papers held it, how many were right, the facility, and the discrimination between the
 * top and bottom groups (sized by extremeGroupSize). It also reports the most common wrong answer,
 * a hint and the question text from a bank. For totals, distributionOf reports the mean, median,
 * deviation, extremes and the counts per band, with the bands taken from scoreBands and named by
 * bandLabel. Helpers in the anonymous namespace build candidate lists with known answers. Each
 * *_data slot adds rows that its same-named test slot reads with QFETCH.
 */
#include "tally/ScoreAnalysis.h"
#include "tests/tally/GivenAnswer.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::tally;
using korv::test::answer;

// Registers QuestionType with the meta-type system so that classOfTwelve_data can use it as a
// column type and classOfTwelve can read it with QFETCH.
Q_DECLARE_METATYPE(korv::store::QuestionType)

namespace {

// Builds one candidate from an index, a total and its answer rows. The id is a fixed prefix
// followed by the index zero-padded to four digits, so index 7 gives a string ending in 0007.
CandidateAnswers candidate(int index, int total, QList<AnswerRow> answers)
{
    // Positions are 1-based and follow list order. A row prepended before the call therefore
    // becomes position 1.
    for (int i = 0; i < answers.size(); ++i)
        answers[i].position = i + 1;
    return {u"2026%1"_s.arg(index, 4, 10, QChar(u'0')), u"考生%1"_s.arg(index), total,
            std::move(answers)};
}

// Candidates in list order, each holding question 10001: 'Y' right with "B", else
// wrong with "A".
QList<CandidateAnswers> oneQuestion(const QList<int>& totals, const QString& rights)
{
    // The two lists must be the same length, since rights[i] is read for every total.
    Q_ASSERT(totals.size() == rights.size());
    QList<CandidateAnswers> candidates;
    for (int i = 0; i < totals.size(); ++i) {
        // Any character other than 'Y' counts as wrong, so 'N' is only a convention.
        const bool right = rights[i] == u'Y';
        candidates.append(
            candidate(i, totals[i], {answer(u"10001"_s, right ? u"B"_s : u"A"_s, right)}));
    }
    return candidates;
}

// Totals 10·n down to 10, all distinct, so the groups are the first and last g.
QList<int> descendingTotals(int n)
{
    QList<int> totals;
    for (int i = n; i >= 1; --i)
        totals.append(10 * i);
    return totals;
}

// A dozen candidates listed out of score order. By rank (总分 95 down to 40):
//          10001 (B)  20001 (AC)  30001 (Y)  40001 (fill-in)
//   95     B          AC          -          ""
//   90     B          A           -          ""
//   85     B          A           Y          ""
//   80     C          A           Y          ""
//   75     B          ABC         Y          ""
//   70     C          A           N          ""
//   65     B          ABC         Y          ""
//   60     A          ""          N          ""
//   55     C          A           Y          ""
//   50     ""         ABC         N          ""
//   45     B          A           N          ""
//   40     C          AC          Y          ""
// "-": the paper did not hold it. Nobody answered 40001.
QList<CandidateAnswers> classOfTwelve()
{
    struct Rank
    {
        QString first, second, third;
        bool holdsThird;
    };
    // Ranks run from highest to lowest total, matching the table above. An empty QString for the
    // third answer is paired with holdsThird false, and only holdsThird decides whether the row
    // exists.
    const Rank ranks[12] = {
        {u"B"_s, u"AC"_s, {}, false},     {u"B"_s, u"A"_s, {}, false},
        {u"B"_s, u"A"_s, u"Y"_s, true},   {u"C"_s, u"A"_s, u"Y"_s, true},
        {u"B"_s, u"ABC"_s, u"Y"_s, true}, {u"C"_s, u"A"_s, u"N"_s, true},
        {u"B"_s, u"ABC"_s, u"Y"_s, true}, {u"A"_s, u""_s, u"N"_s, true},
        {u"C"_s, u"A"_s, u"Y"_s, true},   {u""_s, u"ABC"_s, u"N"_s, true},
        {u"B"_s, u"A"_s, u"N"_s, true},   {u"C"_s, u"AC"_s, u"Y"_s, true},
    };
    // A permutation of 0..11 that lists the candidates out of score order. The analysis must
    // therefore sort by total itself rather than trust the input order.
    const int listOrder[12] = {6, 1, 11, 3, 8, 0, 10, 4, 9, 2, 7, 5};
    QList<CandidateAnswers> candidates;
    for (const int r : listOrder) {
        const Rank& rank = ranks[r];
        // Every paper lists 40001 with an empty wrong answer. Correctness of the other rows is
        // judged against B, AC and Y, so an empty answer is always wrong.
        QList<AnswerRow> answers{answer(u"40001"_s, {}, false),
                                 answer(u"20001"_s, rank.second, rank.second == u"AC"_s),
                                 answer(u"10001"_s, rank.first, rank.first == u"B"_s)};
        // When the paper holds 30001, it goes to the front, giving it position 1 ahead of 40001.
        if (rank.holdsThird)
            answers.prepend(answer(u"30001"_s, rank.third, rank.third == u"Y"_s));
        // The rank is passed as the index, so ids follow rank. The total is 95 − 5r, so rank 0
        // gives 95 and rank 11 gives 40.
        candidates.append(candidate(r, 95 - 5 * r, answers));
    }
    return candidates;
}

} // namespace

// QTest runs the private slots in declaration order. Each slot with a _data partner runs once per
// row that partner adds, and initTestCase runs before all of them.
class TestScoreAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void classOfTwelve_data();
    void classOfTwelve();
    void questionsInSubjectidOrder();
    void groupBorders_data();
    void groupBorders();
    void extremeGroupSize_data();
    void extremeGroupSize();
    void hints_data();
    void hints();
    void commonWrongAnswer_data();
    void commonWrongAnswer();
    void repeatedSubjectidCountsOnce();
    void questionText_data();
    void questionText();

    void figures_data();
    void figures();
    void noTotals();
    void bandsOfTheScale_data();
    void bandsOfTheScale();
    void bands_data();
    void bands();
    void bandLabel_data();
    void bandLabel();
};

// Set once, before every test, so every case runs under this locale.
void TestScoreAnalysis::initTestCase()
{
    // As on a teacher's machine, where a collation would put "a" before "B"; the
    // analysis must not follow it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void TestScoreAnalysis::classOfTwelve_data()
{
    QTest::addColumn<QString>("subjectid");
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<int>("had");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("facility");
    QTest::addColumn<double>("discrimination");
    QTest::addColumn<QString>("commonWrong");
    QTest::addColumn<int>("commonWrongCount");
    QTest::addColumn<QString>("hint");

    // Groups of 4: top 3 right, bottom 1 right.
    QTest::newRow("single choice") << u"10001"_s << QuestionType::SingleChoice << 12 << 6 << 0.5
                                   << 0.5 << u"C"_s << 4 << QString();
    // Top 1, bottom 1; unanswered is not a wrong answer given.
    QTest::newRow("multiple choice, hard and flat")
        << u"20001"_s << QuestionType::MultipleChoice << 12 << 2 << 2.0 / 12 << 0.0 << u"A"_s << 6
        << u"偏难，区分度低"_s;
    // Ten papers held it: groups of 3 among them, top 3 right, bottom 1 right.
    QTest::newRow("true-false on ten papers") << u"30001"_s << QuestionType::TrueFalse << 10 << 6
                                              << 0.6 << 2.0 / 3 << u"N"_s << 4 << QString();
    // With no answer given, the test expects zero right, facility 0, discrimination 0, no common
    // wrong answer with count 0, and both hints together.
    QTest::newRow("nobody answered") << u"40001"_s << QuestionType::FillIn << 12 << 0 << 0.0 << 0.0
                                     << QString() << 0 << u"偏难，区分度低"_s;
}

void TestScoreAnalysis::classOfTwelve()
{
    QFETCH(QString, subjectid);
    QFETCH(QuestionType, type);
    QFETCH(int, had);
    QFETCH(int, right);
    QFETCH(double, facility);
    QFETCH(double, discrimination);
    QFETCH(QString, commonWrong);
    QFETCH(int, commonWrongCount);
    QFETCH(QString, hint);

    // Qualified with :: to call the free helper rather than the member slot of the same name.
    const QList<QuestionAnalysis> analyses = analyseQuestions(::classOfTwelve(), {});
    const auto found =
        std::find_if(analyses.cbegin(), analyses.cend(),
                     [&](const QuestionAnalysis& q) { return q.subjectid == subjectid; });
    QVERIFY(found != analyses.cend());
    QCOMPARE(found->type, type);
    QCOMPARE(found->had, had);
    QCOMPARE(found->right, right);
    // These doubles are compared with QCOMPARE's fuzzy comparison, so 2.0 / 12 and 2.0 / 3 match
    // the computed ratios.
    QCOMPARE(found->facility, facility);
    QCOMPARE(found->discrimination, discrimination);
    QCOMPARE(found->commonWrong, commonWrong);
    QCOMPARE(found->commonWrongCount, commonWrongCount);
    QCOMPARE(found->hint, hint);
    // The bank passed is empty, so no question gets any text.
    QCOMPARE(found->text, QString());
}

void TestScoreAnalysis::questionsInSubjectidOrder()
{
    // Every paper lists 30001 or 40001 first; the first candidate lacks 30001.
    QStringList subjectids;
    for (const QuestionAnalysis& q : analyseQuestions(::classOfTwelve(), {}))
        subjectids << q.subjectid;
    QCOMPARE(subjectids, (QStringList{u"10001"_s, u"20001"_s, u"30001"_s, u"40001"_s}));
    // No candidates gives no analyses at all.
    QVERIFY(analyseQuestions({}, {}).isEmpty());
}

void TestScoreAnalysis::groupBorders_data()
{
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<double>("discrimination");

    // Eight candidates: groups of 3. The two 80s straddle the top border; the earlier,
    // wrong one takes the place.
    QTest::newRow("tie at the top border")
        << QList<int>{100, 90, 80, 80, 60, 50, 40, 30} << u"YYNYNNNN"_s << 2.0 / 3;
    // The two 30s straddle the bottom border; the earlier, right one takes the place.
    QTest::newRow("tie at the bottom border")
        << QList<int>{100, 90, 80, 70, 30, 30, 20, 10} << u"NNNNYNNN"_s << -1.0 / 3;
    // Groups of 2 meet in the 50s: the earlier 50 is in both, not the top taking one
    // and the bottom the other.
    QTest::newRow("one tie across both borders") << QList<int>{90, 50, 50, 10} << u"YNYN"_s << 0.5;
    // Sorted, the list is 90, the 50 at index 1, the 50 at index 3, then 10. Top group: index 2
    // (Y) and index 1 (Y), giving 1. Bottom group: index 0 (N) and the earlier 50, index 1 (Y),
    // giving 0.5. The difference is 0.5.
    QTest::newRow("tie listed after a lower total")
        << QList<int>{10, 50, 90, 50} << u"NYYN"_s << 0.5;
    // Groups of 2 out of 5. Both groups take the first two listed (N and Y), so each scores 1/2
    // and the difference is 0.
    QTest::newRow("all totals equal") << QList<int>{60, 60, 60, 60, 60} << u"NYYNN"_s << 0.0;
    // One candidate forms both groups of 1, so whether right or wrong, the difference is 0.
    QTest::newRow("one candidate, right") << QList<int>{70} << u"Y"_s << 0.0;
    QTest::newRow("one candidate, wrong") << QList<int>{70} << u"N"_s << 0.0;
}

void TestScoreAnalysis::groupBorders()
{
    QFETCH(QList<int>, totals);
    QFETCH(QString, rights);
    QFETCH(double, discrimination);

    const QList<QuestionAnalysis> analyses = analyseQuestions(oneQuestion(totals, rights), {});
    QCOMPARE(analyses.size(), 1);
    QCOMPARE(analyses[0].discrimination, discrimination);
}

void TestScoreAnalysis::extremeGroupSize_data()
{
    QTest::addColumn<int>("candidates");
    QTest::addColumn<int>("size");

    // The size is the ceiling of 0.27·n with a floor of 1, so an empty class still asks for groups
    // of 1. Ten gives 2.7, which becomes 3.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("10") << 10 << 3;
    // 0.27·37 is 9.99, which rounds up to 10.
    QTest::newRow("37: 9.99") << 37 << 10;
    QTest::newRow("100: exactly 27") << 100 << 27;
    // 0.27·101 is 27.27, which rounds up to 28.
    QTest::newRow("101") << 101 << 28;
    QTest::newRow("200: exactly 54") << 200 << 54;
    // 0.27 · 900 is 243.00000000000003 in doubles.
    QTest::newRow("900: exactly 243") << 900 << 243;
    QTest::newRow("1700: exactly 459") << 1700 << 459;
    QTest::newRow("2000") << 2000 << 540;
}

void TestScoreAnalysis::extremeGroupSize()
{
    QFETCH(int, candidates);
    QFETCH(int, size);
    // Qualified so the call reaches the library function, not this slot of the same name.
    QCOMPARE(korv::tally::extremeGroupSize(candidates), size);
}

void TestScoreAnalysis::hints_data()
{
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("hint");

    // Ten candidates, groups of 3.
    QTest::newRow("facility exactly 0.3") << descendingTotals(10) << u"YYYNNNNNNN"_s << QString();
    // Two right out of ten gives facility 0.2, below 0.3. The top three are YYN and the bottom
    // three NNN, so discrimination is 2/3 and only the difficulty hint is expected.
    QTest::newRow("facility 0.2") << descendingTotals(10) << u"YYNNNNNNNN"_s << u"偏难"_s;
    // With 100 candidates the groups hold 27. All 29 right answers fall in the top group, so
    // discrimination is 1 and only the difficulty hint can appear.
    QTest::newRow("facility 0.29")
        << descendingTotals(100) << QString(29, u'Y') + QString(71, u'N') << u"偏难"_s;
    QTest::newRow("facility 0.30 of 100")
        << descendingTotals(100) << QString(30, u'Y') + QString(70, u'N') << QString();
    // Fifteen candidates, groups of 5: 3/5 − 2/5 is 0.19999999999999996 in doubles.
    QTest::newRow("discrimination exactly 0.2") << descendingTotals(15)
                                                << u"YYYNN"
                                                   "YYYYY"
                                                   "YYNNN"_s
                                                << QString();
    // Nineteen candidates, groups of 6: 1/6.
    QTest::newRow("discrimination 1/6") << descendingTotals(19)
                                        << u"YNNNNN"
                                           "YYYYYYY"
                                           "NNNNNN"_s
                                        << u"区分度低"_s;
    // The top group has none right and the bottom group all three, giving discrimination −1.
    // Facility is 0.7, so only the discrimination hint shows.
    QTest::newRow("bottom group better")
        << descendingTotals(10) << u"NNNYYYYYYY"_s << u"区分度低"_s;
    // Ten equal totals put the same first three candidates (YNN) in both groups, giving
    // discrimination 0 and facility 0.1, so both hints appear.
    QTest::newRow("both") << QList<int>(10, 50) << u"YNNNNNNNNN"_s << u"偏难，区分度低"_s;
}

void TestScoreAnalysis::hints()
{
    QFETCH(QList<int>, totals);
    QFETCH(QString, rights);
    QFETCH(QString, hint);

    const QList<QuestionAnalysis> analyses = analyseQuestions(oneQuestion(totals, rights), {});
    QCOMPARE(analyses.size(), 1);
    QCOMPARE(analyses[0].hint, hint);
}

void TestScoreAnalysis::commonWrongAnswer_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("commonWrong");
    QTest::addColumn<int>("count");

    // B, C and D are each wrong once, and C is given twice, so C wins with count 2.
    QTest::newRow("most often") << QStringList{u"B"_s, u"C"_s, u"D"_s, u"C"_s} << u"NNNN"_s
                                << u"C"_s << 2;
    // Code units, not a locale's "a" before "B".
    QTest::newRow("B before a") << QStringList{u"a"_s, u"B"_s} << u"NN"_s << u"B"_s << 1;
    QTest::newRow("B before a, given later")
        << QStringList{u"B"_s, u"a"_s} << u"NN"_s << u"B"_s << 1;
    // Ties are broken by the lowest UTF-16 code units. Latin letters sort below CJK ideographs.
    QTest::newRow("Latin before Chinese")
        << QStringList{u"北京"_s, u"南京"_s, u"Zurich"_s} << u"NNN"_s << u"Zurich"_s << 1;
    // 𠮷 is U+20BB7, the code units D842 DFB7, below Ａ's FF21.
    QTest::newRow("surrogate pair before full-width letter")
        << QStringList{u"Ａ"_s, u"𠮷"_s} << u"NN"_s << u"𠮷"_s << 1;
    QTest::newRow("unanswered is no wrong answer")
        << QStringList{{}, {}, {}, u"D"_s} << u"NNNN"_s << u"D"_s << 1;
    // Indexes 2 and 3 are the only wrong answers, A and C with one each. A wins the tie, and the
    // two right A answers add nothing to its count.
    QTest::newRow("right answers do not count")
        << QStringList{u"A"_s, u"A"_s, u"A"_s, u"C"_s} << u"YYNN"_s << u"A"_s << 1;
    // With no wrong answer given, the test expects an empty commonWrong and a count of 0.
    QTest::newRow("only right and unanswered")
        << QStringList{u"A"_s, {}, u"A"_s} << u"YNY"_s << QString() << 0;
}

void TestScoreAnalysis::commonWrongAnswer()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, rights);
    QFETCH(QString, commonWrong);
    QFETCH(int, count);

    // All totals are 50 and every candidate answers only 40001, so only the given answers and
    // their rightness vary.
    QList<CandidateAnswers> candidates;
    for (int i = 0; i < answers.size(); ++i)
        candidates.append(candidate(i, 50, {answer(u"40001"_s, answers[i], rights[i] == u'Y')}));
    const QList<QuestionAnalysis> analyses = analyseQuestions(candidates, {});
    QCOMPARE(analyses.size(), 1);
    QCOMPARE(analyses[0].commonWrong, commonWrong);
    QCOMPARE(analyses[0].commonWrongCount, count);
}

void TestScoreAnalysis::repeatedSubjectidCountsOnce()
{
    // Candidate 1 lists 10001 twice, first right with B, then wrong with C.
    const QList<CandidateAnswers> candidates{
        candidate(1, 80, {answer(u"10001"_s, u"B"_s, true), answer(u"10001"_s, u"C"_s, false)}),
        candidate(2, 40, {answer(u"10001"_s, u"D"_s, false)}),
    };
    const QList<QuestionAnalysis> analyses = analyseQuestions(candidates, {});
    QCOMPARE(analyses.size(), 1);
    // Two papers means candidate 1 is counted once. A right count of 1, with D alone as the wrong
    // answer, means only the first row for 10001 counts: counting the second would add C and make
    // it win the tie with D.
    QCOMPARE(analyses[0].had, 2);
    QCOMPARE(analyses[0].right, 1);
    QCOMPARE(analyses[0].commonWrong, u"D"_s);
    QCOMPARE(analyses[0].commonWrongCount, 1);
}

void TestScoreAnalysis::questionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // Each line break becomes one space: CR LF is one break, and a lone CR, LF, U+2028 or U+2029
    // is one each. A blank line therefore leaves two spaces, LF followed by CR counts as two
    // breaks, and a trailing break leaves a trailing space.
    QTest::newRow("one line") << u"中国的首都是？"_s << u"中国的首都是？"_s;
    QTest::newRow("CR LF") << u"第一行\r\n第二行"_s << u"第一行 第二行"_s;
    QTest::newRow("CR") << u"第一行\r第二行"_s << u"第一行 第二行"_s;
    QTest::newRow("LF") << u"第一行\n第二行"_s << u"第一行 第二行"_s;
    QTest::newRow("line separator") << u"第一行\u2028第二行"_s << u"第一行 第二行"_s;
    QTest::newRow("paragraph separator") << u"第一行\u2029第二行"_s << u"第一行 第二行"_s;
    QTest::newRow("blank line between") << u"甲\r\n\r\n乙\n\n丙"_s << u"甲  乙  丙"_s;
    QTest::newRow("LF CR is two breaks") << u"甲\n\r乙"_s << u"甲  乙"_s;
    QTest::newRow("trailing break") << u"甲\r\n"_s << u"甲 "_s;
}

void TestScoreAnalysis::questionText()
{
    QFETCH(QString, text);
    QFETCH(QString, line);

    const QList<CandidateAnswers> candidates{
        candidate(1, 50, {answer(u"10001"_s, u"A"_s, true), answer(u"10002"_s, u"A"_s, true)})};
    const QList<QuestionAnalysis> analyses =
        analyseQuestions(candidates, {{u"10001"_s, text}, {u"20001"_s, u"无关"_s}});
    QCOMPARE(analyses.size(), 2);
    QCOMPARE(analyses[0].text, line);
    QCOMPARE(analyses[1].text, QString()); // the bank lacks 10002
}

void TestScoreAnalysis::figures_data()
{
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("lowest");

    // Population deviation: √(800/3), where the sample's would be 20.
    QTest::newRow("odd count") << QList<int>{70, 50, 90} << 70.0 << 70.0 << std::sqrt(800.0 / 3)
                               << 90 << 50;
    // Deviations −30 −20 −10 60: √(5000/4).
    QTest::newRow("even count") << QList<int>{100, 10, 30, 20} << 40.0 << 25.0 << std::sqrt(1250.0)
                                << 100 << 10;
    // The middle pair 1 and 2 averages to 1.5. Deviations ±0.5 give 0.5.
    QTest::newRow("middle pair with odd sum") << QList<int>{2, 1} << 1.5 << 1.5 << 0.5 << 2 << 1;
    QTest::newRow("one total") << QList<int>{42} << 42.0 << 42.0 << 0.0 << 42 << 42;
    QTest::newRow("all zero") << QList<int>{0, 0, 0} << 0.0 << 0.0 << 0.0 << 0 << 0;
    // Deviations from the mean are 2/3, 2/3 and −4/3. Their squares sum to 24/9, and dividing by 3
    // gives 8/9.
    QTest::newRow("largest totals") << QList<int>{32767, 32767, 32765} << (32767.0 * 2 + 32765) / 3
                                    << 32767.0 << std::sqrt(8.0 / 9) << 32767 << 32765;
}

void TestScoreAnalysis::figures()
{
    QFETCH(QList<int>, totals);
    QFETCH(double, mean);
    QFETCH(double, median);
    QFETCH(double, deviation);
    QFETCH(int, highest);
    QFETCH(int, lowest);

    const ScoreDistribution d = distributionOf(totals);
    QCOMPARE(d.count, totals.size());
    QCOMPARE(d.mean, mean);
    QCOMPARE(d.median, median);
    QCOMPARE(d.deviation, deviation);
    QCOMPARE(d.highest, highest);
    QCOMPARE(d.lowest, lowest);
    // Every total must land in exactly one band, including totals equal to the top of the scale.
    int inBands = 0;
    for (const ScoreBand& band : d.bands)
        inBands += band.count;
    QCOMPARE(inBands, totals.size());
}

void TestScoreAnalysis::noTotals()
{
    // An empty list must give a default-constructed distribution, compared field by field through
    // ScoreDistribution's equality.
    QCOMPARE(distributionOf({}), ScoreDistribution{});
}

void TestScoreAnalysis::bandsOfTheScale_data()
{
    QTest::addColumn<std::optional<int>>("fullMarks");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("labels");

    // When full marks are given, the scale follows them and ignores a lower highest total. The
    // band width is the full marks divided by ten, rounded up.
    QTest::newRow("full marks 100") << std::optional{100} << 34
                                    << u"0-10 10-20 20-30 30-40 40-50 50-60 60-70 70-80 80-90 "
                                       "90-100"_s;
    // The width is ceil(9.5), which is 10, and the last band is cut at the full marks.
    QTest::newRow("full marks 95: the last band narrower")
        << std::optional{95} << 95
        << u"0-10 10-20 20-30 30-40 40-50 50-60 60-70 70-80 80-90 90-95"_s;
    QTest::newRow("full marks 150") << std::optional{150} << 0
                                    << u"0-15 15-30 30-45 45-60 60-75 75-90 90-105 105-120 "
                                       "120-135 135-150"_s;
    // Ten bands of four would pass 34, ten of three leave a wide last one.
    QTest::newRow("full marks 34")
        << std::optional{34} << 34 << u"0-4 4-8 8-12 12-16 16-20 20-24 24-28 28-32 32-34"_s;
    QTest::newRow("full marks 10")
        << std::optional{10} << 10 << u"0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10"_s;
    // ceil(0.5) gives width 1, so five one-mark bands, whatever the highest total.
    QTest::newRow("full marks 5: a band a mark")
        << std::optional{5} << 2 << u"0-1 1-2 2-3 3-4 4-5"_s;
    // Without full marks, the scale is built from the highest total: width ceil(34/10), which is
    // 4, and ten bands reaching 40.
    QTest::newRow("no full marks: highest rounded up")
        << std::optional<int>{} << 34
        << u"0-4 4-8 8-12 12-16 16-20 20-24 24-28 28-32 32-36 36-40"_s;
    // A total above the full marks sets the scale instead: width ceil(4.5), which is 5, and ten
    // bands to 50.
    QTest::newRow("a total above the full marks")
        << std::optional{40} << 45 << u"0-5 5-10 10-15 15-20 20-25 25-30 30-35 35-40 40-45 45-50"_s;
    // A scale of 0 still gets width 1 and ten bands.
    QTest::newRow("full marks 0, every total 0")
        << std::optional{0} << 0 << u"0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10"_s;
    // The width is ceil(3276.7), which is 3277, so the tenth band ends at 32770, just past the
    // highest total.
    QTest::newRow("largest totals") << std::optional<int>{} << 32767
                                    << u"0-3277 3277-6554 6554-9831 9831-13108 13108-16385 "
                                       "16385-19662 19662-22939 22939-26216 26216-29493 "
                                       "29493-32770"_s;
}

void TestScoreAnalysis::bandsOfTheScale()
{
    QFETCH(std::optional<int>, fullMarks);
    QFETCH(int, highest);
    QFETCH(QString, labels);
    QStringList actual;
    for (const ScoreBand& band : scoreBands(fullMarks, highest)) {
        // A bare scale carries no counts.
        QCOMPARE(band.count, 0);
        actual << korv::tally::bandLabel(band);
    }
    QCOMPARE(actual.join(u' '), labels);
}

void TestScoreAnalysis::bands_data()
{
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<std::optional<int>>("fullMarks");
    QTest::addColumn<QList<int>>("counts");

    // Lower bounds are inclusive and upper bounds exclusive, so 10 falls in 10-20 and 90 in
    // 90-100. The last band also holds its upper bound, 100.
    QTest::newRow("full marks 100")
        << QList<int>{0, 9, 10, 55, 89, 90, 99, 100} << std::optional{100}
        << QList<int>{2, 1, 0, 0, 0, 1, 0, 0, 1, 3};
    // The bands stay ten marks wide under full marks 100, so 30 and 34 both fall in 30-40.
    QTest::newRow("full marks 100, highest 34")
        << QList<int>{3, 30, 34} << std::optional{100} << QList<int>{1, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    // Bands of four up to 32, then 32-34 holding the full marks.
    QTest::newRow("full marks 34, around the boundaries")
        << QList<int>{3, 4, 31, 32, 33, 34} << std::optional{34}
        << QList<int>{1, 1, 0, 0, 0, 0, 0, 1, 3};
    // Up to 90 in bands of nine.
    QTest::newRow("no full marks, highest 87")
        << QList<int>{8, 9, 17, 18, 87} << std::optional<int>{}
        << QList<int>{1, 2, 1, 0, 0, 0, 0, 0, 0, 1};
    // Totals 4 and 5 both fall in the last band, 4-5, since it holds the full marks.
    QTest::newRow("full marks 5") << QList<int>{0, 5, 4, 1} << std::optional{5}
                                  << QList<int>{1, 1, 0, 0, 2};
    QTest::newRow("all zero") << QList<int>{0, 0} << std::optional<int>{}
                              << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Both totals equal the full marks, so both fall in the last band.
    QTest::newRow("all at full marks")
        << QList<int>{70, 70} << std::optional{70} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
}

void TestScoreAnalysis::bands()
{
    QFETCH(QList<int>, totals);
    QFETCH(std::optional<int>, fullMarks);
    QFETCH(QList<int>, counts);

    // Unlike figures, this passes the full marks, so the band layout can differ from the
    // highest-total scale.
    const ScoreDistribution d = distributionOf(totals, fullMarks);
    QList<int> actual;
    for (const ScoreBand& band : d.bands)
        actual << band.count;
    QCOMPARE(actual, counts);
    // The chart and the spreadsheet draw these very bands.
    QList<ScoreBand> scale = d.bands;
    for (ScoreBand& band : scale)
        band.count = 0;
    // Compares the lists band by band using ScoreBand's equality, so bounds must match exactly,
    // not only the counts.
    QCOMPARE(scale, scoreBands(fullMarks, d.highest));
}

void TestScoreAnalysis::bandLabel_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("label");

    // Bounds print with at most two decimals and no trailing zeros. Whole numbers therefore show
    // without a decimal point.
    QTest::newRow("first") << 0.0 << 8.7 << u"0-8.7"_s;
    QTest::newRow("second") << 8.7 << 17.4 << u"8.7-17.4"_s;
    QTest::newRow("whole numbers") << 0.0 << 10.0 << u"0-10"_s;
    QTest::newRow("last") << 90.0 << 100.0 << u"90-100"_s;
    // Rounding to two decimals hides the error, so 26.099999999999998 prints as 26.1.
    QTest::newRow("accumulated error hidden")
        << 26.099999999999998 << 34.800000000000004 << u"26.1-34.8"_s;
    QTest::newRow("two decimals") << 1.25 << 2.5 << u"1.25-2.5"_s;
    QTest::newRow("rounded to two decimals") << 1.0 / 3 << 2.0 / 3 << u"0.33-0.67"_s;
    // 9.999 rounds to 10.00, and dropping the zeros leaves 10.
    QTest::newRow("rounds up to a whole number") << 9.999 << 10.0 << u"10-10"_s;
    // Negative zero must print without a minus sign.
    QTest::newRow("negative zero") << -0.0 << 0.0 << u"0-0"_s;
}

void TestScoreAnalysis::bandLabel()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, label);
    // Qualified to reach the library function rather than this slot. The ScoreBand is built with a
    // count of 0.
    QCOMPARE(korv::tally::bandLabel(ScoreBand{from, to, 0}), label);
}

// Runs the slots under a non-GUI application object, since nothing here draws.
QTEST_GUILESS_MAIN(TestScoreAnalysis)
#include "tst_scoreanalysis.moc"
