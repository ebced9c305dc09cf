#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace korv::desk {

// A model's answer to this role is true for a cell that holds one text a line.
inline constexpr int kLinesRole = Qt::UserRole + 1;

// The in-place editor "TxtEdit" laid over a cell. It can open with a text other
// than the cell's, for an edit begun in the edit field beside the grid. A cell whose
// model says kLinesRole holds one text a line: its editor shows them so, takes Enter as
// a new line, reaches over the rows below, and stores when it loses the focus.
class CellEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The next editor opens with this text instead of the cell's.
    void setOpeningText(const QString& text) { m_openingText = text; }
    // Stores and hides an open editor, as leaving it would.
    void finishEditing();
    QLineEdit* openEditor() const;
    QPlainTextEdit* openLinesEditor() const;
    QWidget* openEditorWidget() const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // A row is one line high: a cell of one text a line shows them joined, as the
    // answer sheet does.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

Q_SIGNALS:
    void editorTextChanged(const QString& text) const;
    // The model refused the edited text: it could not be stored.
    void editNotStored() const;

private:
    mutable QPointer<QWidget> m_editor;
    mutable std::optional<QString> m_openingText;
};

// The question grid "MFGList": grid column 0 (the serials) is the vertical header,
// grid row 0 the horizontal one. Dragging over the serials selects whole rows, and
// the rows under mouse-down and mouse-up make the block a deletion acts on.
class QuestionGrid : public QTableView
{
    Q_OBJECT

public:
    explicit QuestionGrid(QWidget* parent = nullptr);

    CellEditorDelegate& cellEditor() { return *m_delegate; }
    // Whether a key, Enter or a double-click opens the in-place editor.
    void setEditingAllowed(bool allowed);
    bool editingAllowed() const { return m_editingAllowed; }
    // Opens the in-place editor on the current cell with the caret after its text;
    // false when editing is not allowed or there is no cell.
    bool openEditorAtEnd();
    // Widths of grid columns 0 ...
    void setColumnWidths(const QList<int>& widths);
    // The width the column widths share: the grid's, less its frame and scroll bar.
    int widthForColumns() const;

    int blockStartRow() const { return m_blockStartRow; }
    int blockEndRow() const { return m_blockEndRow; }
    void setBlock(int startRow, int endRow);
    // Grid row `row` selected whole, current at its first text column and at the top.
    void selectWholeRow(int row);
    // Whether every row of the block is selected in all its columns.
    bool blockIsWholeRows() const;

Q_SIGNALS:
    // Mouse-down on grid row `row` (1 ...).
    void rowPressed(int row);
    // Mouse-up: the cell at the selection's end is current.
    void selectionFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(int modelRow);

    CellEditorDelegate* m_delegate;
    QWidget* m_corner = nullptr;
    bool m_editingAllowed = false;
    int m_blockStartRow = 0;
    int m_blockEndRow = 0;
};

} // namespace korv::desk
