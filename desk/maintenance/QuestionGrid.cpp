/*
 * A table view for the question list, with a delegate that opens a one-line or a multi-line editor
 * depending on the cell's kLinesRole. The delegate keeps a guarded pointer to the editor it last
 * made; through it the grid finds the open editor and can commit and close it. The grid opens
 * editors itself on Enter or a typed character: it puts the cursor at the end of the text and
 * passes the typed key on, so the key adds to the text. An event filter on the cell area and on
 * the serials follows mouse presses and releases. It records the block of rows dragged over,
 * counted from 1, and emits rowPressed and selectionFinished. The corner over the serials is
 * painted with its title.
 */
#include "desk/maintenance/QuestionGrid.h"

#include "core/AnswerRules.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>
#include <utility>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

QString editorText(QWidget* editor)
{
    if (auto* lines = qobject_cast<QPlainTextEdit*>(editor))
        return lines->toPlainText();
    // Any editor that is not a QPlainTextEdit is taken to be a QLineEdit, the only other kind
    // createEditor makes.
    return static_cast<QLineEdit*>(editor)->text();
}

} // namespace

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const
{
    if (index.data(kLinesRole).toBool()) {
        auto* editor = new QPlainTextEdit(parent);
        editor->setObjectName(u"TxtEdit"_s);
        // Tab leaves the multi-line editor instead of inserting a tab character.
        editor->setTabChangesFocus(true);
        connect(editor, &QPlainTextEdit::textChanged, this,
                [this, editor] { Q_EMIT editorTextChanged(editor->toPlainText()); });
        // This remembers the newest editor, whichever kind it is, for finishEditing and the
        // openEditor lookups.
        m_editor = editor;
        return editor;
    }
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(u"TxtEdit"_s);
    editor->setFrame(false);
    connect(editor, &QLineEdit::textEdited, this, &CellEditorDelegate::editorTextChanged);
    m_editor = editor;
    return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // An opening text set for the next edit is used once and cleared by std::exchange; otherwise
    // the editor starts with the cell's edit text.
    const QString text = m_openingText ? *std::exchange(m_openingText, std::nullopt)
                                       : index.data(Qt::EditRole).toString();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        const QSignalBlocker quiet(lines); // the text is the cell's, not an edit
        lines->setPlainText(text);
    } else {
        static_cast<QLineEdit*>(editor)->setText(text);
    }
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    // A value the model refuses is reported through editNotStored.
    if (!model->setData(index, editorText(editor), Qt::EditRole))
        Q_EMIT editNotStored();
}

void CellEditorDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // From the model: the option's text has its line breaks turned into line separators.
    if (index.data(kLinesRole).toBool())
        option->text = shownFillInKey(index.data(Qt::DisplayRole).toString());
}

void CellEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        // Room for a few lines whatever the row's height; it scrolls for more.
        const int height = lines->fontMetrics().lineSpacing() * 4 + 2 * lines->frameWidth() + 8;
        editor->resize(editor->width(), std::max(editor->height(), height));
        // Raised so the taller editor draws over the rows below it.
        editor->raise();
    }
}

