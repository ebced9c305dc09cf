#include "XlsxReading.h"

#include "exchange/OfficePackage.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <map>
#include <optional>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// What the strings and cells read may take, estimated: each string's characters, and a
// list slot with a string header for every cell up to the last of its row.
constexpr qint64 kCellBytes = 48;
constexpr qint64 kRowBytes = 128;
constexpr int kMaxRow = 1048576;   // Excel's last row
constexpr int kMaxColumns = 16384; // and its columns, A ... XFD

const QString kOldOrEncrypted = u"文件是 Excel 97-2003 工作簿 (.xls) 或设有密码的工作簿，请在 "
                                u"Excel 中另存为不设密码的 .xlsx 后再导入"_s;
const QString kNoWorksheet = u"工作簿中没有工作表"_s;

const PackageWords& workbookWords()
{
    static const PackageWords words{u"工作簿"_s, u"文件已损坏，或不是 Excel 工作簿 (.xlsx)"_s,
                                    u"工作表内容过多，请拆分为几个较小的文件后分别导入"_s};
    return words;
}

bool isHexDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    });
}

// Excel writes the characters XML cannot hold as _xHHHH_, and a literal "_x0041_" as
// _x005F_x0041_, so that it reads back as typed.
QString withoutEscapes(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView hex = QStringView(text).mid(i + 2, 4);
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
            isHexDigits(hex)) {
            plain += QChar(hex.toUShort(nullptr, 16));
            i += 6;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// A shared or inline string (<si>, <is>): its text, or its rich-text runs one after
// the other. Phonetic guides (<rPh>) are readings of the text, not part of it.
QString stringItemText(XmlPart& part)
{
    QString text;
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token != QXmlStreamReader::StartElement) {
            continue;
        } else if (isElement(part, u"t")) {
            text += elementText(part);
        } else if (isElement(part, u"r")) {
            ++depth;
        } else {
            skipElement(part);
        }
    }
    return withoutEscapes(text);
}

// Excel stores a number as the shortest text of a double: "3", "0.1", "1E-3". It is
// given as Excel's General format shows it: up to 15 digits, without an exponent
// below 10^15, so 20240101 stays 20240101 and 3 is never 3.0.
QString numberText(const QString& stored)
{
    bool isNumber = false;
    const double value = stored.toDouble(&isNumber);
    return isNumber ? QString::number(value, 'g', 15) : stored;
}

struct CellPosition
{
    int row = 0;    // from 1, as Excel counts
    int column = 0; // from 0
};

