#include "desk/answering/Scoring.h"
#include "desk/state/CandidatePaper.h"
#include "desk/state/PaperSettings.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;

class TestScoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scoresEveryType();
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
    paper.slotLocator = {10001, 10002, 20001, 30001, 40001};
    paper.slotKey = {u"B"_s, u"D"_s, u"AC"_s, u"Y"_s, u"Paris"_s};
    paper.slotMark = QList<QString>(5, markText(false));
    paper.slotAnswer = {2, 1, 1 + 4, 2, 0}; // B, A, A and C, 错误
    paper.slotText = {QString(), QString(), QString(), QString(), u"  paris "_s};

    const PaperScore score = scorePaper(paper, settings);
    QCOMPARE(score.correct, (std::array<int, 4>{1, 1, 0, 1}));
    QCOMPARE(score.points, (std::array<int, 4>{1, 2, 0, 2}));
    QCOMPARE(score.total, 5);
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
    paper.slotKey = {QString(), u"CPU"_s};
    paper.slotMark = QList<QString>(2, markText(false));
    paper.slotAnswer = {0, 0};
    paper.slotText = {QString(), u"   "_s};
    const PaperScore score = scorePaper(paper, settings);
    QCOMPARE(score.correct, (std::array<int, 4>{1, 0, 0, 0}));
    QCOMPARE(score.total, 2);
}

QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
