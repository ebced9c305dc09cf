#include "CsvFile.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// Far beyond a full bank (4 x 9999 rows of nine cells) with columns of remarks, and
// still a few hundred megabytes at most for a hostile file of one-letter cells.
constexpr qsizetype kMaxCells = 2'000'000;

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// A tab-separated file has tabs and no comma in its first line that is not empty.
QChar separatorOf(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isLineEnd(text[start]))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    const QStringView firstLine = text.sliced(start, end - start);
    return firstLine.contains(u'\t') && !firstLine.contains(u',') ? QChar(u'\t') : QChar(u',');
}

// Drops empty cells at the end, so a record of separators only is blank.
void dropTrailingEmpty(QStringList& cells)
{
    while (!cells.isEmpty() && cells.constLast().isEmpty())
        cells.removeLast();
}

} // namespace

CsvTable csvRows(QStringView text)
{
    const QChar separator = separatorOf(text);
    CsvTable table;
    QStringList cells;
    QString cell;
    qsizetype cellCount = 0;
    int record = 1;
    int quoteRecord = 0; // the record an open quote began in
    bool quoted = false;
    bool afterLastRecord = text.isEmpty();

    const auto endCell = [&] {
        cells.append(cell);
        cell.clear();
        ++cellCount;
    };
    const auto endRecord = [&] {
        endCell();
        dropTrailingEmpty(cells);
        if (!cells.isEmpty())
            table.rows.append({record, cells});
        cells.clear();
        ++record;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell.append(c);
            }
            ++i;
            continue;
        }
        if (c == u'"' && cell.isEmpty()) {
            quoted = true;
            quoteRecord = record;
        } else if (c == separator) {
            endCell();
        } else if (isLineEnd(c)) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
            afterLastRecord = i + 1 == text.size();
        } else {
            cell.append(c);
        }
        ++i;
        if (cellCount > kMaxCells) {
            return {{}, u"文件中的单元格超过%1个，不是可以导入的题目表格"_s.arg(kMaxCells)};
        }
    }
    if (quoted) {
        return {
            {},
            u"第%1行开始的引号直到文件末尾都没有配对，文件无法按CSV格式读取"_s.arg(quoteRecord)};
    }
    if (!afterLastRecord)
        endRecord();
    return table;
}

} // namespace korv::exchange
