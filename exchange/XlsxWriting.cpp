/*
 * Builds an .xlsx workbook in memory from rows of strings and returns it zipped. The package parts
 * that never change (content types, relationships, workbook and styles) are constants. Only the
 * worksheet and the shared string table depend on the rows. worksheetXml walks the rows once and,
 * for each non-empty cell, takes an index from a SharedStrings object, which builds the table as a
 * side effect. Every cell is a shared-string reference: the first row uses the bold header style
 * and all other rows use the text style.
 */
#include "XlsxWriting.h"

#include "exchange/PackageWriting.h"

#include <QHash>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// Styles of xl/styles.xml by index: text, and bold text for the header.
constexpr int kTextStyle = 1;
// Both values are positions in cellXfs of kStyles: 0 is the default, 1 is the text format, 2 is
// the text format in bold.
constexpr int kHeaderStyle = 2;
// Column widths in characters of the standard font.
constexpr int kMinColumnWidth = 8;
// columnsXml starts each column at the minimum, widens it to the longest text plus two, then caps
// it at the maximum.
constexpr int kMaxColumnWidth = 50;

// Declares a content type for every part xlsxFromRows writes; the part names here must match the
// entry names passed to zippedPackage.
constexpr auto kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(</Types>)";

// The package root relationship, which points readers at xl/workbook.xml.
constexpr auto kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// One sheet, 题目, tied through r:id rId1 to the worksheet relationship in kWorkbookRelationships.
constexpr auto kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView/></bookViews>)"
    R"(<sheets><sheet name="题目" sheetId="1" r:id="rId1"/></sheets>)"
    R"(</workbook>)";

// rId1 must stay the worksheet, because kWorkbook refers to it; rId2 and rId3 link the styles and
// the shared strings.
constexpr auto kWorkbookRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// Number format 49 is Excel's built-in text format "@": what a teacher types into a
// cell of these columns stays text too. Fills 0 and 1 are the two Excel requires.
constexpr auto kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="2">)"
    R"(<font><sz val="11"/><name val="等线"/><family val="2"/><charset val="134"/></font>)"
    R"(<font><b/><sz val="11"/><name val="等线"/><family val="2"/><charset val="134"/></font>)"
    R"(</fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="3">)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/>)"
    R"(</cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// Spliced into the worksheet's root element by worksheetXml.
constexpr auto kSpreadsheetNamespaces =
    R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// Whether a literal "_xHHHH_" (seven characters, four hex digits in either case) starts at `i`,
// which Excel would otherwise decode; `i` must be inside the text. For "_x0041_" at 0, i + 6 = 6
// is below the size 7, so the check goes on to the digits.
bool startsEscape(QStringView text, qsizetype i)
{
    if (text[i] != u'_' || i + 6 >= text.size() || text[i + 1] != u'x' || text[i + 6] != u'_')
        return false;
    const QStringView hex = text.mid(i + 2, 4);
    return std::all_of(hex.begin(), hex.end(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    });
}

// Writes `code` as _xHHHH_ with four upper-case hex digits, high nibble first: a carriage return
// (0x0D) gives _x000D_, an underscore (0x5F) gives _x005F_.
void appendEscape(QString& out, char16_t code)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u"_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QChar(kHex[(code >> shift) & 0xF]);
    out += u'_';
}

// Text as XML element content. XML 1.0 holds neither most control characters nor lone
// surrogates. Excel writes control characters as _xHHHH_ and reads them back, and a
// literal "_x0041_" as _x005F_x0041_ so that it stays literal; a carriage return goes
// the same way, as XML would read it back as a line feed. Lone surrogates and the
// noncharacters U+FFFE and U+FFFF have no such form and become U+FFFD.
QByteArray xmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A well-formed pair is copied whole and `i` steps past its low half, so only unpaired
        // halves reach the next branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || c.unicode() >= 0xFFFE) {
            out += QChar::ReplacementCharacter;
        } else if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || startsEscape(text, i)) {
            appendEscape(out, c.unicode());
        } else if (c == u'&') {
            out += u"&amp;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else {
            out += c;
        }
    }
    // UTF-8, matching the encoding every part declares.
    return out.toUtf8();
}

