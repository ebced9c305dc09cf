#include "Frm_Answer.h"

#include "desk/answering/AnswerSheet.h"
#include "desk/flow/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

constexpr int kRowsPerColumn = 25;
constexpr int kColumns = 3;
// The width of the design area; on a larger screen it stays centred.
constexpr int kDesignWidth = 12000;

} // namespace

Frm_Answer::Frm_Answer(DeskState& state, AttemptClock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_list(new QListWidget), m_showKey(new QCheckBox)
{
    const PaperSettings& settings = state.paperSettings;
    const bool examMode = settings.LxKs;
    const int total = settings.SCNo + settings.SMNo + settings.SJNo + settings.STNo;
    const AnswerSheetContent sheet = buildAnswerSheet(state.candidatePaper, settings);

    setObjectName(u"Frm_Answer"_s);
    setWindowTitle(settings.Biaoti);
    QWidget* area = coverScreenAroundDesignArea(this);

    auto* title = new QLabel(sheetHeader(total, examMode), area);
    title->setObjectName(u"LblTitle"_s);
    QFont titleFont = monospacedCjkFont(11);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(twipsRect(360, 200, 11000, 255).adjusted(0, 0, 0, 6));

    // Rows flow down columns of 25, three to the width; a longer paper scrolls on
    // to further columns, so every row stays reachable.
    m_list->setParent(area);
    m_list->setObjectName(u"LstDisp"_s);
    m_list->setFont(monospacedCjkFont(9));
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::ArrowCursor);
    const QRect designed = twipsRect(360, 450, 11000, 4560);
    const int rowHeight =
        std::max(m_list->fontMetrics().height(), designed.height() / kRowsPerColumn);
    const int frame = 2 * m_list->frameWidth();
    m_list->setGridSize(QSize((designed.width() - frame) / kColumns, rowHeight));
    // A little slack below the last row: the view wraps to a new column as soon
    // as a row would touch the edge.
    m_list->setGeometry(designed.x(), designed.y(), designed.width(),
                        rowHeight * kRowsPerColumn + frame + 4 +
                            m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_list->addItems(sheet.rows);
    const int below = m_list->geometry().bottom() + twips(180);

    auto* result = new QLabel(area);
    result->setObjectName(u"LblResult"_s);
    result->setFont(interfaceFont(12));
    setCrText(result, sheet.summary);
    result->move(twips(1360), below);
    result->adjustSize();

    auto* hintHeading = new QLabel(u"操作提示："_s, area);
    hintHeading->setObjectName(u"Label1"_s);
    hintHeading->setFont(interfaceFont(10));
    hintHeading->move(twips(7800), below);
    hintHeading->adjustSize();
    auto* hints = new QPlainTextEdit(area);
    hints->setObjectName(u"Text1"_s);
    hints->setFont(interfaceFont(10));
    hints->setReadOnly(true);
    hints->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hints->setPlainText(crToLineBreaks(
        u"双击上面框中的题号，即进入该题的考试界面；\r\r单击‘退出’按钮，即退出考试界面。"_s));
    hints->setGeometry(twips(7800), hintHeading->geometry().bottom() + 4, twips(3560),
                       6 * hints->fontMetrics().height());

    m_showKey->setParent(area);
    m_showKey->setObjectName(u"ChkAnswer"_s);
    QFont keyFont = interfaceFont(13);
    keyFont.setBold(true);
    m_showKey->setFont(keyFont);
    m_showKey->setText(u"在答题界面中显示答案"_s);
    m_showKey->move(twips(2000), std::max(result->geometry().bottom(), below) + twips(150));
    m_showKey->adjustSize();
    m_showKey->setVisible(!examMode);

    auto* back = new QPushButton(u"退出"_s, area);
    back->setObjectName(u"CmdEsc"_s);
    back->setFont(interfaceFont(12));
    const int buttonTop =
        std::max(m_showKey->geometry().bottom(), hints->geometry().bottom()) + twips(240);
    back->setGeometry(QRect(QPoint(0, buttonTop), twipsSize(1600, 495))
                          .translated((twips(kDesignWidth) - twips(1600)) / 2, 0));
    area->setFixedSize(twips(kDesignWidth), back->geometry().bottom() + twips(200));

    connect(m_list, &QListWidget::itemDoubleClicked, this, &Frm_Answer::chooseRow);
    connect(back, &QPushButton::clicked, this,
            [this] { Q_EMIT backToControl(m_showKey->isChecked()); });

    applyFixedWindowStyle(this);
    m_timer.setObjectName(u"Tmr3"_s);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Frm_Answer::tick);
    m_timer.start();
}

void Frm_Answer::chooseRow()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    Q_EMIT questionChosen(row + 1, m_showKey->isChecked());
}

void Frm_Answer::tick()
{
    setWindowTitle(m_clock.tick(ClockWindow::AnswerSheet, m_overtimeNotice));
}

void Frm_Answer::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv
