// The attempt journal: every answer on disk as it is given, and an attempt cut off
// by a crash or a power cut continued where it stopped. Split from desk.cpp only to
// keep each file readable.
#include "core/Clock.h"
#include "desk/answering/AttemptResume.h"
#include "desk/desk.h"
#include "desk/flow/FlowTexts.h"
#include "desk/flow/Frm_Exam.h"
#include "desk/flow/ResultFile.h"
#include "reader/IsolatedResultReader.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QUuid>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

QString Desk::resultFolder() const
{
    return resultFolderFor(m_state.jgml, m_settings.resultFolder());
}

QString Desk::journalPath() const
{
    return QDir(resultFolder())
        .filePath(journalFileName(m_state.candidateNumber, m_state.candidateName));
}

// The folder is checked before the candidate is stored, so a folder that cannot take results stops
// sign-in before any journal is touched or any paper is chosen.
void Desk::signIn(const QString& number, const QString& name)
{
    if (const std::optional<QString> problem = resultFolderProblem(resultFolder())) {
        MessageBox::show(m_window, *problem, u"考试结果文件夹"_s, QMessageBox::Critical);
        return;
    }
    m_state.candidateNumber = number;
    m_state.candidateName = name;
    const QString journal = journalPath();
    // Anything at the journal's path, even a folder, goes through offerResume, which sets a
    // non-file aside. Only an empty path leads to the handed-in check and the paper choice.
    if (entryKindOf(journal) != EntryKind::Nothing)
        offerResume(journal);
    else if (!turnedBackAsHandedIn())
        showPaperChoice();
}