void CellEditorDelegate::finishEditing()
{
    // A closed editor is hidden at once and deleted later: nothing is left to store.
    if (!m_editor || m_editor->isHidden())
        return;
    QWidget* editor = m_editor;
    Q_EMIT commitData(editor);
    // NoHint closes the editor without moving on to another cell.
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget* CellEditorDelegate::openEditorWidget() const
{
    // A closed editor is hidden at once and deleted later.
    return m_editor && m_editor->isVisible() ? m_editor.data() : nullptr;
}

QLineEdit* CellEditorDelegate::openEditor() const
{
    return qobject_cast<QLineEdit*>(openEditorWidget());
}

QPlainTextEdit* CellEditorDelegate::openLinesEditor() const
{
    return qobject_cast<QPlainTextEdit*>(openEditorWidget());
}

QuestionGrid::QuestionGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(u"MFGList"_s);
    m_delegate = new CellEditorDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Tab is not used for moving between cells, so it moves the focus out of the grid.
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    viewport()->installEventFilter(this);
    // Presses and releases are watched on the cells and on the serials; the view's own handling
    // still runs after them.
    verticalHeader()->viewport()->installEventFilter(this);
    // The corner stands over the serials and carries their title.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner)
        m_corner->installEventFilter(this);
    // Rows have a fixed height of one line of the grid's font plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

void QuestionGrid::setEditingAllowed(bool allowed)
{
    m_editingAllowed = allowed;
    // Typed keys open the editor in keyPressEvent, so that they land after its text.
    setEditTriggers(allowed ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
}

void QuestionGrid::setColumnWidths(const QList<int>& widths)
{
    if (widths.isEmpty())
        return;
    // The first width goes to the serials, and width n to model column n - 1. For example, {600,
    // 80, 120} sets the serials to 600, column 0 to 80 and column 1 to 120.
    verticalHeader()->setFixedWidth(widths.first());
    for (int column = 1; column < widths.size(); ++column)
        setColumnWidth(column - 1, widths[column]);
}

int QuestionGrid::widthForColumns() const
{
    // The room left for columns inside the frame, always minus a vertical scroll bar's width,
    // whether or not one is showing.
    return width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
}

void QuestionGrid::setBlock(int startRow, int endRow)
{
    m_blockStartRow = startRow;
    m_blockEndRow = endRow;
}

void QuestionGrid::selectWholeRow(int row)
{
    // `row` counts from 1; a row outside the model selects nothing and leaves the block as it was.
    const QModelIndex first = model()->index(row - 1, 0);
    if (!first.isValid())
        return;
    // NoUpdate moves the current index without changing the selection; selectRow then selects the
    // whole row.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectRow(row - 1);
    scrollTo(first, QAbstractItemView::PositionAtTop);
    setBlock(row, row);
}

bool QuestionGrid::blockIsWholeRows() const
{
    // Until both ends of the block are set (0 means unset), it is not whole rows.
    if (m_blockStartRow < 1 || m_blockEndRow < 1)
        return false;
    const auto [low, high] = std::minmax(m_blockStartRow, m_blockEndRow);
    for (int row = low; row <= high; ++row) {
        // Every row from the lower end to the higher end has to be fully selected; a single partly
        // selected row gives false.
        if (!selectionModel()->isRowSelected(row - 1, {}))
            return false;
    }
    return true;
}

void QuestionGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A printable character typed without Ctrl or Alt counts, so Shift may be held, while
    // shortcuts still reach the view.
    const bool character = !event->text().isEmpty() && event->text().front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // When the grid is already editing, or no editor could be opened, the key goes to QTableView
    // as usual.
    if ((enter || character) && m_editingAllowed && state() != QAbstractItemView::EditingState &&
        openEditorAtEnd()) {
        if (character)
            QCoreApplication::sendEvent(m_delegate->openEditorWidget(), event);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool QuestionGrid::openEditorAtEnd()
{
    if (!m_editingAllowed || !currentIndex().isValid())
        return false;
    // QAbstractItemView::edit with just an index ignores the edit triggers, so this opens an
    // editor even though typing is not one of them.
    edit(currentIndex());
    if (QPlainTextEdit* lines = m_delegate->openLinesEditor()) {
        lines->moveCursor(QTextCursor::End);
        // The multi-line editor has no selection to clear; moving the cursor to the end is enough.
        return true;
    }
    QLineEdit* editor = m_delegate->openEditor();
    if (!editor)
        return false;
    // The view selects the whole text; a key typed next lands after it instead.
    editor->deselect();
    editor->end(false);
    return true;
}

void QuestionGrid::press(int modelRow)
{
    if (modelRow < 0)
        return;
    // rowAt returns -1 below the last row, and such presses are ignored. The stored start row
    // counts from 1.
    m_blockStartRow = modelRow + 1;
    Q_EMIT rowPressed(modelRow + 1);
}

bool QuestionGrid::eventFilter(QObject* watched, QEvent* event)
{
    const bool onCells = watched == viewport();
    const bool onSerials = watched == verticalHeader()->viewport();
    if (event->type() == QEvent::MouseButtonPress && (onCells || onSerials)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // On the cells, the row comes from the y position; on the serials, from the header section
        // under the mouse.
        press(onCells ? rowAt(mouse->position().toPoint().y())
                      : verticalHeader()->logicalIndexAt(mouse->position().toPoint()));
    } else if (event->type() == QEvent::MouseButtonRelease && (onCells || onSerials)) {
        // Press and drag have already made the cell under the mouse current.
        if (currentIndex().isValid())
            m_blockEndRow = currentIndex().row() + 1;
        Q_EMIT selectionFinished();
    } else if (event->type() == QEvent::Paint && watched == m_corner) {
        auto* corner = static_cast<QWidget*>(watched);
        QStyleOptionHeader header;
        header.initFrom(corner);
        header.rect = corner->rect();
        header.text = u"序号"_s;
        header.textAlignment = Qt::AlignCenter;
        header.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &header, &painter, corner);
        // Returning true keeps the view from painting the corner again over the title.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace korv::desk
