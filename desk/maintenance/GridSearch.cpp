/*
 * Search and replace over the cells of a Qt item model, in the 1-based GridCell terms the editor
 * uses. firstMatch finds a match within one string, optionally case-insensitive and whole-word,
 * reading boundaries by code point so a surrogate pair counts as one character. findInGrid
 * flattens the grid into reading-order positions and walks forward or back from the current cell,
 * testing each cell's display text. replaceAndFindNext and replaceAll build on these and write
 * through setData, stopping at the first cell the model refuses.
 */
#include "GridSearch.h"

#include <QAbstractItemModel>

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Joins a trailing low surrogate with its high half. The start of the text gives 0, which counts
// as no word character, so the start is a boundary.
char32_t codePointBefore(const QString& text, qsizetype at)
{
    if (at <= 0)
        return 0;
    const QChar last = text.at(at - 1);
    if (last.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), last);
    return last.unicode();
}

// The end of the text gives 0, so the end is likewise a boundary.
char32_t codePointAt(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    const QChar first = text.at(at);
    if (first.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(at + 1));
    return first.unicode();
}

// Chinese and Japanese run without spaces, so each of their characters is a word of
// its own and never joins the word beside it.
bool isWordCharacter(char32_t c)
{
    if (c == 0)
        return false;
    // The underscore joins words although it is neither a letter nor a number.
    if (c == U'_')
        return true;
    if (!QChar::isLetterOrNumber(c))
        return false;
    const QChar::Script script = QChar::script(c);
    return script != QChar::Script_Han && script != QChar::Script_Hiragana &&
           script != QChar::Script_Katakana;
}

bool standsAlone(const QString& text, qsizetype start, qsizetype end)
{
    return !isWordCharacter(codePointBefore(text, start)) &&
           !isWordCharacter(codePointAt(text, end));
}

// Searches the display text, which is what the grid shows; replacements are written back with the
// edit role.
QString textAt(const QAbstractItemModel& model, const QModelIndex& index)
{
    return model.data(index, Qt::DisplayRole).toString();
}

// Cells in reading order: position p is row p / columns + 1, column p % columns + 1.
// The position just after `current`; column 0 lies before the row's first cell.
qint64 positionAfter(GridCell current, int columns)
{
    // With no current row the walk starts at position 0. Cell (2, 3) in 4 columns gives 4 + 3 = 7,
    // which is cell (2, 4). A column past the last clamps to the next row's first cell.
    if (current.row < 1)
        return 0;
    return qint64(current.row - 1) * columns + qBound(0, current.column, columns);
}

// Row 0 gives -1, so nothing is searched; a row past the end gives the last cell. Cell (2, 3) in 4
// columns gives 4 + 1 = 5, which is cell (2, 2). Column 0 or 1 gives the previous row's last cell.
qint64 positionBefore(GridCell current, int rows, int columns)
{
    if (current.row < 1)
        return -1;
    if (current.row > rows)
        return qint64(rows) * columns - 1;
    const int offset = current.column < 1 ? -1 : qMin(current.column, columns + 1) - 2;
    return qint64(current.row - 1) * columns + offset;
}

} // namespace

GridCell cellOf(const QModelIndex& index)
{
    if (!index.isValid())
        return {};
    return {index.row() + 1, index.column() + 1};
}

QModelIndex indexOf(const QAbstractItemModel& model, GridCell cell)
{
    if (cell.row < 1 || cell.column < 1 || !model.hasIndex(cell.row - 1, cell.column - 1))
        return {};
    return model.index(cell.row - 1, cell.column - 1);
}

qsizetype firstMatch(const QString& text, const GridSearchOptions& options, qsizetype from)
{
    // Past either end gives no match. from equal to the size is allowed, so an empty search text
    // matches at the very end.
    if (from < 0 || from > text.size())
        return -1;
    if (options.text.isEmpty())
        return from;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each occurrence is tried in turn. Whole-word "cat" in "cats cat" rejects position 0, where s
    // follows, and returns 5.
    for (qsizetype at = text.indexOf(options.text, from, cs); at >= 0;
         at = text.indexOf(options.text, at + 1, cs)) {
        if (!options.wholeWord || standsAlone(text, at, at + options.text.size()))
            return at;
    }
    return -1;
}

