/*
 * Drives an Attempt over a four-question paper and checks that each answer, mark and move lands
 * both on the candidate's paper in memory and in the attempt journal on disk. Each test gets a
 * fresh temporary folder, a manual clock and an Attempt started anew with its clock running, so
 * every elapsed time is just the sum of that test's clock advances. The tests also cover a journal
 * taken over by another holder, a journal that cannot be created, a stray file already at the
 * journal's name, and removal of the journal once the attempt is handed in.
 */
#include "core/SlotLocator.h"
#include "desk/answering/Attempt.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "store/DatabaseKey.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PaperCounts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;

namespace {

// Every journal here is written and read back with this one key, so a read through journalled()
// sees what the attempt wrote.
const DatabaseKey& key()
{
    return DatabaseKey::forPassword(u"618370"_s);
}

// The holder this desk writes into the journal; the takeover test swaps in a second holder to
// stand for another desk.
const JournalHolder kHolder{u"PC-01"_s, 101, u"token-1"_s, 1'772'700'000'000};

// A composed paper of one question of each type, as the flow hands it over.
DeskState composedState()
{
    DeskState state;
    state.candidateNumber = u"2026001"_s;
    state.candidateName = u"张三"_s;
    state.chosenPaper = 1;
    // One question of each type, matching the four slots the loop below appends.
    state.paperSettings = test::paperCounts(1, 1, 1, 1);
    CandidatePaper& paper = state.candidatePaper;
    // Slots follow this type order, so question 1 is the single-choice slot and question 4, at
    // index 3, is the fill-in slot whose answer is typed text.
    for (const QuestionType type : {QuestionType::SingleChoice, QuestionType::MultipleChoice,
                                    QuestionType::TrueFalse, QuestionType::FillIn}) {
        // Each slot points at position 1 of its own type's questions.
        paper.slotLocator.append(encodeSlotLocator({type, 1}));
        paper.slotKey.append(u"A"_s);
        paper.slotMark.append(QString());
        paper.slotAnswer.append(0);
        paper.slotText.append(QString());
        paper.slotOptionOrder.append(QString());
    }
    return state;
}

} // namespace

class TestAttempt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void answersReachPaperAndJournalInTheOrderGiven();
    void aMoveRecordsTheQuestion();
    void aTakenOverJournalGetsNoMoreWrites();
    void aJournalThatCannotBeginIsToldAndTheAttemptGoesOn();
    void aFileAlreadyAtTheJournalsNameIsSetAside();
    void aHandedInAttemptsJournalGoes();

private:
    QString journalPath() const
    {
        // The journal is named from the candidate number and name set in composedState, plus the
        // .attempt suffix.
        return QDir(m_folder->path()).filePath(u"2026001张三.attempt"_s);
    }
    // Opens the file anew on each call, so the checks see what is on disk rather than what the
    // Attempt holds in memory.
    AttemptRecord journalled() { return AttemptJournal::open(journalPath(), key()).read(); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<DeskState> m_state;
    std::unique_ptr<AttemptClock> m_attemptClock;
    std::unique_ptr<Attempt> m_attempt;
};

void TestAttempt::init()
{
    // The previous Attempt goes first, before the state and clocks it was built on are replaced
    // underneath it.
    m_attempt.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    // Time moves only through advance(), so each elapsed time asserted below is the sum of the
    // advances made in that test.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    m_state = std::make_unique<DeskState>(composedState());
    m_attemptClock = std::make_unique<AttemptClock>(*m_state, *m_clock);
    m_attempt = std::make_unique<Attempt>(*m_state, *m_attemptClock, *m_clock);
    m_attempt->startAnew();
    m_attemptClock->start();
}

