#pragma once

#include "desk/MaintenanceSession.h"
#include "desk/answering/Attempt.h"
#include "desk/answering/Frm_Basic.h"
#include "desk/flow/Frm_Exam.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/SuiteKey.h"
#include "store/SuiteSettings.h"
#include "ui/OwnedWindow.h"

#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <future>
#include <optional>

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::desk {

class Frm_Answer;
class PracticalTask;

// Where the desk begins: the candidates' exam flow, or the maintainers' sign-in,
// which only a start-up option of the teacher's own shortcut leads to.
enum class DeskEntry
{
    ExamFlow,
    Maintenance
};

// Owns the desk's state and the exam flow's windows and leads the candidate from one
// window to the next. The windows never know each other; this is the one place where
// the candidates' chain is written down (the maintainers' is MaintenanceSession's):
//   examination: Frm_Start → Frm_Index → Frm_mima → Frm_Exam (重新登录: a fresh Frm_Start)
//   practice:    Frm_Index → Frm_Exam
//   then:        Frm_Exam ⇄ Frm_Basic ⇄ Frm_Answer (退出 back to Frm_Exam)
//   resume:      Frm_Start → 继续考试? → Frm_mima → Frm_Basic on the journalled question
//                (declined: the journal is set aside, on to Frm_Index)
//   no paper:    settings the bank cannot give end the desk; a bank that fails while
//                composing leads back to a fresh Frm_Start (practice: ends the desk)
// In examination mode every answer is kept in the attempt's journal as it is given.
//   maintenance: the MaintenanceSession's windows; once the maintainer leaves, the
//                bank is opened afresh and the exam flow begins
class Desk : public QObject
{
    Q_OBJECT

public:
    // lockPath: the file that tells a second running copy of the desk that this one runs.
    // key: the key of the suite's databases for settings' password.
    Desk(store::SuiteSettings settings, store::SuiteKey key, const core::Clock& clock,
         const QString& lockPath);
    ~Desk() override;

    // Opens the question bank, or takes the one `opening` is opening, and shows the
    // first window. False when the desk cannot run; the reason has been shown to the
    // user.
    bool start(DeskEntry entry = DeskEntry::ExamFlow,
               std::optional<std::future<OpenedBank>> opening = std::nullopt);

    const DeskState& state() const { return m_state; }
    // Only for a desk started at DeskEntry::Maintenance.
    const MaintenanceSession& maintenance() const { return *m_maintenance; }

    static QString defaultLockPath();

Q_SIGNALS:
    // The desk is done; the program ends.
    void finished();

private:
    void beginExamFlow();
    void showStart();
    void signIn(const QString& number, const QString& name);
    // Tells why this copy may not run an attempt and ends it; false when it may.
    bool refuseSecondCopy();
    void showPaperChoice();
    void showPassword();
    void showControl();
    void choosePaper(int chosenPaper);
    // No paper can be composed on these settings, and no candidate can change them: tells
    // why and ends, rather than leave the candidate at a window that only asks again.
    void endForSettings(const QString& why);
    Frm_Exam* createControl();
    // The control window: the flow's window from its making to the end of the attempt.
    Frm_Exam* control() const { return qobject_cast<Frm_Exam*>(m_window.get()); }
    void enterQuestions();
    void createQuestionWindow(Frm_Basic::Opening opening);
    void showAnswerSheet();
    void closeAnswerSheet();
    void startPracticalTask(PracticalTaskKind kind);
    void endAttempt();
    // The one way an examination is handed in, asked for or at the end of its time;
    // `notice`, when there is one, comes before the confirmation.
    void handIn(const QString& notice);
    // Checks each second once the attempt runs; see AttemptClock::handInDue.
    void handInIfTimeIsUp();

    // The attempt journal (DeskAttempt.cpp).
    QString resultFolder() const;
    QString journalPath() const;
    void offerResume(const QString& path);
    // In examination mode a 学号 that has handed in already is told so; true when the
    // candidate stays at the sign-in.
    bool turnedBackAsHandedIn();
    // A journal whose attempt was handed in (the desk went down before deleting it) is
    // set aside and the candidate told as at the sign-in; true when so.
    bool turnedBackAsJournalHandedIn(const QString& path);
    // `why` empty: the candidate declined to continue; otherwise told to the candidate.
    void setJournalAsideAndStartAnew(const QString& path, const QString& why);
    void resumeAttempt();
    void beginJournal();
    void warnJournalFailed(const QString& cause);
    // This desk as the holder of a journal it writes from now on.
    store::JournalHolder newHolder() const;
    // Another desk has taken the attempt over: this one stops without a result.
    void stopAsTakenOver();

    void beginMaintenance();
    // The maintainer has left: opens the bank afresh and begins the exam flow.
    void leaveMaintenance();
    // The window on screen now is replaced by `next`; the old one goes once its
    // own signal handler has returned.
    void replaceWindow(QWidget* next, bool visible = true);

    store::SuiteSettings m_settings;
    store::SuiteKey m_key;
    const core::Clock& m_clock;
    DeskState m_state;
    AttemptClock m_attemptClock;
    Attempt m_attempt;
    QString m_lockPath;
    QLockFile m_lock;
    bool m_onlyCopy = false;
    QLockFile::LockError m_lockError = QLockFile::NoError;
    std::optional<QuestionBank> m_bank;
    // Every window of the exam flow is owned by one of these. Declared after the bank,
    // they delete their windows before the bank the windows work on goes.
    ui::OwnedWindow<QWidget> m_window; // the window of the exam flow on screen now
    ui::OwnedWindow<Frm_Basic> m_questions;
    ui::OwnedWindow<Frm_Answer> m_answerSheet;
    PracticalTask* m_task = nullptr;              // a child of the desk
    std::optional<store::AttemptRecord> m_resume; // chosen to continue, waiting for the password
    QString m_resumePath;
    QTimer m_handInTimer;
    bool m_handingIn = false;
    // Made when the desk starts at the maintainers' sign-in and kept, its windows
    // closed, once they leave. Declared after the bank for the same reason.
    std::optional<MaintenanceSession> m_maintenance;
};

} // namespace korv::desk
