/*
 * The control window of an attempt: it shows the title, a hint and two buttons, and passes clicks
 * on to the desk as signals. It shares the desk's AttemptClock by reference. Entering for the
 * first time starts that clock. From then on a one-second timer writes the clock's caption into
 * the window title. The task menu is built and connected but kept hidden.
 */
#include "Frm_Exam.h"

#include "core/PaperSettings.h"
#include "desk/state/AttemptClock.h"
#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/WindowStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

// The clock is held by reference, so it must outlive this window.
Frm_Exam::Frm_Exam(const PaperSettings& settings, const QString& institution, AttemptClock& clock,
                   QWidget* parent)
    : QWidget(parent), m_clock(clock), m_examMode(settings.isExamination()), m_hint(new QLabel),
      m_enter(new QPushButton)
{
    setObjectName(u"Frm_Exam"_s);
    setWindowTitle(settings.Biaoti);

    // Only the practice title carries the (练习模式) suffix; the window caption is the bare title
    // either way.
    auto* title = new QLabel(m_examMode ? settings.Biaoti : settings.Biaoti + u"(练习模式)"_s);
    title->setObjectName(u"Label2"_s);
    title->setFont(titleFont(18));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    m_hint->setObjectName(u"Label3"_s);
    m_hint->setText(m_examMode ? u"（进入考试并计时）"_s : u"（进入练习并计时）"_s);
    m_hint->setAlignment(Qt::AlignCenter);
    m_enter->setObjectName(u"CmdBasic"_s);
    m_enter->setText(m_examMode ? u"进入考试"_s : u"进入练习"_s);
    auto* end = new QPushButton(m_examMode ? u"结束考试"_s : u"结束练习"_s);
    end->setObjectName(u"CmdEsc"_s);
    for (QPushButton* button : {m_enter, end})
        button->setMinimumSize(120, 36);
    auto* institutionLabel = new QLabel(institution);
    institutionLabel->setObjectName(u"Label1"_s);
    institutionLabel->setAlignment(Qt::AlignRight);

    // The practical tasks are kept for the teacher but not offered to candidates:
    // the menu stays hidden, so the window shows no menu bar.
    auto* menuBar = new QMenuBar(this);
    QMenu* tasks = menuBar->addMenu(u"WORD/EXCEL试题"_s);
    tasks->setObjectName(u"MnuExam"_s);
    tasks->menuAction()->setVisible(false);
    QAction* word = tasks->addAction(u"Word试题"_s);
    word->setObjectName(u"MnuWord"_s);
    QAction* excel = tasks->addAction(u"Excel试题"_s);
    excel->setObjectName(u"MnuExcel"_s);
    menuBar->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_enter);
    buttons->addSpacing(40);
    buttons->addWidget(end);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 12);
    layout->addWidget(title);
    layout->addWidget(m_hint);
    layout->addSpacing(24);
    layout->addLayout(buttons);
    layout->addSpacing(16);
    layout->addWidget(institutionLabel);
    setMinimumWidth(560);

    // The timer is a member and also made a child of the window. It fires every 1000 ms but only
    // starts in showAttemptRunning.
    m_timer.setParent(this);
    m_timer.setObjectName(u"Tmr1"_s);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Frm_Exam::tick);
    connect(m_enter, &QPushButton::clicked, this, &Frm_Exam::enter);
    connect(end, &QPushButton::clicked, this, &Frm_Exam::endAttempt);
    // The hidden actions stay connected, so showing the menu would make them emit
    // practicalTaskRequested with their kind.
    connect(word, &QAction::triggered, this,
            [this] { Q_EMIT practicalTaskRequested(PracticalTaskKind::Word); });
    connect(excel, &QAction::triggered, this,
            [this] { Q_EMIT practicalTaskRequested(PracticalTaskKind::Excel); });

    applyFixedWindowStyle(this);
    // Placed by the desk, not by the window manager: a window placed by the manager
    // came back at the screen's corner after being hidden for the questions.
    placeAtScreenQuarter(this);
    // A resumed attempt arrives with its clock already running.
    if (m_clock.started())
        showAttemptRunning();
}

// Only the first press starts the clock. Later presses, on the way back from the questions, only
// emit enterQuestions again, so the timing is not restarted.
void Frm_Exam::enter()
{
    if (!m_clock.started()) {
        m_clock.start();
        showAttemptRunning();
    }
    Q_EMIT enterQuestions();
}

// Reached from enter and, for a resumed attempt, from the constructor. It relabels the enter
// button as 继续 and clears the hint.
void Frm_Exam::showAttemptRunning()
{
    m_timer.start();
    m_enter->setText(m_examMode ? u"继续考试"_s : u"继续练习"_s);
    m_hint->clear();
}

// Once the clock has stopped the caption is left at its last value; the timer keeps firing but
// does nothing more.
void Frm_Exam::tick()
{
    if (m_clock.stopped())
        return;
    applyFixedWindowStyle(this);
    // m_overtimeNotice is a member, so the same string goes to every tick of this window.
    setWindowTitle(m_clock.tick(ClockWindow::Control, m_overtimeNotice));
}

// A close from the window frame is handed to ignoreWindowSystemClose instead of the default
// handling.
void Frm_Exam::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv::desk
