#include "Frm_Answer.h"

#include "desk/answering/AnswerSheet.h"
#include "desk/answering/Attempt.h"
#include "desk/state/AttemptClock.h"
#include "desk/state/DeskState.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

constexpr int kRowsPerColumn = 25;
constexpr int kColumns = 3;
// The width of the design area; on a larger screen it stays centred.
constexpr int kDesignWidth = 12000;

// Where an item view starts an item's text: the focus frame's margin and one pixel,
// as the styles lay out an item.
int itemTextMargin(const QWidget* view)
{
    const QStyle* style = view ? view->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

// Draws a row column by column where sheetColumnPositions puts them, so the columns
// stay straight whatever width the font gives the check sign.
class SheetRowDelegate final : public QStyledItemDelegate
{
public:
    SheetRowDelegate(QList<SheetRow> rows, QObject* parent)
        : QStyledItemDelegate(parent), m_rows(std::move(rows))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear(); // the style draws the background, the selection and the focus
        const QWidget* view = option.widget;
        const QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        const SheetRow& row = m_rows.at(index.row());
        const auto x = sheetColumnPositions(row, QFontMetricsF(item.font));
        const QPalette::ColorGroup group =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        const qreal left = item.rect.left() + itemTextMargin(view);
        const qreal right = item.rect.right() + 1;
        for (std::size_t i = 0; i < kSheetColumnCount; ++i) {
            if (left + x[i] >= right)
                break;
            painter->drawText(
                QRectF(left + x[i], item.rect.top(), right - left - x[i], item.rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.columns[i]);
        }
        painter->restore();
    }

private:
    QList<SheetRow> m_rows;
};

// The column header keeps the words of sheetHeader but draws each over the column of
// rows it names, block by block over the list's columns of rows, following the list
// as it scrolls: the header's own font would set them apart from the rows.
class SheetHeader final : public QLabel
{
public:
    SheetHeader(const QString& text, bool examMode, const QListWidget* list, QWidget* parent)
        : QLabel(text, parent), m_wordsPerBlock(examMode ? 3 : 4), m_list(list)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF rowMetrics(m_list->font());
        const QStringList words = text().split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QListWidgetItem* first =
                m_list->item(static_cast<int>(i / m_wordsPerBlock) * kRowsPerColumn);
            if (!first)
                break;
            const QPoint rowStart = mapFromGlobal(
                m_list->viewport()->mapToGlobal(m_list->visualItemRect(first).topLeft()));
            const qreal x =
                rowStart.x() + itemTextMargin(m_list) +
                sheetColumnStart(kHeaderColumns[static_cast<std::size_t>(i % m_wordsPerBlock)],
                                 rowMetrics);
            if (x >= width())
                break;
            painter.drawText(QRectF(x, 0, width() - x, height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, words[i]);
        }
    }

private:
    qsizetype m_wordsPerBlock;
    const QListWidget* m_list;
};

} // namespace

Frm_Answer::Frm_Answer(const Attempt& attempt, AttemptClock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_list(new QListWidget), m_showKey(new QCheckBox)
{
    const PaperSettings& settings = attempt.state().paperSettings;
    const bool examMode = settings.isExamination();
    const int total = settings.questionCount();
    const AnswerSheetContent sheet = buildAnswerSheet(attempt.paper(), settings);

    setObjectName(u"Frm_Answer"_s);
    setWindowTitle(settings.Biaoti);
    QWidget* area = coverScreenAroundDesignArea(this);

    // Rows flow down columns of 25, three to the width; a longer paper scrolls on
    // to further columns, so every row stays reachable.
    m_list->setParent(area);
    m_list->setObjectName(u"LstDisp"_s);
    m_list->setFont(monospacedCjkFont(9));
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::ArrowCursor);
    m_list->setItemDelegate(new SheetRowDelegate(sheet.rows, m_list));
    for (const SheetRow& row : sheet.rows)
        m_list->addItem(row.text());
    m_list->installEventFilter(this);

    auto* title = new SheetHeader(sheetHeader(total, examMode), examMode, m_list, area);
    title->setObjectName(u"LblTitle"_s);
    QFont titleFont = monospacedCjkFont(11);
    titleFont.setBold(true);
    title->setFont(titleFont);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, title,
            qOverload<>(&QWidget::update));

    const QRect designed = twipsRect(360, 450, 11000, 4560);
    const int rowHeight =
        std::max(m_list->fontMetrics().height(), designed.height() / kRowsPerColumn);
    const int frame = 2 * m_list->frameWidth();
    // Each column of rows as wide as the widest row, so no key is cut short. The list
    // grows to show the columns in use side by side, as far as the screen allows.
    const QFontMetricsF rowMetrics(m_list->font());
    qreal widest = 0;
    for (const SheetRow& row : sheet.rows)
        widest = std::max(widest, sheetColumnPositions(row, rowMetrics).back());
    const int columnWidth =
        std::max((designed.width() - frame) / kColumns,
                 static_cast<int>(std::ceil(widest)) + 2 * itemTextMargin(m_list));
    const int columnsInUse = std::clamp(
        static_cast<int>((sheet.rows.size() + kRowsPerColumn - 1) / kRowsPerColumn), 1, kColumns);
    const int widthAvailable = std::max(designed.width(), width() - 2 * designed.x());
    const int listWidth =
        std::clamp(columnsInUse * columnWidth + frame, designed.width(), widthAvailable);
    m_list->setGridSize(QSize(columnWidth, rowHeight));

    title->setGeometry(designed.x(), twips(200), listWidth, QFontMetrics(titleFont).height() + 2);
    // Clear of the list's frame below it.
    const int listTop = std::max(designed.y(), title->geometry().bottom() + 1 + twips(60));
    // A little slack below the last row: the view wraps to a new column as soon
    // as a row would touch the edge.
    m_list->setGeometry(designed.x(), listTop, listWidth,
                        rowHeight * kRowsPerColumn + frame + 4 +
                            m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const int areaWidth = std::max(twips(kDesignWidth), listWidth + 2 * designed.x());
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
                          .translated((areaWidth - twips(1600)) / 2, 0));
    area->setFixedSize(areaWidth, back->geometry().bottom() + twips(200));

    connect(m_list, &QListWidget::itemDoubleClicked, this, &Frm_Answer::chooseRow);
    connect(back, &QPushButton::clicked, this,
            [this] { Q_EMIT backToControl(m_showKey->isChecked()); });

    applyFixedWindowStyle(this);
    m_timer.setParent(this);
    m_timer.setObjectName(u"Tmr3"_s);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Frm_Answer::tick);
    m_timer.start();
}

void Frm_Answer::chooseRow()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    Q_EMIT questionChosen(m_list->row(selected.first()) + 1, m_showKey->isChecked());
}

bool Frm_Answer::eventFilter(QObject* watched, QEvent* event)
{
    // Enter does what a double-click does, for a candidate who works by keyboard.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_Answer::tick()
{
    if (m_clock.stopped())
        return;
    setWindowTitle(m_clock.tick(ClockWindow::AnswerSheet, m_overtimeNotice));
}

void Frm_Answer::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv::desk
