/*
 * Shows one question of the attempt's paper at a time and turns what the candidate does into
 * signals; it only reads the Attempt and never writes the paper. m_shown is the question on
 * screen: step moves it by one, returnToQuestion sets it from the answer sheet, and each change is
 * signalled with questionChanged. Each question is read from the bank and shown with its options,
 * answer and key in the slot's own option order. Answers go back through answerGiven in the bank's
 * order. Clicks are told at once, typing a second after the last key, and anything still untold
 * before the question is left.
 */
#include "Frm_Basic.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "desk/answering/Attempt.h"
#include "desk/answering/QuestionTexts.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/StoreError.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// The design area of the window; on a larger screen it stays centred.
constexpr int kDesignWidth = 12000;
constexpr int kDesignHeight = 8600;

// Sets the parent, name, geometry and an interface font in one call. The geometry goes straight to
// setGeometry, so callers convert it with twipsRect first.
template <typename W>
W* placed(W* widget, QWidget* area, const QString& name, QRect twipsGeometry, int pointSize,
          bool bold = false)
{
    widget->setParent(area);
    widget->setObjectName(name);
    widget->setGeometry(twipsGeometry);
    QFont font = interfaceFont(pointSize);
    font.setBold(bold);
    widget->setFont(font);
    return widget;
}

