#pragma once

#include "desk/state/CandidatePaper.h"
#include "store/QuestionType.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korv::desk {

class Attempt;
class AttemptClock;
class QuestionBank;

// The question window: one question of the paper at a time, its answer and its
// review mark. It shows what the attempt holds and tells what the candidate does;
// the attempt, not the window, keeps the answers and where the candidate is.
class Frm_Basic : public QWidget
{
    Q_OBJECT

public:
    enum class Opening
    {
        NewAttempt, // question 1 as a single-choice question
        Resumed     // the current question in the layout of its type
    };

    Frm_Basic(const Attempt& attempt, QuestionBank& bank, AttemptClock& clock,
              Opening opening = Opening::NewAttempt, QWidget* parent = nullptr);

    // Back from the answer sheet to question `questionNumber`, with the correct
    // answer shown or not.
    void returnToQuestion(int questionNumber, bool showKey);
    void setKeyVisible(bool visible);
    // Tells the answer and mark on screen that the attempt does not hold yet, as
    // leaving the question does.
    void keepAnswerOnScreen();

Q_SIGNALS:
    void answerSheetRequested();
    // Each click on an answer or the mark, and typed text once the typing pauses or
    // leaves the box, so nothing given is only on screen when the desk goes down.
    void answerGiven(int questionNumber, const korv::desk::GivenAnswer& given);
    // The candidate is now on another question, shown already.
    void questionChanged(int questionNumber);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showQuestion(store::QuestionType type, bool fromAnswerSheet = false);
    void applyLayout(store::QuestionType type);
    void showChoiceControls(store::QuestionType type);
    GivenAnswer answerOnScreen(store::QuestionType type) const;
    void tellAnswer();
    void tellTypedAnswer();
    void restoreMark();
    void resetAnswerControls();

    // One question on (+1) or back (-1), or the boundary's message at either end.
    void step(int by);
    void over();
    void tick();

    int current() const;
    store::QuestionType currentType() const;
    void showBoundaryMessage(const QString& text);

    const Attempt& m_attempt;
    QuestionBank& m_bank;
    AttemptClock& m_clock;
    QTimer m_timer;
    QTimer m_typingPause;
    QString m_overtimeNotice;
    int m_shown = 1;                  // the question on screen, 1-based
    std::array<QString, 5> m_options; // of the question shown, in the places' order

    QLabel* m_subject;
    QLabel* m_hint;
    QLabel* m_key;
    QLabel* m_paperSummary;
    std::array<QRadioButton*, 4> m_single{};
    std::array<QCheckBox*, 5> m_multiple{};
    std::array<QRadioButton*, 2> m_trueFalse{};
    QButtonGroup* m_singleGroup;
    QButtonGroup* m_trueFalseGroup;
    QLineEdit* m_fillIn;
    QCheckBox* m_mark;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_over;
};

} // namespace korv::desk
