#pragma once

#include "desk/state/CandidatePaper.h"
#include "store/AttemptJournal.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::desk {

class AttemptClock;
struct DeskState;

// The candidate's attempt once its paper is composed: the one writer of its answers,
// marks and current question, and of its journal. The windows read from it and emit
// what the candidate did; the Desk hands that on here, so what the paper holds and
// what the journal keeps are changed in one place and never drift apart.
class Attempt : public QObject
{
    Q_OBJECT

public:
    Attempt(DeskState& state, const AttemptClock& attemptClock, const core::Clock& clock);

    const DeskState& state() const { return m_state; }
    const CandidatePaper& paper() const;
    int currentQuestion() const; // 1-based

    // A new attempt on the composed paper: question 1, nothing marked.
    void startAnew();
    // The candidate gave `given` for question `questionNumber`: into the paper, and
    // journalled at once, so nothing given lives only on screen.
    void giveAnswer(int questionNumber, const GivenAnswer& given);
    // The candidate is now on question `questionNumber`.
    void moveTo(int questionNumber);

    // Journals the attempt from here on in a new file at `path`. A file put there
    // since the sign-in looked is set aside for the teacher. Failure is told through
    // journalFailed and the attempt goes on unjournalled.
    void beginJournal(const QString& path, const store::DatabaseKey& key,
                      const store::JournalHolder& holder, const QString& paperName);
    // Goes on journalling the found journal of `record` (AttemptJournal::continueFound).
    // Throws StoreError when it cannot.
    void continueJournal(const QString& path, const store::DatabaseKey& key,
                         const store::AttemptRecord& record);
    bool journalled() const { return m_journal.has_value(); }
    // Another desk writes the journal now. Checked before every write, too.
    bool takenOver();
    // Not one more write: the journal is another desk's.
    void abandonJournal();
    // The attempt is handed in: its journal goes.
    void finishJournal();

Q_SIGNALS:
    // A write found the journal taken over; nothing more is written.
    void journalTakenOver();
    // Writing the journal failed. Told once until a write succeeds again: a box on
    // every click would stop the exam.
    void journalFailed(const QString& cause);

private:
    void writeJournal(const std::function<void(store::AttemptJournal&)>& change);
    void tellFailure(const QString& cause);

    DeskState& m_state;
    const AttemptClock& m_attemptClock;
    const core::Clock& m_clock;
    std::optional<store::AttemptJournal> m_journal;
    QTimer m_heartbeat;
    bool m_failureTold = false;
};

} // namespace korv::desk