// "B12" -> row 12, column 1; nothing for what is no cell of Excel's grid.
std::optional<CellPosition> cellAt(QStringView reference)
{
    qsizetype i = 0;
    int column = 0;
    for (; i < reference.size() && i < 3; ++i) {
        const char16_t letter = reference[i].toUpper().unicode();
        if (letter < u'A' || letter > u'Z')
            break;
        column = column * 26 + (letter - u'A' + 1);
    }
    const QStringView digits = reference.mid(i);
    if (i == 0 || column > kMaxColumns || digits.isEmpty() || digits.size() > 7 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const int row = digits.toInt();
    if (row < 1 || row > kMaxRow)
        return std::nullopt;
    return CellPosition{row, column - 1};
}

struct CellRange
{
    CellPosition first; // top left
    CellPosition last;  // bottom right
};

std::optional<CellRange> rangeAt(QStringView reference)
{
    const qsizetype colon = reference.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const auto first = cellAt(reference.left(colon));
    const auto last = cellAt(reference.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    return CellRange{{std::min(first->row, last->row), std::min(first->column, last->column)},
                     {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

struct Sheet
{
    std::map<int, QStringList> rows; // only rows with a value, by number
    QList<CellRange> mergedRanges;

    void put(CellPosition at, const QString& value, OfficePackage& package)
    {
        auto row = rows.find(at.row);
        if (row == rows.end()) {
            package.hold(kRowBytes);
            row = rows.emplace(at.row, QStringList()).first;
        }
        QStringList& cells = row->second;
        const qsizetype added = std::max<qsizetype>(at.column + 1 - cells.size(), 0);
        package.hold(kCellBytes * (1 + added));
        if (added > 0)
            cells.resize(at.column + 1);
        cells[at.column] = value;
    }
};

QString cellValue(QStringView type, const QString& stored, const QStringList& sharedStrings)
{
    if (stored.isEmpty())
        return {};
    if (type == u"s") {
        bool isIndex = false;
        const int index = stored.toInt(&isIndex);
        if (!isIndex || index < 0 || index >= sharedStrings.size())
            throw PackageRefusal{workbookWords().damaged};
        return sharedStrings[index];
    }
    if (type == u"str" || type == u"inlineStr") // a formula's text result, or a writer's
        return withoutEscapes(stored);          // inline text put in <v> rather than <is>
    if (type == u"b")
        return stored == u"0" ? u"FALSE"_s : u"TRUE"_s;
    if (type == u"e" || type == u"d") // an error such as #N/A, or an ISO 8601 date
        return stored;
    return numberText(stored);
}

// A <c>: cells may leave out their reference, and then follow the one before.
void readCell(XmlPart& part, const QStringList& sharedStrings, CellPosition& position, Sheet& sheet)
{
    const QXmlStreamAttributes attributes = part.xml().attributes();
    const QString type = attributes.value("t"_L1).toString();
    if (const QStringView reference = attributes.value("r"_L1); !reference.isEmpty()) {
        const auto at = cellAt(reference);
        if (!at)
            throw PackageRefusal{workbookWords().damaged};
        position = *at;
    } else if (++position.column >= kMaxColumns) {
        throw PackageRefusal{workbookWords().damaged};
    }
    QString value;
    while (nextChild(part)) {
        if (isElement(part, u"v")) // a formula's cached result too: <f> is skipped
            value = cellValue(type, elementText(part), sharedStrings);
        else if (isElement(part, u"is"))
            value = stringItemText(part);
        else
            skipElement(part);
    }
    if (!value.isEmpty())
        sheet.put(position, value, part.package());
}

void readSheetData(XmlPart& part, const QStringList& sharedStrings, Sheet& sheet)
{
    int rowNumber = 0;
    while (nextChild(part)) {
        if (!isElement(part, u"row")) {
            skipElement(part);
            continue;
        }
        // Hidden rows are read like any other, as Excel's own CSV export keeps them.
        const QXmlStreamAttributes attributes = part.xml().attributes();
        if (const QStringView number = attributes.value("r"_L1); !number.isEmpty())
            rowNumber = number.toInt();
        else
            ++rowNumber;
        if (rowNumber < 1 || rowNumber > kMaxRow)
            throw PackageRefusal{workbookWords().damaged};
        CellPosition position{rowNumber, -1};
        while (nextChild(part)) {
            if (isElement(part, u"c"))
                readCell(part, sharedStrings, position, sheet);
            else
                skipElement(part);
        }
    }
}

void readMergedRanges(XmlPart& part, Sheet& sheet)
{
    while (nextChild(part)) {
        if (isElement(part, u"mergeCell")) {
            if (const auto range = rangeAt(part.xml().attributes().value("ref"_L1))) {
                part.package().hold(sizeof(CellRange));
                sheet.mergedRanges.append(*range);
            }
        }
        skipElement(part);
    }
}

Sheet readWorksheet(XmlPart& part, const QStringList& sharedStrings)
{
    Sheet sheet;
    enterRoot(part);
    while (nextChild(part)) {
        if (isElement(part, u"sheetData"))
            readSheetData(part, sharedStrings, sheet);
        else if (isElement(part, u"mergeCells"))
            readMergedRanges(part, sheet);
        else
            skipElement(part);
    }
    return sheet;
}

// A teacher merges 题型 down over a group of questions and means it for each of them.
// Rows the range covers that hold nothing of their own stay blank, so a range drawn
// past the last question makes no rows of its own.
void fillMergedRanges(Sheet& sheet, OfficePackage& package)
{
    for (const CellRange& range : std::as_const(sheet.mergedRanges)) {
        const auto top = sheet.rows.find(range.first.row);
        if (top == sheet.rows.end() || top->second.size() <= range.first.column)
            continue;
        const QString value = top->second[range.first.column];
        if (value.isEmpty())
            continue;
        for (auto row = top; row != sheet.rows.end() && row->first <= range.last.row; ++row) {
            for (int column = range.first.column; column <= range.last.column; ++column)
                sheet.put({row->first, column}, value, package);
        }
    }
}

QStringList sharedStringsIn(XmlPart& part)
{
    QStringList strings;
    enterRoot(part);
    while (nextChild(part)) {
        if (isElement(part, u"si")) {
            part.package().hold(kCellBytes);
            strings.append(stringItemText(part));
        } else {
            skipElement(part);
        }
    }
    return strings;
}

// Where the workbook's relationships point: the worksheets by relationship id, and
// the shared strings.
struct WorkbookParts
{
    QHash<QString, QString> worksheets;
    QString sharedStrings = u"xl/sharedStrings.xml"_s;
};

// A relationship's target is relative to xl/, or absolute within the package.
QString partNamed(QStringView target)
{
    if (target.startsWith(u'/'))
        return target.mid(1).toString();
    return QDir::cleanPath(u"xl/"_s + target);
}

WorkbookParts workbookParts(XmlPart& part)
{
    WorkbookParts parts;
    enterRoot(part);
    while (nextChild(part)) {
        const QXmlStreamAttributes attributes = part.xml().attributes();
        const QStringView type = attributes.value("Type"_L1);
        const QString target = partNamed(attributes.value("Target"_L1));
        if (type.endsWith(u"/worksheet")) {
            const QString id = attributes.value("Id"_L1).toString();
            part.package().hold(2 * kCellBytes + 2 * (id.size() + target.size()));
            parts.worksheets.insert(id, target);
        } else if (type.endsWith(u"/sharedStrings")) {
            parts.sharedStrings = target;
        }
        skipElement(part);
    }
    return parts;
}

QStringView relationshipId(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() == u"id" && attribute.namespaceUri().endsWith(u"relationships"))
            return attribute.value();
    }
    return {};
}

// The part of the first sheet in the workbook's order that is a worksheet (not a chart)
// and that a teacher sees; nothing when there is none.
QString firstVisibleWorksheet(XmlPart& part, const WorkbookParts& parts)
{
    enterRoot(part);
    while (nextChild(part)) {
        if (!isElement(part, u"sheets")) {
            skipElement(part);
            continue;
        }
        while (nextChild(part)) {
            const QXmlStreamAttributes attributes = part.xml().attributes();
            const QStringView state = attributes.value("state"_L1);
            const QString target = parts.worksheets.value(relationshipId(attributes).toString());
            if (isElement(part, u"sheet") && state != u"hidden" && state != u"veryHidden" &&
                !target.isEmpty())
                return target;
            skipElement(part);
        }
    }
    return {};
}

XlsxReading readPackage(const QByteArray& file)
{
    OfficePackage package(file, workbookWords());
    WorkbookParts parts;
    QString worksheet;
    const QString workbookName = u"xl/workbook.xml"_s;
    const QString relationshipsName = u"xl/_rels/workbook.xml.rels"_s;
    if (package.has(workbookName) && package.has(relationshipsName)) {
        {
            XmlPart relationships(package, relationshipsName);
            parts = workbookParts(relationships);
        }
        XmlPart workbook(package, workbookName);
        worksheet = firstVisibleWorksheet(workbook, parts);
    }
    if (worksheet.isEmpty() || !package.has(worksheet))
        worksheet = u"xl/worksheets/sheet1.xml"_s;
    if (!package.has(worksheet))
        return {{}, kNoWorksheet};

    QStringList sharedStrings;
    if (package.has(parts.sharedStrings)) {
        XmlPart part(package, parts.sharedStrings);
        sharedStrings = sharedStringsIn(part);
    }
    XmlPart part(package, worksheet);
    Sheet sheet = readWorksheet(part, sharedStrings);
    fillMergedRanges(sheet, package);

    XlsxReading reading;
    reading.rows.reserve(static_cast<qsizetype>(sheet.rows.size()));
    for (auto& [number, cells] : sheet.rows)
        reading.rows.append(TableRow{number, std::move(cells)});
    return reading;
}

} // namespace

XlsxReading readXlsxRows(const QByteArray& file)
{
    if (file.size() > kLargestQuestionFile)
        return {{}, fileTooLargeText()};
    // Excel keeps the older format, and any workbook it encrypts, in a Compound File.
    if (file.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return {{}, kOldOrEncrypted};
    try {
        return readPackage(file);
    } catch (const PackageRefusal& refusal) {
        return {{}, refusal.reason};
    }
}

} // namespace korv::exchange
