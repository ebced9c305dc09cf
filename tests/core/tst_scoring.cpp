/*
 * Tests scoreRows, which recounts a list of AnswerRow against a PaperSettings and returns the
 * number of right answers per type and a total of marks. Each row carries its own answer and key
 * beside a stored verdict and stored marks. The expected results show that the stored verdict and
 * marks are disregarded and each answer is judged against its key again.
 */
#include "core/PaperSettings.h"
#include "core/Scoring.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;

using Rows = QList<AnswerRow>;
using Counts = std::array<int, 4>;
// Registered so the row list and the per-type counts can be data columns; Counts is indexed
// single, multiple, true/false, fill-in.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Counts)

class TestScoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAreJudgedAnew_data();
    void rowsAreJudgedAnew();
};

void TestScoring::rowsAreJudgedAnew_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Counts>("correct");
    QTest::addColumn<int>("total");

    using T = QuestionType;
    // What a row says it earned is what some program once wrote, not what it earns.
    QTest::newRow("wrong answer claiming marks")
        << Rows{{1, T::SingleChoice, u"10001"_s, u"A"_s, u"B"_s, true, 1}} << Counts{0, 0, 0, 0}
        << 0;
    // ACE matches ACE, so one multiple-choice question counts and earns SMfs, 3.
    QTest::newRow("right answer recorded as wrong")
        << Rows{{1, T::MultipleChoice, u"20001"_s, u"ACE"_s, u"ACE"_s, false, 0}}
        << Counts{0, 1, 0, 0} << 3;
    // " y" against "Y" is right because blanks are trimmed and case is ignored, earning SJfs, 2.
    QTest::newRow("blanks and case")
        << Rows{{1, T::TrueFalse, u"30001"_s, u" y"_s, u"Y"_s, false, 0}} << Counts{0, 0, 1, 0}
        << 2;
    // Each line of a fill-in key is an accepted answer, so " cpu " matches the CPU line and earns
    // 4.
    QTest::newRow("fill-in key accepting another answer")
        << Rows{{1, T::FillIn, u"40001"_s, u" cpu "_s, u"中央处理器\nCPU"_s, false, 0}}
        << Counts{0, 0, 0, 1} << 4;
    // An empty answer does not match the empty line after the newline.
    QTest::newRow("unanswered fill-in against a blank line")
        << Rows{{1, T::FillIn, u"40001"_s, QString(), u"CPU\n"_s, false, 0}} << Counts{0, 0, 0, 0}
        << 0;
    // Only D, N and 内存 are right, giving 1 + 2 + 4 = 7; AB falls short of ABD despite its stored 3
    // marks, and the unanswered single earns nothing.
    QTest::newRow("every type")
        << Rows{{1, T::SingleChoice, u"10002"_s, u"D"_s, u"D"_s, false, 0},
                {2, T::SingleChoice, u"10003"_s, QString(), u"C"_s, false, 0},
                {3, T::MultipleChoice, u"20002"_s, u"AB"_s, u"ABD"_s, true, 3},
                {4, T::TrueFalse, u"30002"_s, u"N"_s, u"N"_s, false, 0},
                {5, T::FillIn, u"40002"_s, u"内存"_s, u"内存"_s, false, 0}}
        << Counts{1, 0, 1, 1} << 7;
}

void TestScoring::rowsAreJudgedAnew()
{
    QFETCH(Rows, rows);
    QFETCH(Counts, correct);
    QFETCH(int, total);
    // Each type gets a different mark, so a mix-up between types changes the total.
    PaperSettings settings;
    settings.SCfs = 1;
    settings.SMfs = 3;
    settings.SJfs = 2;
    settings.STfs = 4;

    const PaperScore score = scoreRows(rows, settings);
    QCOMPARE(score.correct, correct);
    QCOMPARE(score.total, total);
}

// Runs under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
