#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

class QAbstractItemModel;
class QModelIndex;

namespace korv::desk {

// What the search page asks for. The defaults are the plain search: an exact,
// case-sensitive substring test over the whole grid from its first cell.
struct GridSearchOptions
{
    enum class Direction
    {
        All,  // from the first cell every time
        Down, // from the cell after the current one to the end
        Up    // from the cell before the current one back to the first
    };

    QString text;
    bool wholeWord = false;
    bool matchCase = true;
    Direction direction = Direction::All;

    bool operator==(const GridSearchOptions&) const = default;
};

// A cell of the editor's grid, 1-based as the grid counts: row 0 is the header and
// column 0 the serials, so neither is a searchable cell. Row r and column c are model
// row r - 1 and model column c - 1.
struct GridCell
{
    int row = 0;
    int column = 0;

    bool operator==(const GridCell&) const = default;
};

GridCell cellOf(const QModelIndex& index); // an invalid index gives {0, 0}
QModelIndex indexOf(const QAbstractItemModel& model, GridCell cell);

// Where the first match at or after `from` starts in `text`, or -1. An empty search
// text matches at `from` whatever the options.
qsizetype firstMatch(const QString& text, const GridSearchOptions& options, qsizetype from = 0);

// The first cell in the options' direction whose text matches. `current` matters only
// for Down and Up; a current cell in column 0 (a whole row chosen by its header) lies
// just before that row's first cell.
std::optional<GridCell> findInGrid(const QAbstractItemModel& model,
                                   const GridSearchOptions& options, GridCell current);

// The place just outside the grid from which a search in `direction` reaches every
// cell: before the first cell going down, after the last going up.
GridCell gridEdgeBefore(const QAbstractItemModel& model, GridSearchOptions::Direction direction);

struct ReplaceOutcome
{
    bool replaced = false;             // the current cell held a match and was stored
    std::optional<GridCell> next;      // the match to make current; none: nothing further
    std::optional<GridCell> notStored; // the cell whose new text was refused; stop there
};

// One press of "replace": the first match in the current cell is replaced and stored,
// then the next match is sought after that cell (before it, going up). A current cell
// without a match makes it a plain find.
ReplaceOutcome replaceAndFindNext(QAbstractItemModel& model, const GridSearchOptions& options,
                                  GridCell current, const QString& replacement);

struct ReplaceAllOutcome
{
    int replaced = 0;                  // matches replaced and stored
    std::optional<GridCell> notStored; // the cell whose new text was refused; stop there
};

// Every match of every cell, whatever the direction; each changed cell is stored as
// it is reached, since nothing the grid stores can be taken back.
ReplaceAllOutcome replaceAll(QAbstractItemModel& model, const GridSearchOptions& options,
                             const QString& replacement);

QString replacedCountText(int count);
QString notStoredText(GridCell cell, int replacedBefore);

} // namespace korv::desk

Q_DECLARE_METATYPE(korv::desk::GridSearchOptions)
Q_DECLARE_METATYPE(korv::desk::GridCell)
