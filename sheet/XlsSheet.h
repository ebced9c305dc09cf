#pragma once

#include <QString>

#include <map>
#include <utility>
#include <variant>

namespace korv {

// One worksheet as the spreadsheet writer sees it. Rows and columns count from 0.
class XlsSheet
{
public:
    using Value = std::variant<QString, double>;

    struct Cell
    {
        Value value;
        QString numberFormat; // empty: the general format
    };

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double number);
    void setNumberFormat(int row, int column, const QString& format);
    // In characters of the standard font.
    void setColumnWidth(int column, double characters);

    // Ordered by row, then column: the order the cell records must follow.
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    const std::map<int, double>& columnWidths() const { return m_widths; }
    int rowCount() const;
    int columnCount() const;

private:
    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<int, double> m_widths;
};

} // namespace korv
