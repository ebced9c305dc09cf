/*
 * Holds one worksheet's cells in a map keyed by (row, column), so they come out row by row and
 * then column by column, with column widths, frozen panes and a print flag beside them. Each cell
 * setter creates the cell on first use, so setting a format before a value leaves a cell whose
 * value is an empty text. fitColumnWidths measures only the cells stored when it runs, and it
 * overwrites the width of every column that holds a cell. A setColumnWidth made before it is
 * therefore lost for such a column, while one made after it wins.
 */
#include "XlsSheet.h"

#include <algorithm>

namespace korv::sheet {

namespace {

// A number about as a cell shows it: with the decimals a "0.00"-like format asks for,
// otherwise as the general format would, at most eleven characters.
QString shownNumber(double value, const QString& format)
{
    // Every character after the first point counts as a decimal, so "0.00" gives 2 and 3.14159
    // shows as 3.14. A format with no point falls back to 10 significant digits, so 1234567.5
    // shows as 1234567.5.
    const qsizetype point = format.indexOf(u'.');
    if (point >= 0)
        return QString::number(value, 'f', static_cast<int>(format.size() - point - 1));
    return QString::number(value, 'g', 10);
}

// A code point in these ranges, or one of the two signs below, counts as two in shownLength. Every
// other code point counts as one.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD) ||
           // √ and × are drawn as wide as a Chinese character in 宋体.
           c == 0x221A || c == 0x00D7;
}

} // namespace

double shownLength(const QString& text)
{
    // By code point without a copy: the detail sheets hold many thousand cells.
    double length = 0;
    // Walks the UTF-16 units and joins a high surrogate with the low one after it, so a character
    // outside the basic plane counts once. A lone surrogate counts as one on its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        length += isWide(c) ? 2 : 1;
    }
    return length;
}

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

void XlsSheet::setWrapped(int row, int column)
{
    m_cells[{row, column}].wrapped = true;
}

void XlsSheet::setColumnWidth(int column, double characters)
{
    m_widths[column] = characters;
}

void XlsSheet::fitColumnWidths(double least, double most)
{
    // Keeps the longest entry of each column. A text is measured by shownLength, and a number by
    // the length shownNumber prints under the cell's format. Example: a longest entry of 8 with
    // least 5 and most 40 gives 9. std::clamp needs least to be no greater than most.
    std::map<int, double> longest;
    for (const auto& [position, cell] : m_cells) {
        double length = 0;
        if (const auto* text = std::get_if<QString>(&cell.value))
            length = shownLength(*text);
        else
            length = shownNumber(std::get<double>(cell.value), cell.numberFormat).size();
        longest[position.second] = std::max(longest[position.second], length);
    }
    for (const auto& [column, length] : longest)
        m_widths[column] = std::clamp(length + 1, least, most);
}

void XlsSheet::freeze(int rows, int columns)
{
    m_frozenRows = rows;
    m_frozenColumns = columns;
}

void XlsSheet::printOnePageWide()
{
    m_onePageWide = true;
}

int XlsSheet::rowCount() const
{
    // The map's last key has the greatest row, so the count is that row plus one, and an empty
    // sheet has none.
    return m_cells.empty() ? 0 : m_cells.rbegin()->first.first + 1;
}

int XlsSheet::columnCount() const
{
    // Columns are not ordered across rows, so every cell is scanned to find the greatest column.
    int count = 0;
    for (const auto& [position, cell] : m_cells)
        count = std::max(count, position.second + 1);
    return count;
}

} // namespace korv::sheet
