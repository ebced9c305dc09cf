#pragma once

#include <QString>

#include <map>
#include <utility>
#include <variant>

namespace korv::sheet {

// One worksheet as the spreadsheet writer sees it. Rows and columns count from 0.
class XlsSheet
{
public:
    using Value = std::variant<QString, double>;

    struct Cell
    {
        Value value;
        QString numberFormat; // empty: the general format
        bool wrapped = false; // a long text goes on over more lines of its row
    };

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double number);
    void setNumberFormat(int row, int column, const QString& format);
    void setWrapped(int row, int column);
    // In characters of the standard font.
    void setColumnWidth(int column, double characters);
    // Each column that holds a cell as wide as its longest entry (see shownLength) and a
    // character more, but no narrower than `least` nor wider than `most`.
    void fitColumnWidths(double least, double most);
    // The first `rows` rows and `columns` columns stay in view while the rest scrolls.
    void freeze(int rows, int columns);
    // Printed on A4 across, scaled to one page wide and as many tall as it takes.
    void printOnePageWide();

    // Ordered by row, then column: the order the cell records must follow.
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    const std::map<int, double>& columnWidths() const { return m_widths; }
    int frozenRows() const { return m_frozenRows; }
    int frozenColumns() const { return m_frozenColumns; }
    bool printsOnePageWide() const { return m_onePageWide; }
    int rowCount() const;
    int columnCount() const;

private:
    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<int, double> m_widths;
    int m_frozenRows = 0;
    int m_frozenColumns = 0;
    bool m_onePageWide = false;
};

// How many characters of the standard font `text` takes: a Chinese character, like any
// wide one, as much as two digits.
double shownLength(const QString& text);

} // namespace korv::sheet
