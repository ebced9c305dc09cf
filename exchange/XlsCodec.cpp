/*
 * Reads and writes Excel 97-2003 workbooks of questions. Reading checks the file's opening bytes,
 * copies it to a temporary file because freexl opens only by path, takes the cells of the
 * worksheet at index 0 as text rows numbered from 1, and hands them to questionsFromRows; each
 * failure on the way becomes a refusal of the whole file. Writing lays questions out with
 * rowsFromQuestions, puts the non-empty cells and the column widths into a single sheet named 题目,
 * and stores the BIFF8 workbook as the Workbook stream of a compound file.
 */
#include "Codecs.h"
#include "QuestionRows.h"
#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"

#include <QFile>
#include <QTemporaryFile>

#include <cmath>
#include <freexl.h>

using namespace korv::store;
using namespace korv::sheet;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// The format's own bounds: no real worksheet goes past them, a crafted one may claim to.
constexpr unsigned kMaxRows = 65536;
constexpr unsigned kMaxColumns = 256;

QString notAWorkbook()
{
    return u"文件已损坏，或不是 Excel 97-2003 工作簿（.xls）"_s;
}

// As Excel shows a number in the general format: 3 rather than 3.0, up to 15 digits.
QString numberText(double number)
{
    // Example: 3.0 is finite, whole and below 1e15, so it goes through qint64 and gives "3"; 2.5
    // or 1e16 fall through to 'g' with 15 significant digits. The bound also keeps the cast within
    // qint64's range.
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

QString cellText(const FreeXL_CellValue& cell)
{
    // Dates and times arrive as text, as freexl gives them; any other cell type yields an empty
    // string, which firstSheetRows skips like an empty cell.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        break;
    }
    return {};
}

// freexl reads from a path and keeps the workbook until it is closed, which it asks for
// even when the open failed.
class OpenWorkbook
{
public:
    explicit OpenWorkbook(const QString& path)
    {
        // isOpen needs both a success status and a handle, while the destructor keys on the handle
        // alone.
        m_status = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    }
    ~OpenWorkbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    bool isOpen() const { return m_status == FREEXL_OK && m_handle; }
    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    int m_status = FREEXL_OK;
};

unsigned infoOf(const void* handle, unsigned short what)
{
    unsigned value = 0;
    // Any failure of freexl_get_info reads as 0, so a sheet count that cannot be read counts as no
    // sheet and the workbook is refused as damaged.
    return freexl_get_info(handle, what, &value) == FREEXL_OK ? value : 0;
}

// The rows of the first worksheet that hold anything, or why there are none to read.
std::variant<QList<TableRow>, QString> firstSheetRows(const OpenWorkbook& book)
{
    const void* handle = book.handle();
    // Asked before anything else so a protected workbook gets its own message rather than the
    // damaged-file one.
    if (infoOf(handle, FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        return u"工作簿设有打开密码，请在 Excel 中取消密码后再导入"_s;
    // Every workbook Excel saves has a sheet: none is a damaged one.
    unsigned rows = 0;
    unsigned short columns = 0;
    // The bounds check comes before the loop below, which asks for every one of rows × columns
    // cells: a crafted size past the format's grid is refused instead of walked.
    if (infoOf(handle, FREEXL_BIFF_SHEET_COUNT) == 0 ||
        freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK || rows > kMaxRows ||
        columns > kMaxColumns)
        return notAWorkbook();

    QList<TableRow> sheetRows;
    for (unsigned row = 0; row < rows; ++row) {
        QStringList cells;
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                return notAWorkbook();
            const QString text = cellText(cell);
            if (text.isEmpty())
                continue;
            // Cells keep their column: gaps before a value are padded with empty strings, so a row
            // with values only in columns 0 and 2 becomes [a, "", c], and trailing empty cells add
            // nothing. Rows with no text are left out; each kept row carries its 1-based sheet row
            // number.
            while (cells.size() < column)
                cells.append(QString());
            cells.append(text);
        }
        if (!cells.isEmpty())
            sheetRows.append({static_cast<int>(row) + 1, cells});
    }
    return sheetRows;
}

class XlsCodec : public QuestionFileCodec
{
protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override
    {
        // Both checks run before anything touches the disk; a file of the newer kind gets a
        // message pointing to the xlsx import.
        if (file.startsWith("PK\x03\x04"))
            return refusedFile(
                u"这是 Excel 2007 以后的 .xlsx 工作簿，不是 .xls：请按 xlsx 格式导入"_s);
        if (!file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return refusedFile(notAWorkbook());

        // book is declared after copy, so it is destroyed first: freexl closes the workbook before
        // the temporary file goes away.
        QTemporaryFile copy;
        // A short write or a failed flush is refused, since freexl would otherwise read an
        // incomplete copy.
        if (!copy.open() || copy.write(file) != file.size() || !copy.flush())
            return refusedFile(u"无法在临时文件夹中写入文件的副本，工作簿没有读取"_s);
        const OpenWorkbook book(copy.fileName());
        if (!book.isOpen())
            return refusedFile(notAWorkbook());
        auto rows = firstSheetRows(book);
        if (const auto* why = std::get_if<QString>(&rows))
            return refusedFile(*why);
        return questionsFromRows(std::get<QList<TableRow>>(rows));
    }

public:
    QByteArray write(const QList<Question>& questions) const override
    {
        XlsSheet sheet;
        const QList<QStringList> rows = rowsFromQuestions(questions);
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column) {
                // Empty texts are not set, so those cells stay absent from the sheet.
                if (!rows[row][column].isEmpty())
                    sheet.setText(row, column, rows[row][column]);
            }
        }
        // 题型, 章节, 题目, 选项A ... 选项E, 答案
        const double widths[] = {8, 12, 50, 16, 16, 16, 16, 16, 8};
        // Only the first nine columns get a width; any further column keeps the default.
        for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
            sheet.setColumnWidth(column, widths[column]);
        QList<NamedSheet> sheets;
        sheets.append({u"题目"_s, std::move(sheet)});
        return compoundFile(u"Workbook"_s, biff8Workbook(sheets));
    }
};

} // namespace

std::unique_ptr<QuestionFileCodec> xlsCodec()
{
    return std::make_unique<XlsCodec>();
}

} // namespace korv::exchange
