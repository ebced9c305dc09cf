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

namespace korv {

class AttemptClock;
class QuestionBank;
struct DeskState;

// The question window: one question of the paper at a time, its answer and its
// review mark. Answers enter the paper only through captureAnswer, when the
// candidate moves on, so the controls mirror the current question in between.
class Frm_Basic : public QWidget
{
    Q_OBJECT

public:
    enum class Opening
    {
        NewAttempt, // question 1, nothing marked
        Resumed     // the current question and the marks that the state holds
    };

    Frm_Basic(DeskState& state, QuestionBank& bank, AttemptClock& clock,
              Opening opening = Opening::NewAttempt, QWidget* parent = nullptr);

    // Back from the answer sheet to question `questionNumber`, with the correct
    // answer shown or not.
    void returnToQuestion(int questionNumber, bool showKey);
    void setKeyVisible(bool visible);
    // The answer and mark on screen into the state, as leaving the question does.
    void keepAnswerOnScreen();

Q_SIGNALS:
    void answerSheetRequested();
    // Each click on an answer or the mark, and typed text once the typing pauses or
    // leaves the box, so nothing given is only on screen when the desk goes down.
    void answerGiven(int questionNumber, const korv::GivenAnswer& given);
    // The candidate is now on another question.
    void questionChanged(int questionNumber);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showQuestion(QuestionType type, bool fromAnswerSheet = false);
    void applyLayout(QuestionType type);
    void showChoiceControls(QuestionType type);
    GivenAnswer answerOnScreen(QuestionType type) const;
    void captureAnswer(QuestionType type);
    void tellAnswer();
    void tellTypedAnswer();
    void saveMark();
    void restoreMark();
    void resetAnswerControls();

    void next();
    void previous();
    void over();
    void tick();

    int current() const;
    QuestionType currentType() const;
    void showBoundaryMessage(const QString& text);

    DeskState& m_state;
    QuestionBank& m_bank;
    AttemptClock& m_clock;
    QTimer m_timer;
    QTimer m_typingPause;
    QString m_overtimeNotice;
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

} // namespace korv
