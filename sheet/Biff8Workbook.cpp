#include "Biff8Workbook.h"

#include "LittleEndian.h"
#include "XlsSheet.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace korv::sheet {

namespace {

// Record bodies longer than this go on in CONTINUE records.
constexpr int kMaxBody = 8224;
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
// Excel keeps at most this many characters in a cell.
constexpr qsizetype kMaxTextLength = 32767;
constexpr quint16 kFirstCustomFormat = 164;
// XFs 0-14 are the style XFs Excel expects in front; 15 is the default cell XF.
constexpr quint16 kStyleXfCount = 15;
constexpr quint16 kDefaultCellXf = 15;
constexpr quint8 kNumberFormatUsed = 0x04;
constexpr quint8 kAlignmentUsed = 0x10;
constexpr quint16 kGeneralFormat = 0;
// The workbook's default font, in twentieths of a point: 宋体 12 pt, the standard font
// of a Chinese Excel 97-2003 and so the font column widths are counted in.
constexpr quint16 kDefaultFontHeight = 240;
// Its widest digit at 96 dpi: 12 pt is 16 pixels, and 宋体's digits, like all its
// Latin letters, are half an em wide. The padding is then 5 pixels.
constexpr int kDefaultFontDigitPixels = 8;
// A line of it, in twentieths of a point: the height Excel gives a row of 宋体 12 pt.
constexpr int kLineTwips = 285;
// Excel's tallest row: 409 points.
constexpr int kMostRowTwips = 8180;
// Columns without a width of their own.
constexpr double kDefaultColumnWidth = 8;

enum Record : quint16
{
    Eof = 0x000A,
    Codepage = 0x0042,
    Datemode = 0x0022,
    Window1 = 0x003D,
    Continue = 0x003C,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    Font = 0x0031,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Xf = 0x00E0,
    Dimensions = 0x0200,
    Row = 0x0208,
    Blank = 0x0201,
    Number = 0x0203,
    Window2 = 0x023E,
    Pane = 0x0041,
    WsBool = 0x0081,
    Setup = 0x00A1,
    Style = 0x0293,
    Bof = 0x0809,
    Format = 0x041E,
};

void f64(QByteArray& out, double value)
{
    u32(out, static_cast<quint32>(std::bit_cast<quint64>(value)));
    u32(out, static_cast<quint32>(std::bit_cast<quint64>(value) >> 32));
}

void utf16(QByteArray& out, QStringView text)
{
    for (const QChar c : text)
        u16(out, c.unicode());
}

// At most `limit` code units of `text`, one fewer where the last would be the high half
// of a surrogate pair: readers decode each piece on its own, and to them a lone half
// is malformed UTF-16.
qsizetype wholeCharacters(QStringView text, qsizetype limit)
{
    if (limit > 0 && limit < text.size() && text[limit - 1].isHighSurrogate() &&
        text[limit].isLowSurrogate())
        return limit - 1;
    return std::min(limit, text.size());
}

// Code units of the first character: one beyond the BMP takes two.
qsizetype firstCharacterUnits(QStringView text)
{
    if (text.isEmpty())
        return 0;
    return wholeCharacters(text, 1) == 0 ? 2 : 1;
}

// The text a cell keeps; its shared string and its LABELSST must agree on it.
QString cellText(const QString& text)
{
    return text.left(wholeCharacters(text, kMaxTextLength));
}

void record(QByteArray& out, quint16 type, const QByteArray& body)
{
    u16(out, type);
    u16(out, static_cast<quint16>(body.size()));
    out.append(body);
}

// Always stored as UTF-16, so Chinese and Latin texts take the same path.
QByteArray shortString(const QString& text)
{
    QByteArray out;
    u8(out, static_cast<quint8>(text.size()));
    u8(out, 0x01);
    utf16(out, text);
    return out;
}

QByteArray longString(const QString& text)
{
    QByteArray out;
    u16(out, static_cast<quint16>(text.size()));
    u8(out, 0x01);
    utf16(out, text);
    return out;
}

QByteArray bof(quint16 kind)
{
    QByteArray body;
    u16(body, 0x0600); // BIFF8
    u16(body, kind);
    u16(body, 0x0DBB); // build and year of Excel 97
    u16(body, 0x07CC);
    u32(body, 0x00000041);
    u32(body, 0x00000006);
    return body;
}

QByteArray font()
{
    QByteArray body;
    u16(body, kDefaultFontHeight);
    u16(body, 0);      // no italic or strike-out
    u16(body, 0x7FFF); // window text colour
    u16(body, 400);    // normal weight
    u16(body, 0);
    u8(body, 0);
    u8(body, 0);
    u8(body, 134); // GB2312 character set, so a Chinese system picks the font
    u8(body, 0);
    body.append(shortString(u"宋体"_s));
    return body;
}

QByteArray xf(quint16 format, bool style, quint8 usedAttributes, bool wrapped = false)
{
    QByteArray body;
    u16(body, 0); // font 0
    u16(body, format);
    u16(body, style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    // Aligned to the bottom, or a wrapped text to the top, so its first line stays level
    // with the other cells of the row.
    u8(body, wrapped ? 0x08 : 0x20);
    u8(body, 0);
    u8(body, 0);
    // Cell XF: groups it sets itself; style XF: groups it leaves undefined.
    u8(body, usedAttributes);
    u32(body, 0);
    u32(body, 0);
    u16(body, 0x20C0); // automatic pattern colours
    return body;
}

QByteArray window1()
{
    QByteArray body;
    u16(body, 0);
    u16(body, 0);
    u16(body, 0x4000);
    u16(body, 0x2000);
    u16(body, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    u16(body, 0);
    u16(body, 0);
    u16(body, 1);
    u16(body, 0x0258);
    return body;
}

// Only the sheet that opens first is selected and shown; WINDOW1 names it as tab 0.
QByteArray window2(bool shown, bool frozen)
{
    QByteArray body;
    // Grid, headers, zeros, automatic grid colour, outline symbols; selected, active;
    // panes frozen without a split bar.
    u16(body, (shown ? 0x06B6 : 0x00B6) | (frozen ? 0x0108 : 0));
    u16(body, 0);
    u16(body, 0);
    u32(body, 64);
    u16(body, 0);
    u16(body, 0);
    u32(body, 0);
    return body;
}

// Where the frozen rows and columns end, and the pane below and right of them that takes
// the cursor.
QByteArray pane(int rows, int columns)
{
    QByteArray body;
    u16(body, static_cast<quint16>(columns));
    u16(body, static_cast<quint16>(rows));
    u16(body, static_cast<quint16>(rows));    // first row shown below the frozen ones
    u16(body, static_cast<quint16>(columns)); // first column shown right of them
    u8(body, rows > 0 ? (columns > 0 ? 0 : 2) : 1);
    u8(body, 0);
    return body;
}

// Outline symbols shown, summaries below and right, as Excel writes it; and the page
// scaled to fit when asked.
QByteArray wsBool(bool fitToPage)
{
    QByteArray body;
    u16(body, fitToPage ? 0x05C1 : 0x04C1);
    return body;
}

// A4 across, one page wide and any number tall; every field valid (no "not set" flag).
QByteArray onePageWideSetup()
{
    QByteArray body;
    u16(body, 9);   // A4
    u16(body, 100); // scale, unused when fitting
    u16(body, 1);   // first page number
    u16(body, 1);   // pages wide
    u16(body, 0);   // pages tall: as many as it takes
    u16(body, 0);   // landscape, over then down, set
    u16(body, 600); // resolution
    u16(body, 600);
    f64(body, 0.5); // header and footer margins, inches
    f64(body, 0.5);
    u16(body, 1); // copies
    return body;
}

// Rows tall enough for the lines of their wrapped texts, by row. Excel keeps a row's
// height in the file and does not measure its texts when opening it. A text breaks at
// any character here, where a reader breaks Latin words whole: a character of each line
// is left for that.
std::map<int, int> wrappedRowHeights(const XlsSheet& sheet)
{
    std::map<int, int> heights;
    for (const auto& [position, cell] : sheet.cells()) {
        const auto* text = std::get_if<QString>(&cell.value);
        if (!cell.wrapped || !text)
            continue;
        const auto width = sheet.columnWidths().find(position.second);
        const double perLine = std::max(
            1.0, (width == sheet.columnWidths().end() ? kDefaultColumnWidth : width->second) - 1);
        const int lines = static_cast<int>(std::ceil(shownLength(*text) / perLine));
        if (lines > 1)
            heights[position.first] =
                std::max(heights[position.first], std::min(lines * kLineTwips, kMostRowTwips));
    }
    return heights;
}

QByteArray rowRecord(int index, int columns, int twips)
{
    QByteArray body;
    u16(body, static_cast<quint16>(index));
    u16(body, 0);
    u16(body, static_cast<quint16>(columns));
    u16(body, static_cast<quint16>(twips));
    u32(body, 0);
    u16(body, 0x0140); // a height of its own; the flag BIFF8 always sets
    u16(body, kDefaultCellXf);
    return body;
}

// Excel takes none of these in a sheet's name: references and paths give them meaning.
constexpr QStringView kForbiddenInName = u":\\/?*[]";
// Counted as BOUNDSHEET counts them, in UTF-16 units: a character beyond the BMP takes two.
constexpr qsizetype kMaxNameLength = 31;

void checkSheetNames(const QList<NamedSheet>& sheets)
{
    if (sheets.isEmpty())
        throw std::invalid_argument("a workbook needs at least one sheet");
    // Excel ignores case when it compares sheet names, so 'Sheet1' and 'SHEET1' clash.
    QSet<QString> taken;
    for (const NamedSheet& named : sheets) {
        const QString& name = named.name;
        if (name.isEmpty() || name.size() > kMaxNameLength)
            throw std::invalid_argument("a sheet's name must be 1 to 31 characters long");
        if (std::any_of(name.cbegin(), name.cend(),
                        [](QChar c) { return kForbiddenInName.contains(c); }))
            throw std::invalid_argument("a sheet's name cannot hold : \\ / ? * [ ]");
        const QString folded = name.toCaseFolded();
        if (taken.contains(folded))
            throw std::invalid_argument("two sheets of a workbook cannot share a name");
        taken.insert(folded);
    }
}

// The shared string table with its CONTINUE records, and EXTSST, the index into it
// that Excel uses to find strings quickly.
void writeStringTable(QByteArray& out, const QStringList& strings, quint32 references)
{
    const int perBucket = std::max(8, static_cast<int>((strings.size() + 127) / 128));
    QByteArray index;
    u16(index, static_cast<quint16>(perBucket));

    quint16 type = Sst;
    QByteArray body;
    u32(body, references);
    u32(body, static_cast<quint32>(strings.size()));
    const auto flush = [&] {
        record(out, type, body);
        type = Continue;
        body.clear();
    };

    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString& text = strings[i];
        // The three-byte header and the first character must share a record.
        if (kMaxBody - body.size() < 3 + 2 * firstCharacterUnits(text))
            flush();
        if (i % perBucket == 0) {
            u32(index, static_cast<quint32>(out.size() + 4 + body.size()));
            u16(index, static_cast<quint16>(4 + body.size()));
            u16(index, 0);
        }
        u16(body, static_cast<quint16>(text.size()));
        u8(body, 0x01);
        qsizetype written = 0;
        while (written < text.size()) {
            const QStringView rest = QStringView(text).mid(written);
            const qsizetype count = wholeCharacters(rest, (kMaxBody - body.size()) / 2);
            if (count == 0) {
                flush();
                u8(body, 0x01); // a string going on in CONTINUE repeats its flags
                continue;
            }
            utf16(body, rest.first(count));
            written += count;
        }
    }
    flush();
    record(out, ExtSst, index);
}

} // namespace

quint16 storedColumnWidth(double characters, int maxDigitPixels)
{
    const int padding = 2 * std::max((maxDigitPixels + 3) / 4, 2) + 1;
    return static_cast<quint16>(
        std::trunc((characters * maxDigitPixels + padding) / maxDigitPixels * 256));
}

QByteArray biff8Workbook(const QList<NamedSheet>& sheets)
{
    checkSheetNames(sheets);
    for (const NamedSheet& named : sheets) {
        if (named.sheet.rowCount() > kMaxRows || named.sheet.columnCount() > kMaxColumns)
            throw std::length_error("sheet too large for an Excel 97-2003 workbook");
    }

    // One pass over every cell gathers what the globals must hold; what each cell
    // refers to is kept in cell order, so writing the sheets looks nothing up again.
    // Number formats by their code, and cell XFs by what they set: the format's code
    // shifted left once, the lowest bit for wrapping.
    QStringList formats;
    QHash<QString, quint16> formatCode;
    QList<quint32> cellStyles;
    QHash<quint32, quint16> xfOfStyle;
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    QList<quint16> cellXfs;
    QList<quint32> cellStrings;
    qsizetype cellCount = 0;
    for (const NamedSheet& named : sheets)
        cellCount += static_cast<qsizetype>(named.sheet.cells().size());
    cellXfs.reserve(cellCount);
    for (const NamedSheet& named : sheets) {
        for (const auto& [position, cell] : named.sheet.cells()) {
            quint16 format = kGeneralFormat;
            if (!cell.numberFormat.isEmpty()) {
                auto found = formatCode.constFind(cell.numberFormat);
                if (found == formatCode.constEnd()) {
                    found = formatCode.insert(
                        cell.numberFormat,
                        static_cast<quint16>(kFirstCustomFormat + formats.size()));
                    formats.append(cell.numberFormat);
                }
                format = *found;
            }
            quint16 xf = kDefaultCellXf;
            if (format != kGeneralFormat || cell.wrapped) {
                const quint32 style = quint32(format) << 1 | (cell.wrapped ? 1 : 0);
                auto found = xfOfStyle.constFind(style);
                if (found == xfOfStyle.constEnd()) {
                    found = xfOfStyle.insert(
                        style, static_cast<quint16>(kDefaultCellXf + 1 + cellStyles.size()));
                    cellStyles.append(style);
                }
                xf = *found;
            }
            cellXfs.append(xf);
            if (const auto* text = std::get_if<QString>(&cell.value); text && !text->isEmpty()) {
                const QString stored = cellText(*text);
                auto found = stringIndex.constFind(stored);
                if (found == stringIndex.constEnd()) {
                    found = stringIndex.insert(stored, static_cast<quint32>(strings.size()));
                    strings.append(stored);
                }
                cellStrings.append(*found);
            }
        }
    }

    QByteArray out;
    // Cell records take 10 to 18 bytes; the strings at least 5 each.
    out.reserve(4096 + 18 * cellCount + 5 * strings.size());
    record(out, Bof, bof(0x0005));
    QByteArray codepage;
    u16(codepage, 1200); // strings are UTF-16
    record(out, Codepage, codepage);
    record(out, Window1, window1());
    QByteArray datemode;
    u16(datemode, 0);
    record(out, Datemode, datemode);
    // Excel numbers fonts 0-3 and then 5 on; four fonts avoid the gap.
    for (int i = 0; i < 4; ++i)
        record(out, Font, font());
    for (qsizetype i = 0; i < formats.size(); ++i) {
        QByteArray body;
        u16(body, static_cast<quint16>(kFirstCustomFormat + i));
        body.append(longString(formats[i]));
        record(out, Format, body);
    }
    // XF 0 is the style "Normal" and defines every group; the other style XFs leave all
    // but the font undefined, as Excel writes them.
    for (quint16 i = 0; i < kStyleXfCount; ++i)
        record(out, Xf, xf(0, true, i == 0 ? 0x00 : 0xF4));
    record(out, Xf, xf(0, false, 0x00));
    for (const quint32 style : cellStyles) {
        const auto format = static_cast<quint16>(style >> 1);
        const bool wrapped = style & 1;
        record(
            out, Xf,
            xf(format, false,
               (format != kGeneralFormat ? kNumberFormatUsed : 0) | (wrapped ? kAlignmentUsed : 0),
               wrapped));
    }
    QByteArray normalStyle;
    u16(normalStyle, 0x8000); // built-in style "Normal" on XF 0
    u8(normalStyle, 0);
    u8(normalStyle, 0xFF);
    record(out, Style, normalStyle);

    QList<qsizetype> boundSheetAt;
    for (const NamedSheet& named : sheets) {
        boundSheetAt.append(out.size());
        QByteArray boundSheet;
        u32(boundSheet, 0); // where the sheet starts, filled in below
        u8(boundSheet, 0);  // visible
        u8(boundSheet, 0);  // worksheet
        boundSheet.append(shortString(named.name));
        record(out, BoundSheet, boundSheet);
    }
    writeStringTable(out, strings, static_cast<quint32>(cellStrings.size()));
    record(out, Eof, {});

    qsizetype nextXf = 0;
    qsizetype nextString = 0;
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const XlsSheet& sheet = sheets[s].sheet;
        qToLittleEndian(static_cast<quint32>(out.size()), out.data() + boundSheetAt[s] + 4);
        record(out, Bof, bof(0x0010));
        record(out, WsBool, wsBool(sheet.printsOnePageWide()));
        if (sheet.printsOnePageWide())
            record(out, Setup, onePageWideSetup());
        QByteArray defaultWidth;
        u16(defaultWidth, 8);
        record(out, DefColWidth, defaultWidth);
        for (const auto& [column, width] : sheet.columnWidths()) {
            QByteArray body;
            u16(body, static_cast<quint16>(column));
            u16(body, static_cast<quint16>(column));
            u16(body, storedColumnWidth(width, kDefaultFontDigitPixels));
            u16(body, kDefaultCellXf);
            u16(body, 0);
            u16(body, 0);
            record(out, ColInfo, body);
        }
        QByteArray dimensions;
        u32(dimensions, 0);
        u32(dimensions, static_cast<quint32>(sheet.rowCount()));
        u16(dimensions, 0);
        u16(dimensions, static_cast<quint16>(sheet.columnCount()));
        u16(dimensions, 0);
        record(out, Dimensions, dimensions);
        for (const auto& [index, twips] : wrappedRowHeights(sheet))
            record(out, Row, rowRecord(index, sheet.columnCount(), twips));

        // Straight into the stream: a body of its own for each of many thousand cells
        // would cost more than all the rest.
        for (const auto& [position, cell] : sheet.cells()) {
            const auto* number = std::get_if<double>(&cell.value);
            const bool text = !number && !std::get<QString>(cell.value).isEmpty();
            u16(out, number ? Number : text ? LabelSst : Blank);
            u16(out, number ? 14 : text ? 10 : 6);
            u16(out, static_cast<quint16>(position.first));
            u16(out, static_cast<quint16>(position.second));
            u16(out, cellXfs[nextXf++]);
            if (number)
                f64(out, *number);
            else if (text)
                u32(out, cellStrings[nextString++]);
        }
        const bool frozen = sheet.frozenRows() > 0 || sheet.frozenColumns() > 0;
        record(out, Window2, window2(s == 0, frozen));
        if (frozen)
            record(out, Pane, pane(sheet.frozenRows(), sheet.frozenColumns()));
        record(out, Eof, {});
    }
    return out;
}

} // namespace korv::sheet