void TestAttempt::answersReachPaperAndJournalInTheOrderGiven()
{
    m_attempt->beginJournal(journalPath(), key(), kHolder, u"第1套试卷"_s);
    QVERIFY(m_attempt->journalled());
    const QString marked = markText(true);
    const QString unmarked = markText(false);

    // Advances are in seconds: after three of 30, the journal's answeredMs reads 90 000.
    m_clock->advance(30);
    m_attempt->giveAnswer(1, {2, QString(), unmarked});
    m_clock->advance(30);
    m_attempt->giveAnswer(4, {0, u"北京"_s, marked});
    m_clock->advance(30);
    // Given again: the later answer and mark replace the earlier ones.
    m_attempt->giveAnswer(1, {4, QString(), marked});

    // Question numbers are 1-based, so question 1 is slots[0] and question 4 is slots[3].
    const AttemptRecord record = journalled();
    QCOMPARE(record.slots[0].answer, std::uint8_t{4});
    QCOMPARE(record.slots[0].mark, marked);
    QCOMPARE(record.slots[3].text, u"北京"_s);
    QCOMPARE(record.slots[3].mark, marked);
    // Question 2 was never answered, yet its journalled mark still compares equal to the unmarked
    // text.
    QCOMPARE(record.slots[1].mark, unmarked);
    QCOMPARE(record.answeredMs, std::optional<std::int64_t>(90'000));
    // The paper the windows and the result read holds the same.
    for (qsizetype slot = 0; slot < record.slots.size(); ++slot) {
        const CandidatePaper& paper = m_attempt->paper();
        QCOMPARE(paper.slotAnswer[slot], record.slots[slot].answer);
        QCOMPARE(paper.slotText[slot], record.slots[slot].text);
        QCOMPARE(paper.slotMark[slot], record.slots[slot].mark);
    }
}

void TestAttempt::aMoveRecordsTheQuestion()
{
    m_attempt->beginJournal(journalPath(), key(), kHolder, u"第1套试卷"_s);
    // A freshly begun journal already records question 1 as the current one.
    QCOMPARE(journalled().currentQuestion, 1);
    m_clock->advance(12);
    m_attempt->moveTo(3);
    QCOMPARE(m_attempt->currentQuestion(), 3);
    const AttemptRecord record = journalled();
    QCOMPARE(record.currentQuestion, 3);
    // A move also writes the time used so far: 12 s of advance gives usedMs 12 000.
    QCOMPARE(record.usedMs, 12'000);
}

void TestAttempt::aTakenOverJournalGetsNoMoreWrites()
{
    m_attempt->beginJournal(journalPath(), key(), kHolder, u"第1套试卷"_s);
    QSignalSpy takenOver(m_attempt.get(), &Attempt::journalTakenOver);
    QSignalSpy failed(m_attempt.get(), &Attempt::journalFailed);
    QVERIFY(!m_attempt->takenOver());

    // Another desk goes on with the attempt in a journal of its own at the same name.
    AttemptRecord theirs = AttemptJournal::readUntrusted(journalPath(), key(), 2000);
    theirs.holder = JournalHolder{u"PC-02"_s, 202, u"token-2"_s, 1'772'700'100'000};
    AttemptJournal::continueFound(journalPath(), key(), theirs);
    const AttemptRecord before = journalled();
    // takenOver() is already true before this Attempt writes again.
    QVERIFY(m_attempt->takenOver());

    m_attempt->giveAnswer(2, {3, QString(), markText(true)});
    m_attempt->moveTo(2);
    // Two refused writes raise journalTakenOver just once and journalFailed never, and the Attempt
    // stops counting itself journalled.
    QCOMPARE(takenOver.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!m_attempt->journalled());
    // The other desk's record is left exactly as it was.
    QCOMPARE(journalled(), before);
}

void TestAttempt::aJournalThatCannotBeginIsToldAndTheAttemptGoesOn()
{
    QSignalSpy failed(m_attempt.get(), &Attempt::journalFailed);
    // The gone subfolder is never created, so the journal file cannot be made there.
    const QString nowhere = QDir(m_folder->path()).filePath(u"gone/2026001张三.attempt"_s);
    m_attempt->beginJournal(nowhere, key(), kHolder, u"第1套试卷"_s);
    // The failure is reported once, with a non-empty message as the signal's first argument.
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QVERIFY(!m_attempt->journalled());
    // Unjournalled, the answers still count.
    m_attempt->giveAnswer(3, {1, QString(), markText(false)});
    // Question 3 is the true/false slot at index 2; its answer lands on the paper even though no
    // journal is open.
    QCOMPARE(m_attempt->paper().slotAnswer[2], std::uint8_t{1});
    // Answering without a journal does not raise journalFailed again.
    QCOMPARE(failed.count(), 1);
}

void TestAttempt::aFileAlreadyAtTheJournalsNameIsSetAside()
{
    {
        // A non-journal file already sits at the journal's path before the attempt begins.
        QFile stray(journalPath());
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("put there by someone");
    }
    m_attempt->beginJournal(journalPath(), key(), kHolder, u"第1套试卷"_s);
    QVERIFY(m_attempt->journalled());
    QCOMPARE(journalled().holder, std::optional<JournalHolder>(kHolder));
    // The stray file survives with its bytes intact under the journal's name plus .1, while the
    // new journal at the name carries this desk's holder.
    QFile kept(journalPath() + u".1"_s);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("put there by someone"));
}

void TestAttempt::aHandedInAttemptsJournalGoes()
{
    m_attempt->beginJournal(journalPath(), key(), kHolder, u"第1套试卷"_s);
    QVERIFY(QFile::exists(journalPath()));
    // Handing in removes the journal file from disk and leaves the Attempt unjournalled.
    m_attempt->finishJournal();
    QVERIFY(!m_attempt->journalled());
    QVERIFY(!QFile::exists(journalPath()));
}

QTEST_MAIN(TestAttempt)
#include "tst_attempt.moc"
