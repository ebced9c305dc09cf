/*
 * Keeps the candidate's paper in the shared DeskState and its journal in step. Each answer or move
 * goes into DeskState first and is then recorded through writeJournal, which writes only while a
 * journal is open and not taken over. A five-second heartbeat takes the same path, so a takeover
 * is noticed even when the candidate does nothing. Journalling starts with beginJournal or
 * continueJournal and ends with abandonJournal or finishJournal. A failed write is signalled once
 * until a later write succeeds.
 */
#include "Attempt.h"

#include "core/Clock.h"
#include "desk/answering/AttemptResume.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "store/StoreError.h"

using namespace korv::store;
using namespace korv::core;

namespace korv::desk {

Attempt::Attempt(DeskState& state, const AttemptClock& attemptClock, const Clock& clock)
    : m_state(state), m_attemptClock(attemptClock), m_clock(clock)
{
    // The time used reaches the journal at least this often, answers or not.
    m_heartbeat.setInterval(5000);
    connect(&m_heartbeat, &QTimer::timeout, this, [this] {
        // Goes through writeJournal like an answer does, so an idle desk still notices a takeover.
        writeJournal([this](AttemptJournal& journal) {
            journal.recordHeartbeat(m_attemptClock.usedMs(), m_clock.now().toMSecsSinceEpoch());
        });
    });
}

const CandidatePaper& Attempt::paper() const
{
    return m_state.candidatePaper;
}

int Attempt::currentQuestion() const
{
    return m_state.currentQuestion;
}

void Attempt::startAnew()
{
    m_state.currentQuestion = 1;
    // Only the marks are reset here; answers and texts already in the paper stay as they are.
    m_state.candidatePaper.slotMark.fill(markText(false));
}

void Attempt::giveAnswer(int questionNumber, const GivenAnswer& given)
{
    // Questions count from 1 and slots from 0, so question 3 writes slot 2. The paper changes even
    // when no journal is open.
    const qsizetype slot = questionNumber - 1;
    CandidatePaper& paper = m_state.candidatePaper;
    paper.slotAnswer[slot] = given.code;
    paper.slotText[slot] = given.text;
    paper.slotMark[slot] = given.mark;
    writeJournal([&](AttemptJournal& journal) {
        journal.recordAnswer(static_cast<int>(slot), given.code, given.text, given.mark,
                             m_attemptClock.usedMs());
    });
}

void Attempt::moveTo(int questionNumber)
{
    m_state.currentQuestion = questionNumber;
    writeJournal([&](AttemptJournal& journal) {
        journal.recordQuestion(questionNumber, m_attemptClock.usedMs());
    });
}

void Attempt::beginJournal(const QString& path, const DatabaseKey& key, const JournalHolder& holder,
                           const QString& paperName)
{
    AttemptRecord record = attemptRecordFor(m_state, paperName);
    record.holder = holder;
    try {
        try {
            m_journal = AttemptJournal::create(path, key, record);
        } catch (const StoreError& error) {
            // Only an existing file is handled here: it is set aside and creation is tried once
            // more. Any other StoreError, or one from the retry, reaches the outer catch.
            if (error.kind() != StoreError::Kind::AlreadyExists)
                throw;
            setJournalAside(path);
            m_journal = AttemptJournal::create(path, key, record);
        }
        // Started only once a journal exists; after a failure the attempt runs with no journal and
        // no heartbeat.
        m_heartbeat.start();
    } catch (const StoreError& error) {
        tellFailure(error.cause());
    }
}

void Attempt::continueJournal(const QString& path, const DatabaseKey& key,
                              const AttemptRecord& record)
{
    // Unlike beginJournal, a StoreError is not caught here, and the heartbeat does not start.
    m_journal = AttemptJournal::continueFound(path, key, record);
    m_heartbeat.start();
}

bool Attempt::takenOver()
{
    return m_journal && m_journal->takenOver();
}

void Attempt::abandonJournal()
{
    m_heartbeat.stop();
    m_journal.reset();
}

void Attempt::finishJournal()
{
    m_heartbeat.stop();
    if (!m_journal)
        return;
    const QString path = m_journal->path();
    m_journal.reset();
    removeJournal(path);
}

void Attempt::writeJournal(const std::function<void(AttemptJournal&)>& change)
{
    if (!m_journal)
        return;
    // After a takeover m_journal is empty, so every later write returns at the first check,
    // heartbeats included.
    if (m_journal->takenOver()) {
        abandonJournal();
        Q_EMIT journalTakenOver();
        return;
    }
    try {
        change(*m_journal);
        m_failureTold = false;
    } catch (const StoreError& error) {
        tellFailure(error.cause());
    }
}

void Attempt::tellFailure(const QString& cause)
{
    // Example: three failing clicks emit journalFailed once; a successful write followed by a
    // failure emits it again.
    if (m_failureTold)
        return;
    m_failureTold = true;
    Q_EMIT journalFailed(cause);
}

} // namespace korv::desk
