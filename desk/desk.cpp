#include "desk/desk.h"

#include "core/Clock.h"
#include "desk/answering/Frm_Answer.h"
#include "desk/answering/PaperAnswers.h"
#include "desk/flow/FlowTexts.h"
#include "desk/flow/Frm_Index.h"
#include "desk/flow/Frm_Start.h"
#include "desk/flow/Frm_mima.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/flow/PracticalTask.h"
#include "desk/flow/ResultFile.h"
#include "desk/state/BankOpenError.h"
#include "desk/state/TimeLimitText.h"
#include "store/StoreError.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"

#include <QDir>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Desk::Desk(SuiteSettings settings, SuiteKey key, const Clock& clock, const QString& lockPath)
    : m_settings(std::move(settings)), m_key(std::move(key)), m_clock(clock),
      m_attemptClock(m_state, clock), m_attempt(m_state, m_attemptClock, clock),
      m_lockPath(lockPath), m_lock(lockPath)
{
    // A desk holds the lock for hours, so age must not make it stale; the lock of a
    // desk that crashed is still taken over, as its process is gone.
    m_lock.setStaleLockTime(0);
    // A child, so it runs for whichever window is open, message boxes included.
    m_handInTimer.setParent(this);
    m_handInTimer.setObjectName(u"TmrHandIn"_s);
    m_handInTimer.setInterval(1000);
    connect(&m_handInTimer, &QTimer::timeout, this, &Desk::handInIfTimeIsUp);
    connect(&m_attempt, &Attempt::journalTakenOver, this, &Desk::stopAsTakenOver);
    connect(&m_attempt, &Attempt::journalFailed, this, &Desk::warnJournalFailed);
}

// Here, where every window's type is complete.
Desk::~Desk() = default;

QString Desk::defaultLockPath()
{
    return QDir::temp().filePath(u"korvane.lock"_s);
}

bool Desk::start(DeskEntry entry, std::optional<std::future<OpenedBank>> opening)
{
    try {
        m_bank = takeOpenedBank(
            opening ? opening->get() : openBank(m_settings.bankPath(), m_key.get()), m_state);
    } catch (const BankOpenError& error) {
        MessageBox::show(nullptr, error.message(), u"题库错误"_s, QMessageBox::Critical);
        return false;
    }
    // Taken at start, told at the paper choice: a copy started while another runs
    // still lets its candidate sign in first.
    m_onlyCopy = m_lock.tryLock(0);
    m_lockError = m_lock.error();
    if (entry == DeskEntry::Maintenance)
        beginMaintenance();
    else
        beginExamFlow();
    return true;
}

void Desk::beginMaintenance()
{
    m_maintenance.emplace(*m_bank, m_settings, m_state.paperSettings.Biaoti, m_state.bankCount);
    connect(&*m_maintenance, &MaintenanceSession::left, this, &Desk::leaveMaintenance);
    connect(&*m_maintenance, &MaintenanceSession::quitRequested, this, &Desk::finished);
    m_maintenance->showSignIn();
}

void Desk::leaveMaintenance()
{
    // Opened afresh in place: the maintenance windows going away still hold the bank
    // until they are deleted, and the counts and settings are read anew.
    try {
        *m_bank = openQuestionBank(m_settings.bankPath(), m_key.get(), m_state);
    } catch (const BankOpenError& error) {
        MessageBox::show(nullptr, error.message(), u"题库错误"_s, QMessageBox::Critical);
        Q_EMIT finished();
        return;
    }
    beginExamFlow();
}

void Desk::beginExamFlow()
{
    if (m_state.paperSettings.isExamination())
        showStart();
    else
        showPaperChoice();
}

void Desk::replaceWindow(QWidget* next, bool visible)
{
    if (next && visible)
        next->show();
    m_window.hold(next);
}

