#pragma once

#include "desk/flow/PracticalTask.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace korv::core {
struct PaperSettings;
} // namespace korv::core

namespace korv::desk {

class AttemptClock;

// The hub of an attempt: enters the questions, ends the attempt, and shows the
// attempt's clock in its caption from the first entry on.
class Frm_Exam : public QWidget
{
    Q_OBJECT

public:
    Frm_Exam(const core::PaperSettings& settings, const QString& institution, AttemptClock& clock,
             QWidget* parent = nullptr);

Q_SIGNALS:
    void enterQuestions();
    void endAttempt();
    void practicalTaskRequested(PracticalTaskKind kind);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void enter();
    void showAttemptRunning();
    void tick();

    AttemptClock& m_clock;
    bool m_examMode;
    QLabel* m_hint;
    QPushButton* m_enter;
    QTimer m_timer;
    QString m_overtimeNotice;
};

} // namespace korv::desk
