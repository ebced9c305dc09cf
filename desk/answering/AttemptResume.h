#pragma once

#include "store/AttemptJournal.h"
#include "store/ResultFolder.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace korv::desk {

class QuestionBank;
struct DeskState;

// The journal's record of the attempt that starts now: the composed paper of
// `state`, nothing answered, the first question, no time used.
store::AttemptRecord attemptRecordFor(const DeskState& state, const QString& paper);

// Why the journalled attempt cannot go on for this candidate on this bank, in words
// for the candidate; nothing when it can. Every question of the journal must exist in
// the bank as a question of the type its place on the paper asks for, with an option
// order that fits that type.
std::optional<QString> resumeProblem(const store::AttemptRecord& record, const QString& number,
                                     const QString& name, const std::array<int, 4>& bankCount);

// Puts the journalled attempt into `state` as the exam flow would have built it:
// the paper's counts, its questions with their keys read from the bank, the answers,
// marks and current question, the chosen paper and the time-limit text. Call only
// when resumeProblem allows it. Throws StoreError when the bank cannot be read.
void restoreAttempt(const store::AttemptRecord& record, QuestionBank& bank, DeskState& state);

// Why the attempt cannot be taken up now: a desk on another computer (`holder`, not
// `thisComputer`) said it was writing the journal less than `silentSeconds` before
// `now`. Nothing when it may be taken up: no holder named, this computer's (only one
// desk runs on a computer, so the holder is gone), or silent long enough.
std::optional<QString> heldElsewhereText(const store::AttemptRecord& record, const QDateTime& now,
                                         int silentSeconds, const QString& thisComputer);
// Told by a desk whose journal another desk has taken over.
QString takenOverText();

// The question that offers to continue, under the title resumeTitle().
QString resumeQuestionText(const store::AttemptRecord& record);
QString resumeTitle();
// The chosen attempt could not be restored from the bank or its journal; `cause` is
// StoreError::cause().
QString resumeFailedText(const QString& cause);

// Why what is at a journal's name is no journal, as `why` for journalSetAsideText.
QString notAJournalFileText(store::EntryKind kind);
// Why a journal the reader process did not get through cannot go on.
QString journalReadFailedText();

// The journal at `path` cannot go on because of `why`; it is kept as `asidePath`.
QString journalSetAsideText(const QString& path, const QString& why, const QString& asidePath);
// The journal at `path` could not be renamed, so no new attempt can start.
QString journalStuckText(const QString& path);
// Writing the journal in `folder` failed; the exam goes on.
QString journalFailedText(const QString& folder, const QString& cause);

} // namespace korv::desk
