#include "XlsSheet.h"

#include <algorithm>

namespace korv {

void XlsSheet::setText(int row, int column, const QString& text)
{
    m_cells[{row, column}].value = text;
}

void XlsSheet::setNumber(int row, int column, double number)
{
    m_cells[{row, column}].value = number;
}

void XlsSheet::setNumberFormat(int row, int column, const QString& format)
{
    m_cells[{row, column}].numberFormat = format;
}

void XlsSheet::setColumnWidth(int column, double characters)
{
    m_widths[column] = characters;
}

int XlsSheet::rowCount() const
{
    return m_cells.empty() ? 0 : m_cells.rbegin()->first.first + 1;
}

int XlsSheet::columnCount() const
{
    int count = 0;
    for (const auto& [position, cell] : m_cells)
        count = std::max(count, position.second + 1);
    return count;
}

} // namespace korv