void Desk::showStart()
{
    m_state.candidateNumber.clear();
    m_state.candidateName.clear();
    m_resume.reset();
    auto* window = new Frm_Start(m_state.paperSettings.Biaoti, m_settings.institutionName());
    connect(window, &Frm_Start::signInConfirmed, this, &Desk::signIn);
    connect(window, &Frm_Start::quitRequested, this, &Desk::finished);
    replaceWindow(window);
}

bool Desk::refuseSecondCopy()
{
    if (m_onlyCopy)
        return false;
    MessageBox::show(m_window, lockFailureText(m_lockError, m_lockPath), QString(),
                     m_lockError == QLockFile::LockFailedError ? QMessageBox::Warning
                                                               : QMessageBox::Critical);
    Q_EMIT finished();
    return true;
}

void Desk::showPaperChoice()
{
    if (refuseSecondCopy())
        return;
    const PaperSettings& settings = m_state.paperSettings;
    m_state.timeLimitText = timeLimitText(settings.JSsj);
    auto* window = new Frm_Index(settings.Biaoti, introductionText(settings, m_state.candidateName),
                                 paperEntries(settings), m_settings.institutionName());
    connect(window, &Frm_Index::paperChosen, this, &Desk::choosePaper);
    replaceWindow(window);
}

void Desk::choosePaper(int chosenPaper)
{
    // A bank too small for the paper is told now, before the candidate goes on.
    if (const auto refusal = paperShortfall(m_state.bankCount, m_state.paperSettings.perType()))
        return endForSettings(*refusal);
    m_state.chosenPaper = chosenPaper;
    if (m_state.paperSettings.isExamination())
        showPassword();
    else
        showControl();
}

void Desk::endForSettings(const QString& why)
{
    MessageBox::show(m_window, why, u"无法组卷"_s, QMessageBox::Critical);
    Q_EMIT finished();
}

void Desk::showPassword()
{
    auto* window =
        new Frm_mima(passwordConfirmationText(m_state.candidateNumber, m_state.candidateName,
                                              m_state.chosenPaper, m_state.paperSettings.ZNo),
                     m_state.paperSettings.mima);
    connect(window, &Frm_mima::passwordAccepted, this, [this] {
        if (m_resume)
            resumeAttempt();
        else
            showControl();
    });
    connect(window, &Frm_mima::signInAgain, this, &Desk::showStart);
    replaceWindow(window);
}

void Desk::showControl()
{
    std::optional<QString> refusal;
    try {
        refusal = composePaper(*m_bank, m_state);
    } catch (const StoreError& error) {
        MessageBox::show(m_window, paperBankFailureText(error.path(), error.cause()), u"无法组卷"_s,
                         QMessageBox::Critical);
        // The bank may read again later, so examination mode begins anew at the sign-in,
        // whose 退出 still ends the desk. Practice mode begins at the paper choice, which
        // would only lead here again, and has nothing to keep, so it ends.
        if (m_state.paperSettings.isExamination())
            showStart();
        else
            Q_EMIT finished();
        return;
    }
    if (refusal)
        return endForSettings(*refusal);
    m_state.paperName = paperDesignation(m_state.chosenPaper, m_state.paperSettings.ZNo);
    replaceWindow(createControl());
}

Frm_Exam* Desk::createControl()
{
    auto* window =
        new Frm_Exam(m_state.paperSettings, m_settings.institutionName(), m_attemptClock);
    connect(window, &Frm_Exam::enterQuestions, this, &Desk::enterQuestions);
    connect(window, &Frm_Exam::endAttempt, this, &Desk::endAttempt);
    connect(window, &Frm_Exam::practicalTaskRequested, this, &Desk::startPracticalTask);
    return window;
}

void Desk::enterQuestions()
{
    // Made at the first entry and kept: answers, marks and the current question
    // live on through every trip to the answer sheet and the control window.
    if (!m_questions) {
        m_attempt.startAnew();
        createQuestionWindow(Frm_Basic::Opening::NewAttempt);
    }
    if (m_state.paperSettings.isExamination() && !m_attempt.journalled())
        beginJournal();
    m_handInTimer.start();
    showInFront(m_questions);
    control()->hide();
}