// Zero-based column to letters in bijective base 26: column 0 gives n = 1, "A"; column 25 gives n
// = 26, "Z"; column 26 gives n = 27, so 'A' from (26 % 26), then n = 1 prepends 'A', "AA".
QByteArray columnName(int column)
{
    QByteArray name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// How wide the longest line is in characters of the standard font: Chinese characters
// take two.
int displayWidth(QStringView text)
{
    int widest = 0;
    int width = 0;
    for (const QChar c : text) {
        // Each line is measured from zero, so "abc\nde" gives 3.
        if (c == u'\n') {
            width = 0;
            continue;
        }
        width += c.unicode() >= 0x2E80 ? 2 : 1;
        widest = std::max(widest, width);
    }
    return widest;
}

// One <col> per column up to the longest row, each also styled as text so that typing into an
// empty cell stays text. A column whose longest text is "答案" (width 4) gets max(8, 6) = 8; thirty
// Chinese characters give 62, capped to 50.
QByteArray columnsXml(const QList<QStringList>& rows)
{
    QList<int> widths;
    for (const QStringList& row : rows) {
        // Columns first reached in this row start at the minimum before the max below.
        if (widths.size() < row.size())
            widths.resize(row.size(), kMinColumnWidth);
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], displayWidth(row[column]) + 2);
    }
    // With no rows, or only empty ones, no <cols> element is written at all, rather than an empty
    // one.
    if (widths.isEmpty())
        return {};
    QByteArray xml = "<cols>";
    for (qsizetype column = 0; column < widths.size(); ++column) {
        const QByteArray number = QByteArray::number(column + 1);
        xml += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"" +
               QByteArray::number(std::min(widths[column], kMaxColumnWidth)) + "\" style=\"" +
               QByteArray::number(kTextStyle) + "\" customWidth=\"1\"/>";
    }
    return xml + "</cols>";
}

// Every text once in the shared string table, which every spreadsheet program reads;
// the cells refer to it by index.
class SharedStrings
{
public:
    // Counts every reference for the table's count attribute, but adds an <si> only the first time
    // a text appears, so indexes follow first-seen order and match the <si> order. Cells "A", "B",
    // "A" give 0, 1, 0, with count 3 and uniqueCount 2.
    int indexOf(const QString& text)
    {
        ++m_references;
        if (const auto known = m_indexes.constFind(text); known != m_indexes.cend())
            return *known;
        const int index = static_cast<int>(m_indexes.size());
        m_indexes.insert(text, index);
        // xml:space="preserve" keeps leading and trailing spaces of the text.
        m_xml += "<si><t xml:space=\"preserve\">" + xmlText(text) + "</t></si>";
        return index;
    }

    // Complete only after every indexOf call for the sheet has been made.
    QByteArray xml() const
    {
        return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")" +
               QByteArray::number(m_references) + "\" uniqueCount=\"" +
               QByteArray::number(m_indexes.size()) + "\">" + m_xml + "</sst>";
    }

private:
    // Text to its index in the table.
    QHash<QString, int> m_indexes;
    // The <si> elements so far, in index order.
    QByteArray m_xml;
    // Calls to indexOf, repeats included.
    qsizetype m_references = 0;
};

QByteArray worksheetXml(const QList<QStringList>& rows, SharedStrings& strings)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet )";
    xml += kSpreadsheetNamespaces;
    xml += ">";
    // The frozen pane below row 1 is written only when there is a header row to freeze.
    if (!rows.isEmpty()) {
        xml += R"(<sheetViews><sheetView workbookViewId="0">)"
               R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
               R"(</sheetView></sheetViews>)";
    }
    // sheetViews, cols and sheetData follow one another in the order the worksheet schema
    // requires.
    xml += columnsXml(rows);
    xml += "<sheetData>";
    // Letters per column, grown only as far as the rightmost non-empty cell seen.
    QList<QByteArray> columnNames;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QByteArray rowNumber = QByteArray::number(r + 1);
        const QByteArray style = QByteArray::number(r == 0 ? kHeaderStyle : kTextStyle);
        xml += "<row r=\"" + rowNumber + "\">";
        const QStringList& cells = rows[r];
        for (qsizetype column = 0; column < cells.size(); ++column) {
            // An empty text gets neither a cell element nor a shared string entry.
            if (cells[column].isEmpty())
                continue;
            while (columnNames.size() <= column)
                columnNames.append(columnName(static_cast<int>(columnNames.size())));
            // A reference such as "B3" (letters, then the one-based row); t="s" makes the value an
            // index into the shared string table.
            xml += "<c r=\"" + columnNames[column] + rowNumber + "\" s=\"" + style +
                   "\" t=\"s\"><v>" + QByteArray::number(strings.indexOf(cells[column])) +
                   "</v></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

} // namespace

QByteArray xlsxFromRows(const QList<QStringList>& rows)
{
    SharedStrings strings;
    // Built before the part list, so strings.xml() below sees every reference the sheet makes.
    const QByteArray worksheet = worksheetXml(rows, strings);

    return zippedPackage({
        {u"[Content_Types].xml"_s, kContentTypes},
        {u"_rels/.rels"_s, kPackageRelationships},
        {u"xl/workbook.xml"_s, kWorkbook},
        {u"xl/_rels/workbook.xml.rels"_s, kWorkbookRelationships},
        {u"xl/styles.xml"_s, kStyles},
        {u"xl/sharedStrings.xml"_s, strings.xml()},
        {u"xl/worksheets/sheet1.xml"_s, worksheet},
    });
}

} // namespace korv::exchange