std::optional<GridCell> findInGrid(const QAbstractItemModel& model,
                                   const GridSearchOptions& options, GridCell current)
{
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    if (rows <= 0 || columns <= 0)
        return std::nullopt;
    // Computed in 64 bits so rows times columns cannot overflow int.
    const qint64 last = qint64(rows) * columns - 1;

    qint64 position = 0;
    int step = 1;
    switch (options.direction) {
    case GridSearchOptions::Direction::All:
        break;
    case GridSearchOptions::Direction::Down:
        position = positionAfter(current, columns);
        break;
    case GridSearchOptions::Direction::Up:
        position = positionBefore(current, rows, columns);
        step = -1;
        break;
    }
    // The walk stops at either end and never wraps: Down from the last cell finds nothing.
    for (; position >= 0 && position <= last; position += step) {
        const int row = int(position / columns);
        const int column = int(position % columns);
        if (firstMatch(textAt(model, model.index(row, column)), options) >= 0)
            return GridCell{row + 1, column + 1};
    }
    return std::nullopt;
}

GridCell gridEdgeBefore(const QAbstractItemModel& model, GridSearchOptions::Direction direction)
{
    // Up starts past the last row, which positionBefore turns into the last cell. Down starts at
    // {0, 0}, which positionAfter turns into position 0.
    if (direction == GridSearchOptions::Direction::Up)
        return {model.rowCount() + 1, 1};
    return {};
}

ReplaceOutcome replaceAndFindNext(QAbstractItemModel& model, const GridSearchOptions& options,
                                  GridCell current, const QString& replacement)
{
    ReplaceOutcome outcome;
    // Replacing an empty text would insert the replacement into every cell it meets.
    if (options.text.isEmpty())
        return outcome;

    // An invalid current cell, such as {0, 0}, skips the replace and makes this a plain find.
    if (const QModelIndex index = indexOf(model, current); index.isValid()) {
        QString text = textAt(model, index);
        if (const qsizetype at = firstMatch(text, options); at >= 0) {
            text.replace(at, options.text.size(), replacement);
            // A refused store stops here with replaced still false and no next cell.
            if (!model.setData(index, text, Qt::EditRole)) {
                outcome.notStored = current;
                return outcome;
            }
            outcome.replaced = true;
            // Searching from the first cell again would keep returning to matches
            // already passed by.
            GridSearchOptions onward = options;
            if (onward.direction == GridSearchOptions::Direction::All)
                onward.direction = GridSearchOptions::Direction::Down;
            outcome.next = findInGrid(model, onward, current);
            return outcome;
        }
    }
    // With All, this plain find starts again from the first cell.
    outcome.next = findInGrid(model, options, current);
    return outcome;
}

ReplaceAllOutcome replaceAll(QAbstractItemModel& model, const GridSearchOptions& options,
                             const QString& replacement)
{
    ReplaceAllOutcome outcome;
    if (options.text.isEmpty())
        return outcome;
    const qsizetype length = options.text.size();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            const QString text = textAt(model, index);
            // Matches are judged on the text as it was, so a replacement never joins
            // a word with what follows it.
            QString changed;
            qsizetype copied = 0;
            int count = 0;
            // The search resumes after the replaced span. "aa" in "aaa" matches once, at 0,
            // because the rest, "a", no longer matches.
            for (qsizetype at = firstMatch(text, options); at >= 0;
                 at = firstMatch(text, options, at + length)) {
                changed += QStringView(text).mid(copied, at - copied);
                changed += replacement;
                copied = at + length;
                ++count;
            }
            if (count == 0)
                continue;
            changed += QStringView(text).mid(copied);
            // Cells stored before this one stay changed, and outcome.replaced already counts their
            // matches.
            if (!model.setData(index, changed, Qt::EditRole)) {
                outcome.notStored = GridCell{row + 1, column + 1};
                return outcome;
            }
            outcome.replaced += count;
        }
    }
    return outcome;
}

QString replacedCountText(int count)
{
    // Zero, or anything below it, reads as nothing found.
    if (count <= 0)
        return u"没找到相关内容！"_s;
    return u"全部替换完毕，共替换 %1 处。"_s.arg(count);
}

QString notStoredText(GridCell cell, int replacedBefore)
{
    QString text =
        u"第 %1 行第 %2 列替换后的内容未能存入题库，替换已停止。"_s.arg(cell.row).arg(cell.column);
    // The count of earlier replacements is added only when some were stored.
    if (replacedBefore > 0)
        text += u"此前已替换并存入 %1 处。"_s.arg(replacedBefore);
    return text;
}

} // namespace korv::desk