void Desk::createQuestionWindow(Frm_Basic::Opening opening)
{
    m_questions.hold(new Frm_Basic(m_attempt, *m_bank, m_attemptClock, opening));
    connect(m_questions, &Frm_Basic::answerSheetRequested, this, &Desk::showAnswerSheet);
    connect(m_questions, &Frm_Basic::answerGiven, &m_attempt, &Attempt::giveAnswer);
    connect(m_questions, &Frm_Basic::questionChanged, &m_attempt, &Attempt::moveTo);
}

void Desk::showAnswerSheet()
{
    m_answerSheet.hold(new Frm_Answer(m_attempt, m_attemptClock));
    connect(m_answerSheet, &Frm_Answer::questionChosen, this,
            [this](int questionNumber, bool showKey) {
                m_questions->returnToQuestion(questionNumber, showKey);
                showInFront(m_questions);
                closeAnswerSheet();
            });
    connect(m_answerSheet, &Frm_Answer::backToControl, this, [this](bool showKey) {
        showInFront(control());
        m_questions->setKeyVisible(showKey);
        closeAnswerSheet();
    });
    m_answerSheet->show();
    m_questions->hide();
}

void Desk::closeAnswerSheet()
{
    m_answerSheet.retire();
}

void Desk::startPracticalTask(PracticalTaskKind kind)
{
    const QString command = practicalTaskCommand(kind, m_settings);
    if (!m_task) {
        m_task = new PracticalTask(this);
        connect(m_task, &PracticalTask::ended, this, [this] {
            if (control())
                showInFront(control());
        });
    }
    if (!m_task->start(command)) {
        MessageBox::show(control(), practicalTaskFailedText(command), u"操作题"_s,
                         QMessageBox::Warning);
        return;
    }
    control()->hide();
}

void Desk::endAttempt()
{
    // Practice ends at once: nothing is scored or written.
    if (!m_state.paperSettings.isExamination()) {
        Q_EMIT finished();
        return;
    }
    if (MessageBox::show(control(), u"你确定要结束考试，是吗？"_s, u"确定是否结束考试"_s,
                         QMessageBox::Warning,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    handIn(QString());
}

void Desk::handInIfTimeIsUp()
{
    if (m_attemptClock.handInDue())
        handIn(u"考试时间到，已自动交卷。"_s);
}

void Desk::handIn(const QString& notice)
{
    // The time may run out while the candidate is still asked whether to end, and the
    // timer goes on inside every open box: whichever comes first hands in, and only once.
    if (m_handingIn)
        return;
    m_handingIn = true;
    // Another desk goes on with this attempt and hands it in there.
    if (m_attempt.takenOver())
        return stopAsTakenOver();
    // Once tried, never again unasked: a failure is told once and the candidate keeps
    // 结束考试 to try again.
    m_handInTimer.stop();
    // At the end of the time the candidate may still be on a question.
    if (m_questions && m_questions->isVisible())
        m_questions->keepAnswerOnScreen();
    const QString folder = resultFolder();
    try {
        const StoredResult stored =
            storeResult(folder, resultRecordFor(m_state, m_clock.now()),
                        answerRows(m_attempt.paper(), m_state.paperSettings), m_key.get());
        m_attempt.finishJournal();
        m_attemptClock.stop();
        // Said before the desk goes, so no candidate leaves unsure the result is kept.
        const QString confirmation =
            storedResultText(m_state.candidateNumber, m_state.candidateName, stored);
        MessageBox::show(control(),
                         notice.isEmpty() ? confirmation : notice + u"\r\r"_s + confirmation,
                         u"考试结果"_s, QMessageBox::Information);
    } catch (const StoreError& error) {
        // The attempt stays open with every answer, so it can be handed in again.
        MessageBox::show(control(), resultNotStoredText(folder, error.cause()),
                         u"考试结果没有保存"_s, QMessageBox::Critical);
        m_handingIn = false;
        return;
    }
    Q_EMIT finished();
}

} // namespace korv::desk