// Box-framed, top-left aligned and word-wrapped, as the question, hint, key and summary labels all
// are.
QLabel* framedLabel(QWidget* area, const QString& name, QRect geometry, int pointSize, bool bold)
{
    auto* label = placed(new QLabel, area, name, geometry, pointSize, bold);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// The fill-in box stands on the line of the hint's "请输入填空项：", below the line breaks
// that the hint text begins with. How far down that is depends on the font the platform
// gives the hint, so the box is centred on the line as the hint lays it out: from its
// contents, past the indent a framed label keeps at its aligned edges, by whole lines.
int fillInBoxTop(QLabel* hint, int boxHeight)
{
    const QString text = hintText(QuestionType::FillIn);
    qsizetype breaks = 0;
    // Counts only the line breaks at the very start of the hint; each one puts the fill-in line
    // one lineSpacing lower.
    while (breaks < text.size() && text[breaks] == u'\r')
        ++breaks;
    // Polishing first applies the style sheet, so the frame, margin and font read below are the
    // ones the label draws with.
    hint->ensurePolished();
    const QFontMetricsF metrics(hint->font());
    int indent = hint->indent();
    // A negative indent leaves the choice to the label. It is taken here as half the width of 'x'
    // less the margin when the label has a frame, else zero.
    if (indent < 0)
        indent = hint->frameWidth() > 0
                     ? hint->fontMetrics().horizontalAdvance(u'x') / 2 - hint->margin()
                     : 0;
    const qreal lineTop = hint->y() + hint->contentsRect().top() + hint->margin() +
                          std::max(indent, 0) + breaks * metrics.lineSpacing();
    // Centres the box on the line. A line top of 100, a font height of 20 and a box height of 33
    // give qRound(93.5) = 94.
    return qRound(lineTop + (metrics.height() - boxHeight) / 2);
}

void uncheckAll(QButtonGroup* group)
{
    // An exclusive group keeps one button checked; unselecting all needs it off.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

// m_shown starts at the attempt's current question. Both button groups are children of the window,
// which owns them.
Frm_Basic::Frm_Basic(const Attempt& attempt, QuestionBank& bank, AttemptClock& clock,
                     Opening opening, QWidget* parent)
    : QWidget(parent), m_attempt(attempt), m_bank(bank), m_clock(clock),
      m_shown(attempt.currentQuestion()), m_singleGroup(new QButtonGroup(this)),
      m_trueFalseGroup(new QButtonGroup(this))
{
    setObjectName(u"Frm_Basic"_s);
    setWindowTitle(m_attempt.state().paperSettings.Biaoti);
    buildControls();
    applyFixedWindowStyle(this);

    setCrText(m_paperSummary, paperSummaryText(m_attempt.state().paperSettings));
    setCrText(m_hint, hintText(QuestionType::SingleChoice));
    // Every optional control starts hidden; showQuestion and applyLayout then show what the
    // question's type needs.
    m_key->hide();
    m_fillIn->hide();
    for (QCheckBox* box : m_multiple)
        box->hide();
    for (QRadioButton* button : m_trueFalse)
        button->hide();
    // A new attempt is shown in the single-choice layout, with no applyLayout or restoreMark. A
    // resumed one gets the current question's own layout and its stored mark.
    if (opening == Opening::NewAttempt) {
        showQuestion(QuestionType::SingleChoice);
    } else {
        const QuestionType type = currentType();
        showQuestion(type);
        applyLayout(type);
        restoreMark();
    }

    m_timer.setParent(this);
    m_timer.setObjectName(u"Tmr2"_s);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Frm_Basic::tick);
    m_timer.start();
    connect(m_next, &QPushButton::clicked, this, [this] { step(+1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_over, &QPushButton::clicked, this, &Frm_Basic::over);

    // idClicked and clicked come only from the user, not from setChecked, so filling the controls
    // in showQuestion tells no answer.
    connect(m_singleGroup, &QButtonGroup::idClicked, this, &Frm_Basic::tellAnswer);
    connect(m_trueFalseGroup, &QButtonGroup::idClicked, this, &Frm_Basic::tellAnswer);
    for (QCheckBox* box : m_multiple)
        connect(box, &QCheckBox::clicked, this, &Frm_Basic::tellAnswer);
    connect(m_mark, &QCheckBox::clicked, this, &Frm_Basic::tellAnswer);
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(1000);
    // Each edit restarts the one-second single-shot timer, so typing is told a second after the
    // last key. setText emits no textEdited.
    connect(m_fillIn, &QLineEdit::textEdited, &m_typingPause, qOverload<>(&QTimer::start));
    connect(&m_typingPause, &QTimer::timeout, this, &Frm_Basic::tellAnswer);
    // Leaving the box tells pending typing at once instead of waiting for the timer.
    connect(m_fillIn, &QLineEdit::editingFinished, this, &Frm_Basic::tellTypedAnswer);
}

void Frm_Basic::buildControls()
{
    QWidget* area = coverScreenAroundDesignArea(this);
    area->setFixedSize(twipsSize(kDesignWidth, kDesignHeight));

    const QString grey = u"background-color: rgb(192, 192, 192);"_s;
    m_subject = framedLabel(area, u"LblSubject"_s, twipsRect(120, 360, 9615, 2400), 12, false);
    m_hint = framedLabel(area, u"LblHint"_s, twipsRect(120, 3000, 9615, 4700), 14, true);
    m_hint->setStyleSheet(u"QLabel { border: 1px solid black; "_s + grey + u" }"_s);
    m_key = framedLabel(area, u"LblKey"_s, twipsRect(9900, 6200, 2000, 1500), 12, false);
    m_paperSummary = framedLabel(area, u"LblHint2"_s, twipsRect(9960, 360, 1575, 2415), 9, false);

    // The four radio buttons and the five check boxes share the same rows; only the set for the
    // current type is made visible.
    for (int k = 0; k < 4; ++k) {
        m_single[k] = placed(new QRadioButton, area, u"OptA_%1"_s.arg(k),
                             twipsRect(600, 3900 + 600 * k, 8000, 500), 11);
        m_single[k]->setStyleSheet(grey);
        // Ids 0 to 3 are the on-screen option positions that checkedId reads back.
        m_singleGroup->addButton(m_single[k], k);
    }
    for (int k = 0; k < 5; ++k) {
        m_multiple[k] = placed(new QCheckBox, area, u"ChkA_%1"_s.arg(k),
                               twipsRect(600, 3900 + 600 * k, 8000, 500), 11);
        m_multiple[k]->setStyleSheet(grey);
    }
    for (int k = 0; k < 2; ++k) {
        m_trueFalse[k] = placed(new QRadioButton, area, u"OptJA_%1"_s.arg(k),
                                twipsRect(1560 + 2200 * k, 5040, 1455, 375), 11);
        m_trueFalse[k]->setStyleSheet(grey);
        m_trueFalseGroup->addButton(m_trueFalse[k], k);
    }
    m_fillIn = placed(new QLineEdit, area, u"TCtext"_s, twipsRect(2640, 3360, 3135, 495), 12, true);
    // Moved only after m_hint has its font and style sheet, because the line it aligns to depends
    // on both.
    m_fillIn->move(m_fillIn->x(), fillInBoxTop(m_hint, m_fillIn->height()));
    m_fillIn->setStyleSheet(u"QLineEdit { background: white; color: black; }"_s);

    m_mark = placed(new QCheckBox(u"标记(&M)"_s), area, u"ChkMark"_s,
                    twipsRect(120, 120, 1335, 255), 12);
    m_mark->setStyleSheet(u"QCheckBox { color: blue; "_s + grey + u" }"_s);
    // As wide as its caption, but not down over the question below it.
    m_mark->resize(m_mark->sizeHint().width(), twips(360 - 120));
    m_previous = placed(new QPushButton(u"上一题(&P)"_s), area, u"CmdPrevious"_s,
                        twipsRect(120, 7900, 1815, 495), 12);
    m_next = placed(new QPushButton(u"下一题(&N)"_s), area, u"CmdNext"_s,
                    twipsRect(7940, 7900, 1815, 495), 12);
    m_over = placed(new QPushButton(u"查看"_s), area, u"CmdOver"_s,
                    twipsRect(9960, 7900, 1815, 495), 12);

    // Reading order: the answer, then the mark, then the three buttons.
    setTabOrder(m_fillIn, m_mark);
    setTabOrder(m_mark, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_over);
}

int Frm_Basic::current() const
{
    return m_shown;
}

QuestionType Frm_Basic::currentType() const
{
    return questionTypeOf(current(), m_attempt.state().paperSettings);
}

void Frm_Basic::showQuestion(QuestionType type, bool fromAnswerSheet)
{
    const int slot = current() - 1;
    const CandidatePaper& paper = m_attempt.paper();
    Question question;
    try {
        question =
            m_bank.questionAt(bankPosition(paper.slotLocator[slot], m_attempt.state().bankCount));
    } catch (const StoreError& error) {
        // An unreadable bank still shows the slot: the question text becomes the error's cause,
        // and the rest of the Question keeps its defaults.
        question.Content = unreadableQuestionText(error.cause());
    }
    // The candidate sees the options, the answer and the key in the slot's order.
    const QString& order = paper.slotOptionOrder[slot];
    // code is the stored answer in on-screen order; m_options is kept for the captions and for
    // showChoiceControls.
    const std::uint8_t code = shownCode(order, paper.slotAnswer[slot]);
    m_options = shownOptions(order, question.select);
    switch (type) {
    case QuestionType::SingleChoice: {
        m_fillIn->hide();
        for (int k = 0; k < 4; ++k)
            m_single[k]->setText(optionCaption(k, m_options[k]));
        uncheckAll(m_singleGroup);
        // A code that names no single option leaves every button unchecked.
        if (const std::optional<int> option = singleChoiceOption(code))
            m_single[*option]->setChecked(true);
        showChoiceControls(type);
        break;
    }
    case QuestionType::MultipleChoice: {
        const std::array<bool, 5> ticked = tickedOptions(code);
        for (int k = 0; k < 5; ++k) {
            m_multiple[k]->setText(optionCaption(k, m_options[k]));
            m_multiple[k]->setChecked(ticked[k]);
        }
        showChoiceControls(type);
        break;
    }
    // True/false does not call showChoiceControls; callers follow with applyLayout when the layout
    // changes.
    case QuestionType::TrueFalse:
        for (int k = 0; k < 2; ++k)
            m_trueFalse[k]->setText(trueFalseCaption(k, fromAnswerSheet));
        uncheckAll(m_trueFalseGroup);
        if (const std::optional<int> option = trueFalseOption(code, fromAnswerSheet))
            m_trueFalse[*option]->setChecked(true);
        break;
    case QuestionType::FillIn:
        show();
        m_fillIn->show();
        m_fillIn->setEnabled(true);
        m_fillIn->setText(paper.slotText[slot]);
        m_fillIn->setFocus();
        break;
    }
    setCrText(m_subject, subjectText(current(), question.Content));
    setCrText(m_hint, hintText(type));
    // The key text is set every time but appears only while m_key is visible, which setKeyVisible
    // and returnToQuestion decide.
    setCrText(m_key, keyText(type, shownKey(order, question.SubjectKey), fromAnswerSheet));
}

void Frm_Basic::applyLayout(QuestionType type)
{
    // The fill-in box is shown for fill-in and hidden for the choice types. For true/false it is
    // left as it is, so callers hide it themselves.
    if (type == QuestionType::FillIn) {
        show();
        m_fillIn->show();
        m_fillIn->setEnabled(true);
        m_fillIn->setFocus();
    } else if (type != QuestionType::TrueFalse) {
        m_fillIn->hide();
    }
    showChoiceControls(type);
    for (QRadioButton* button : m_trueFalse)
        button->setVisible(type == QuestionType::TrueFalse);
    setCrText(m_hint, hintText(type));
}

void Frm_Basic::showChoiceControls(QuestionType type)
{
    // An option without text is no choice, so it is not there to tick. The options
    // after it keep their letters: keys and answers name options by their places.
    for (std::size_t k = 0; k < m_single.size(); ++k)
        m_single[k]->setVisible(type == QuestionType::SingleChoice && !m_options[k].isEmpty());
    for (std::size_t k = 0; k < m_multiple.size(); ++k)
        m_multiple[k]->setVisible(type == QuestionType::MultipleChoice && !m_options[k].isEmpty());
}

GivenAnswer Frm_Basic::answerOnScreen(QuestionType type) const
{
    const int slot = current() - 1;
    const CandidatePaper& paper = m_attempt.paper();
    // Starts from what the paper holds, so only the type's own part and the mark come from the
    // screen.
    GivenAnswer given{paper.slotAnswer[slot], paper.slotText[slot], markText(m_mark->isChecked())};
    const QString& order = paper.slotOptionOrder[slot];
    switch (type) {
    case QuestionType::SingleChoice:
    case QuestionType::TrueFalse: {
        // Nothing selected keeps the earlier answer.
        const int chosen =
            (type == QuestionType::SingleChoice ? m_singleGroup : m_trueFalseGroup)->checkedId();
        // optionCode names the on-screen position, and bankCode turns it back into the bank's
        // order, which is what the paper stores.
        if (chosen >= 0)
            given.code = bankCode(order, optionCode(chosen));
        break;
    }
    case QuestionType::MultipleChoice: {
        std::array<bool, 5> ticked{};
        for (int k = 0; k < 5; ++k)
            ticked[k] = m_multiple[k]->isChecked();
        // Always recomputed from the boxes, so unticking every box replaces the stored code.
        given.code = bankCode(order, tickedCode(ticked));
        break;
    }
    case QuestionType::FillIn:
        given.text = m_fillIn->text();
        break;
    }
    return given;
}

void Frm_Basic::tellAnswer()
{
    // Stopping the pause keeps a pending timer from telling the same answer again.
    m_typingPause.stop();
    Q_EMIT answerGiven(current(), answerOnScreen(currentType()));
}

void Frm_Basic::tellTypedAnswer()
{
    // Typing not yet told: leaving the box, or moving on, tells it at once.
    if (m_typingPause.isActive())
        tellAnswer();
}

void Frm_Basic::restoreMark()
{
    // Read from the paper, so the box shows the mark last stored for the question on screen.
    m_mark->setChecked(isMarked(m_attempt.paper().slotMark[current() - 1]));
}

void Frm_Basic::showBoundaryMessage(const QString& text)
{
    MessageBox::show(this, text, m_attempt.state().paperSettings.Biaoti, QMessageBox::NoIcon);
}

void Frm_Basic::step(int by)
{
    const PaperSettings& s = m_attempt.state().paperSettings;
    QPushButton* onward = by > 0 ? m_next : m_previous;
    QPushButton* back = by > 0 ? m_previous : m_next;
    // Reaching an end disables the onward button, so any step re-enables the button pointing back.
    back->setEnabled(true);
    const int arrivingAt = current() + by;
    // Example: Previous on question 1 gives 0. The first-question message appears, Previous is
    // disabled, and m_shown stays 1.
    if (arrivingAt < 1 || arrivingAt > s.questionCount()) {
        showBoundaryMessage(by > 0 ? lastQuestionText(s.isExamination()) : u"已经是第一题！"_s);
        onward->setEnabled(false);
        back->setFocus();
        return;
    }
    // Told before m_shown changes, so the answer lands in the slot being left.
    keepAnswerOnScreen();
    const QuestionType leaving = currentType();
    m_shown = arrivingAt;
    const QuestionType arriving = currentType();
    // Hidden here because applyLayout leaves the box alone when true/false comes next.
    if (leaving == QuestionType::FillIn && arriving != QuestionType::FillIn)
        m_fillIn->hide();
    showQuestion(arriving);
    // The same type keeps the layout already in place.
    if (arriving != leaving)
        applyLayout(arriving);
    restoreMark();
    onward->setFocus();
    Q_EMIT questionChanged(current());
}

void Frm_Basic::over()
{
    // Re-enables both buttons, since reaching an end may have disabled one of them.
    m_next->setEnabled(true);
    m_previous->setEnabled(true);
    // Any answer still only on screen is told before the sheet is requested.
    keepAnswerOnScreen();
    Q_EMIT answerSheetRequested();
}

void Frm_Basic::keepAnswerOnScreen()
{
    tellTypedAnswer();
    // Every click is told as it happens, so this is only what came on screen otherwise.
    const GivenAnswer onScreen = answerOnScreen(currentType());
    const CandidatePaper& paper = m_attempt.paper();
    const int slot = current() - 1;
    // Code, text and mark are compared together; an unchanged question tells nothing.
    if (onScreen != GivenAnswer{paper.slotAnswer[slot], paper.slotText[slot], paper.slotMark[slot]})
        tellAnswer();
}

void Frm_Basic::resetAnswerControls()
{
    uncheckAll(m_singleGroup);
    for (QCheckBox* box : m_multiple) {
        box->setChecked(false);
        box->hide();
    }
    // A fill-in box left from the last question would otherwise stand over a
    // true/false question, whose layout leaves the box alone.
    m_fillIn->hide();
}

void Frm_Basic::returnToQuestion(int questionNumber, bool showKey)
{
    m_key->setVisible(showKey);
    show();
    // Clears the choice controls first, so nothing ticked for the question last shown stays
    // ticked.
    resetAnswerControls();
    m_shown = questionNumber;
    restoreMark();
    const QuestionType type = currentType();
    // Passing true changes the true/false captions, how the option is read from the code, and the
    // key text.
    showQuestion(type, true);
    // Always applied, because the question chosen on the sheet may be of any type.
    applyLayout(type);
    m_over->setText(u"查看"_s);
    Q_EMIT questionChanged(current());
}

void Frm_Basic::setKeyVisible(bool visible)
{
    m_key->setVisible(visible);
}

void Frm_Basic::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

void Frm_Basic::tick()
{
    // Skipped entirely while the clock is stopped; otherwise the title takes the clock's text for
    // this window.
    if (m_clock.stopped())
        return;
    // The fixed window style is applied again on every tick, not only at construction.
    applyFixedWindowStyle(this);
    setWindowTitle(m_clock.tick(ClockWindow::Question, m_overtimeNotice));
}

} // namespace korv::desk