bool Desk::turnedBackAsHandedIn()
{
    // Only in an examination does a kept result turn the candidate back. True means the caller
    // must not go on to the paper choice.
    if (!m_state.paperSettings.isExamination())
        return false;
    const std::optional<HandedInResult> kept =
        latestResultOf(resultFolder(), m_state.candidateNumber, m_state.candidateName);
    if (!kept)
        return false;
    const bool retakeAllowed = m_state.paperSettings.allowsRetake();
    const QString text =
        handedInText(m_state.candidateNumber, kept->name, kept->written, retakeAllowed);
    if (!retakeAllowed) {
        MessageBox::show(m_window, text, handedInTitle(), QMessageBox::Warning);
        return true;
    }
    // A second attempt only on purpose: Enter or Escape keeps the candidate out.
    return MessageBox::show(m_window, text, handedInTitle(), QMessageBox::Question,
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes;
}

// The order matters: a second copy is refused first, then a non-file is set aside, then a journal
// already handed in is handled. Only after that is the journal parsed and checked, before the
// candidate is asked whether to continue.
void Desk::offerResume(const QString& path)
{
    if (refuseSecondCopy())
        return;
    const EntryKind kind = entryKindOf(path);
    if (kind != EntryKind::File)
        return setJournalAsideAndStartAnew(path, notAJournalFileText(kind));
    if (turnedBackAsJournalHandedIn(path))
        return;
    // Anyone may have written the file: only the reader process parses it.
    AttemptOutcome outcome = IsolatedResultReader(m_key.get()).readAttempt(path);
    std::optional<QString> problem;
    // The reader's generic failure text is replaced by the desk's own journal wording; any other
    // text from the reader is shown as it is.
    if (const auto* unreadable = std::get_if<QString>(&outcome))
        problem = *unreadable == IsolatedResultReader::failedReadText() ? journalReadFailedText()
                                                                        : *unreadable;
    else
        problem = resumeProblem(std::get<AttemptRecord>(outcome), m_state.candidateNumber,
                                m_state.candidateName, m_state.bankCount);
    if (problem)
        return setJournalAsideAndStartAnew(path, *problem);
    AttemptRecord record = std::get<AttemptRecord>(std::move(outcome));
    // A journal held by another desk stops here without being set aside, so it stays where it is.
    if (const std::optional<QString> busy =
            heldElsewhereText(record, m_clock.now(), m_settings.monitorSilentSeconds(),
                              QSysInfo::machineHostName())) {
        MessageBox::show(m_window, *busy, resumeTitle(), QMessageBox::Warning);
        return;
    }
    // "No" starts the attempt anew, so a stray Escape or Alt+F4 must not give it.
    if (MessageBox::show(m_window, resumeQuestionText(record), resumeTitle(), QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                         MessageBox::Dismissal::Refused) != QMessageBox::Yes)
        return setJournalAsideAndStartAnew(path, QString());
    // Continuing asks the examination password like a new attempt does.
    m_state.chosenPaper = record.chosenPaper;
    // Kept until the password is given; resumeAttempt takes it from there.
    m_resume = std::move(record);
    m_resumePath = path;
    showPassword();
}

bool Desk::turnedBackAsJournalHandedIn(const QString& path)
{
    // A result already written for this journal means the attempt was handed in. The journal is
    // set aside, and the candidate goes on as one who has handed in.
    if (!resultOfJournal(resultFolder(), m_state.candidateNumber, m_state.candidateName, path))
        return false;
    try {
        setJournalAside(path);
    } catch (const StoreError&) {
        MessageBox::show(m_window, journalStuckText(path), u"答题记录"_s, QMessageBox::Critical);
        return true;
    }
    if (!turnedBackAsHandedIn())
        showPaperChoice();
    return true;
}

void Desk::setJournalAsideAndStartAnew(const QString& path, const QString& why)
{
    QString aside;
    try {
        aside = setJournalAside(path);
    } catch (const StoreError&) {
        MessageBox::show(m_window, journalStuckText(path), u"答题记录"_s, QMessageBox::Critical);
        return;
    }
    // An empty reason, as when the candidate declines to continue, sets the journal aside without
    // a message.
    if (!why.isEmpty())
        MessageBox::show(m_window, journalSetAsideText(path, why, aside), u"答题记录"_s,
                         QMessageBox::Warning);
    showPaperChoice();
}

void Desk::resumeAttempt()
{
    AttemptRecord record = std::move(*m_resume);
    // Emptied at once, so the same record is never taken a second time.
    m_resume.reset();
    // A new holder marks the journal as this desk's from now on.
    record.holder = newHolder();
    try {
        restoreAttempt(record, *m_bank, m_state);
        m_attempt.continueJournal(m_resumePath, m_key.get(), record);
    } catch (const StoreError& error) {
        MessageBox::show(m_window, resumeFailedText(error.cause()), resumeTitle(),
                         QMessageBox::Critical);
        showStart();
        return;
    }
    m_state.paperName = record.paper;
    // The time from the interruption until now is not the candidate's.
    m_attemptClock.resume(record.usedMs);
    replaceWindow(createControl(), false);
    createQuestionWindow(Frm_Basic::Opening::Resumed);
    m_questions->show();
    // Time that ran out before the desk went down is handed in now.
    m_handInTimer.start();
    handInIfTimeIsUp();
}

void Desk::beginJournal()
{
    m_attempt.beginJournal(journalPath(), m_key.get(), newHolder(), m_state.paperName);
}

JournalHolder Desk::newHolder() const
{
    // A fresh identity for each attempt: host name, process id, a new UUID and the current time in
    // milliseconds.
    return JournalHolder{QSysInfo::machineHostName(), QCoreApplication::applicationPid(),
                         QUuid::createUuid().toString(QUuid::WithoutBraces),
                         m_clock.now().toMSecsSinceEpoch()};
}

void Desk::stopAsTakenOver()
{
    // The file is the other desk's now: not one more write, and no result from here.
    m_attempt.abandonJournal();
    m_handInTimer.stop();
    m_attemptClock.stop();
    // The message appears over the question window while it is showing, and over the main window
    // otherwise.
    MessageBox::show(m_questions && m_questions->isVisible() ? m_questions.get() : m_window.get(),
                     takenOverText(), resumeTitle(), QMessageBox::Warning);
    Q_EMIT finished();
}

void Desk::warnJournalFailed(const QString& cause)
{
    MessageBox::show(m_questions && m_questions->isVisible() ? m_questions.get() : m_window.get(),
                     journalFailedText(resultFolder(), cause), u"答题记录"_s, QMessageBox::Warning);
}

} // namespace korv::desk
