#pragma once

#include "bank/BankContent.h"
#include "core/AnswerRules.h"
#include "store/AttemptJournal.h"

#include <QProcess>
#include <QSet>
#include <QStringList>

#include <array>
#include <functional>

class QWidget;

namespace korv::desk {
struct DeskState;
}

namespace korv::test {

// Tests that run real desk processes run themselves as the desk: started with
// --desk, the test program is a child that drives the real Desk and its windows
// (offscreen) for one candidate and reports on stdout what happened.
namespace examinee {
inline const QString number = QStringLiteral("2026001");
inline const QString name = QStringLiteral("张三");
inline const QString password = QStringLiteral("ks2026");
inline constexpr std::array<int, 4> marks{1, 2, 3, 4};
} // namespace examinee

// The demo bank in examination mode with the password and marks above, writing its
// results and journals to `results`.
bank::BankContent examBank(const QString& results);

// One line on stdout, flushed at once so the parent sees it before anything else
// happens.
void report(const QString& line);

// The question counts per type a journal's paper has.
core::PaperSettings countsOf(const store::AttemptRecord& record);
// The code and text a correct answer stores, read from the key independently of the
// desk's own rules.
store::JournalSlot correctAnswer(store::QuestionType type, const QString& key);
bool answeredCorrectly(const desk::DeskState& state, int questionNumber);
// Gives the correct answer of the current question, as a candidate would by mouse
// and keyboard; every fourth question is marked first.
void answerCorrectly(QWidget* questions, const desk::DeskState& state);
// What correct answers to `given` score per type.
std::array<int, 4> pointsFor(const QSet<int>& given, const core::PaperSettings& counts);

// A child desk process seen from the test: its stdout lines, its stdin and its end.
class DeskProcess
{
public:
    // With a computer name the child runs under that name, as on another computer of
    // the lab; that needs a namespace of its own for the name (see canNameComputers).
    explicit DeskProcess(const QStringList& args, const QString& computer = QString());
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    static bool canNameComputers();

    // Waits for the line, keeping every line seen; false after the timeout.
    bool waitFor(const QString& line, int timeoutMs = 60000);
    // Waits for `count` answers or the end of the paper.
    bool waitForAnswers(qsizetype count);
    bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    // The rest of the first line that begins with `prefix`; null when none came.
    QString lineAfter(const QString& prefix) const;
    QList<int> given() const;
    int startedAt() const;
    void send(const QString& line);
    qint64 processId() const { return m_process.processId(); }
    void kill();
    bool exitedNormally(int timeoutMs = 60000);
    int exitCode() const { return m_process.exitCode(); }

private:
    // Lines written before the end but not read yet, answers given among them.
    void readRemainingLines();

    QProcess m_process;
    QStringList m_lines;
};

} // namespace korv::test
