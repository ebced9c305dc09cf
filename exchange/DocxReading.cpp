#include "DocxReading.h"

#include "exchange/OfficePackage.h"
#include "exchange/QuestionFile.h"

#include <QHash>

#include <array>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

const QString kDocument = u"word/document.xml"_s;
const QString kNumbering = u"word/numbering.xml"_s;
const QString kStyles = u"word/styles.xml"_s;
constexpr int kLevels = 9;
// What a paragraph costs beyond its characters, and a list level or style kept.
constexpr qint64 kParagraphBytes = 64;
constexpr qint64 kDefinitionBytes = 256;

const PackageWords& documentWords()
{
    static const PackageWords words{u"文档"_s, u"文件已损坏，或不是 Word 文档 (.docx)"_s,
                                    u"文档内容过多，请拆分为几个较小的文件后分别导入"_s};
    return words;
}

// An attribute by its local name: Word writes w:val, other writers another prefix or none.
QString attribute(const XmlPart& part, QLatin1StringView name)
{
    for (const QXmlStreamAttribute& attribute : part.xml().attributes()) {
        if (attribute.name() == name)
            return attribute.value().toString();
    }
    return {};
}

// One level of a list: how its numbers look and where they start.
struct ListLevel
{
    int start = 1;
    QString format = u"decimal"_s; // w:numFmt
    QString text;                  // w:lvlText, "%1." with %n the number of level n
};
using ListLevels = std::array<ListLevel, kLevels>;

struct ListNumbering
{
    QString abstractId;
    QHash<int, int> startOverrides; // by level
};

struct Numbering
{
    QHash<QString, ListLevels> abstracts;
    QHash<QString, ListNumbering> lists; // by w:numId
};

std::optional<int> levelIndex(const QString& value)
{
    bool ok = false;
    const int level = value.toInt(&ok);
    return ok && level >= 0 && level < kLevels ? std::optional(level) : std::nullopt;
}

void readLevel(XmlPart& part, ListLevel& level)
{
    while (nextChild(part)) {
        if (isElement(part, u"start"))
            level.start = attribute(part, "val"_L1).toInt();
        else if (isElement(part, u"numFmt"))
            level.format = attribute(part, "val"_L1);
        else if (isElement(part, u"lvlText"))
            level.text = attribute(part, "val"_L1);
        skipElement(part);
    }
}

Numbering readNumbering(XmlPart& part)
{
    Numbering numbering;
    enterRoot(part);
    while (nextChild(part)) {
        if (isElement(part, u"abstractNum")) {
            part.package().hold(kLevels * kDefinitionBytes);
            ListLevels& levels = numbering.abstracts[attribute(part, "abstractNumId"_L1)];
            while (nextChild(part)) {
                const auto index = levelIndex(attribute(part, "ilvl"_L1));
                if (isElement(part, u"lvl") && index)
                    readLevel(part, levels[static_cast<std::size_t>(*index)]);
                else
                    skipElement(part);
            }
        } else if (isElement(part, u"num")) {
            part.package().hold(kDefinitionBytes);
            ListNumbering& list = numbering.lists[attribute(part, "numId"_L1)];
            while (nextChild(part)) {
                if (isElement(part, u"abstractNumId")) {
                    list.abstractId = attribute(part, "val"_L1);
                    skipElement(part);
                } else if (const auto index = levelIndex(attribute(part, "ilvl"_L1));
                           isElement(part, u"lvlOverride") && index) {
                    while (nextChild(part)) {
                        if (isElement(part, u"startOverride"))
                            list.startOverrides.insert(*index, attribute(part, "val"_L1).toInt());
                        skipElement(part);
                    }
                } else {
                    skipElement(part);
                }
            }
        } else {
            skipElement(part);
        }
    }
    return numbering;
}

// Where a paragraph is in a list: w:numPr, given in the paragraph or its style.
struct ListPlace
{
    QString listId;
    int level = 0;
};

// Reads a w:numPr the part is at.
ListPlace readListPlace(XmlPart& part)
{
    ListPlace place;
    while (nextChild(part)) {
        if (isElement(part, u"numId"))
            place.listId = attribute(part, "val"_L1);
        else if (isElement(part, u"ilvl"))
            place.level = levelIndex(attribute(part, "val"_L1)).value_or(0);
        skipElement(part);
    }
    return place;
}

// Paragraph styles that number their paragraphs, as chapter headings usually are, also
// through the style they are based on.
QHash<QString, ListPlace> readStyleLists(XmlPart& part)
{
    QHash<QString, ListPlace> styles;
    QHash<QString, QString> basedOn;
    enterRoot(part);
    while (nextChild(part)) {
        if (!isElement(part, u"style")) {
            skipElement(part);
            continue;
        }
        const QString id = attribute(part, "styleId"_L1);
        while (nextChild(part)) {
            if (isElement(part, u"basedOn")) {
                part.package().hold(kDefinitionBytes);
                basedOn.insert(id, attribute(part, "val"_L1));
                skipElement(part);
                continue;
            }
            if (!isElement(part, u"pPr")) {
                skipElement(part);
                continue;
            }
            while (nextChild(part)) {
                if (isElement(part, u"numPr")) {
                    part.package().hold(kDefinitionBytes);
                    styles.insert(id, readListPlace(part));
                } else {
                    skipElement(part);
                }
            }
        }
    }
    // Word follows a few steps at most; a longer chain may well be a loop.
    constexpr int kMostSteps = 10;
    QHash<QString, ListPlace> inherited;
    for (auto style = basedOn.cbegin(); style != basedOn.cend(); ++style) {
        QString base = style.value();
        for (int step = 0; step < kMostSteps && !styles.contains(style.key()); ++step) {
            if (const auto found = styles.constFind(base); found != styles.cend()) {
                inherited.insert(style.key(), *found);
                break;
            }
            base = basedOn.value(base);
        }
    }
    styles.insert(inherited);
    return styles;
}

QString chineseNumber(int n)
{
    static const QString digits = u"〇一二三四五六七八九"_s;
    if (n < 0 || n >= 100)
        return QString::number(n);
    if (n <= 10)
        return n == 10 ? u"十"_s : QString(digits[n]);
    const QString ones = n % 10 == 0 ? QString() : QString(digits[n % 10]);
    return (n < 20 ? QString() : QString(digits[n / 10])) + u"十"_s + ones;
}

// A, ..., Z, AA, BB, ... as Word counts in letters. Options are labelled with capitals
// in this format, so a list lettered a, b, c reads as options A, B, C.
QString letterNumber(int n)
{
    if (n < 1)
        return QString::number(n);
    return QString((n - 1) / 26 + 1, QChar(u'A' + (n - 1) % 26));
}

// The number as the level's format shows it; nothing for a bullet or an unnumbered level.
std::optional<QString> formattedNumber(const QString& format, int n)
{
    if (format == u"decimal" || format.startsWith(u"decimal"))
        return QString::number(n);
    if (format == u"upperLetter" || format == u"lowerLetter")
        return letterNumber(n);
    if (format.startsWith(u"chineseCounting") || format == u"ideographTraditional" ||
        format == u"taiwaneseCounting" || format == u"japaneseCounting")
        return chineseNumber(n);
    return std::nullopt;
}

// Counts the paragraphs of each list as Word does: a level goes on from its last number,
// and a higher level starting again restarts those below it.
class ListCounter
{
public:
    explicit ListCounter(Numbering numbering) : m_numbering(std::move(numbering)) {}

    // The label of the next paragraph at `place`, "1." or "一、"; empty when it has none.
    QString next(const ListPlace& place)
    {
        const auto list = m_numbering.lists.constFind(place.listId);
        if (list == m_numbering.lists.cend())
            return {};
        const auto abstract = m_numbering.abstracts.constFind(list->abstractId);
        if (abstract == m_numbering.abstracts.cend())
            return {};
        const ListLevels& levels = *abstract;
        auto& counts = m_counts[place.listId];
        const auto startOf = [&](int level) {
            return list->startOverrides.value(level, levels[static_cast<std::size_t>(level)].start);
        };
        auto& count = counts[static_cast<std::size_t>(place.level)];
        count = count ? *count + 1 : startOf(place.level);
        for (int deeper = place.level + 1; deeper < kLevels; ++deeper)
            counts[static_cast<std::size_t>(deeper)].reset();

        // A bullet is no number a question or option could be known by.
        const ListLevel& shownLevel = levels[static_cast<std::size_t>(place.level)];
        if (!formattedNumber(shownLevel.format, *count))
            return {};
        QString label = shownLevel.text;
        for (int level = 0; level < kLevels; ++level) {
            const QString mark = u"%"_s + QString::number(level + 1);
            if (!label.contains(mark))
                continue;
            const auto& shown = counts[static_cast<std::size_t>(level)];
            const auto number = formattedNumber(levels[static_cast<std::size_t>(level)].format,
                                                shown.value_or(startOf(level)));
            if (!number)
                return {};
            label.replace(mark, *number);
        }
        return label;
    }

private:
    Numbering m_numbering;
    QHash<QString, std::array<std::optional<int>, kLevels>> m_counts;
};

// Whether an embedded object is an equation (Equation Editor, MathType) or something else
// shown as a picture.
bool isEquationObject(XmlPart& part)
{
    bool equation = false;
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = part.next();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (isElement(part, u"OLEObject") &&
                part.xml().attributes().value("ProgID"_L1).startsWith(u"Equation"))
                equation = true;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return equation;
}

class DocumentReader
{
public:
    DocumentReader(ListCounter counter, QHash<QString, ListPlace> styleLists)
        : m_counter(std::move(counter)), m_styleLists(std::move(styleLists))
    {
    }

    DocxLines read(XmlPart& part)
    {
        enterRoot(part);
        while (nextChild(part)) {
            if (isElement(part, u"body"))
                readBlocks(part);
            else
                skipElement(part);
        }
        return std::move(m_lines);
    }

private:
    // Paragraphs and tables, also where content controls and the like wrap them.
    void readBlocks(XmlPart& part)
    {
        while (nextChild(part)) {
            if (isElement(part, u"p"))
                addLine(part, readParagraph(part));
            else if (isElement(part, u"tbl"))
                readTable(part);
            else if (isElement(part, u"sdt") || isElement(part, u"sdtContent") ||
                     isElement(part, u"customXml") || isElement(part, u"ins"))
                readBlocks(part);
            else
                skipElement(part);
        }
    }

    void addLine(XmlPart& part, const QString& line)
    {
        part.package().hold(kParagraphBytes + 2 * line.size());
        if (m_line > 0)
            m_lines.text += u'\n';
        m_lines.text += line;
        m_line += 1 + int(line.count(u'\n'));
    }

    // The line a picture or equation met now is on: the paragraph read so far is on the
    // lines after those already added.
    int lineNow(const QString& paragraphSoFar) const
    {
        return m_line + 1 + (m_tableDepth > 0 ? 0 : int(paragraphSoFar.count(u'\n')));
    }

    void readTable(XmlPart& part)
    {
        ++m_tableDepth;
        while (nextChild(part)) {
            if (isElement(part, u"tr")) {
                QStringList cells;
                while (nextChild(part)) {
                    if (isElement(part, u"tc"))
                        cells.append(readCell(part));
                    else
                        skipElement(part);
                }
                addLine(part, cells.join(u'\t'));
            } else if (isElement(part, u"sdt") || isElement(part, u"sdtContent")) {
                readTable(part);
            } else {
                skipElement(part);
            }
        }
        --m_tableDepth;
    }

    // A cell's paragraphs on one line, as a row is one line; a table inside it, the same.
    QString readCell(XmlPart& part)
    {
        QStringList paragraphs;
        while (nextChild(part)) {
            if (isElement(part, u"p")) {
                paragraphs.append(readParagraph(part).replace(u'\n', u' '));
            } else if (isElement(part, u"tbl")) {
                while (nextChild(part)) {
                    if (!isElement(part, u"tr")) {
                        skipElement(part);
                        continue;
                    }
                    while (nextChild(part)) {
                        if (isElement(part, u"tc"))
                            paragraphs.append(readCell(part));
                        else
                            skipElement(part);
                    }
                }
            } else {
                skipElement(part);
            }
        }
        return paragraphs.join(u' ');
    }

    QString readParagraph(XmlPart& part)
    {
        QString text;
        std::optional<ListPlace> place;
        while (nextChild(part)) {
            if (isElement(part, u"pPr"))
                place = readParagraphProperties(part);
            else
                readInline(part, text);
        }
        if (!place)
            return text;
        const QString label = m_counter.next(*place);
        return label.isEmpty() ? text : label + u' ' + text;
    }

    std::optional<ListPlace> readParagraphProperties(XmlPart& part)
    {
        std::optional<ListPlace> place;
        std::optional<ListPlace> styled;
        while (nextChild(part)) {
            if (isElement(part, u"numPr")) {
                place = readListPlace(part);
            } else if (isElement(part, u"pStyle")) {
                const auto style = m_styleLists.constFind(attribute(part, "val"_L1));
                if (style != m_styleLists.cend())
                    styled = *style;
                skipElement(part);
            } else {
                skipElement(part);
            }
        }
        // A paragraph's own numPr wins; numId 0 takes it out of its style's list.
        if (place && place->listId.isEmpty() && styled)
            place->listId = styled->listId;
        return place ? place : styled;
    }

    // What a paragraph holds besides its properties: runs, and what wraps them.
    void readInline(XmlPart& part, QString& text)
    {
        if (isElement(part, u"r")) {
            readRun(part, text);
        } else if (isElement(part, u"oMath") || isElement(part, u"oMathPara")) {
            m_lines.equationLines.append(lineNow(text));
            skipElement(part);
        } else if (isElement(part, u"hyperlink") || isElement(part, u"ins") ||
                   isElement(part, u"moveTo") || isElement(part, u"smartTag") ||
                   isElement(part, u"fldSimple") || isElement(part, u"sdt") ||
                   isElement(part, u"sdtContent") || isElement(part, u"customXml") ||
                   isElement(part, u"bdo") || isElement(part, u"dir")) {
            while (nextChild(part))
                readInline(part, text);
        } else {
            // Deleted text, bookmarks, comments' marks, properties.
            skipElement(part);
        }
    }

    void readRun(XmlPart& part, QString& text)
    {
        while (nextChild(part)) {
            if (isElement(part, u"t")) {
                text += elementText(part);
                continue;
            }
            if (isElement(part, u"tab"))
                text += u'\t';
            else if (isElement(part, u"br") || isElement(part, u"cr"))
                text += u'\n';
            else if (isElement(part, u"noBreakHyphen"))
                text += u'-';
            else if (isElement(part, u"drawing") || isElement(part, u"pict") ||
                     isElement(part, u"AlternateContent"))
                m_lines.pictureLines.append(lineNow(text));
            if (isElement(part, u"object")) {
                (isEquationObject(part) ? m_lines.equationLines : m_lines.pictureLines)
                    .append(lineNow(text));
                continue;
            }
            // Field codes (instrText) and deleted text are not what the page shows.
            skipElement(part);
        }
    }

    ListCounter m_counter;
    QHash<QString, ListPlace> m_styleLists;
    DocxLines m_lines;
    int m_line = 0; // lines added so far
    int m_tableDepth = 0;
};

DocxLines readPackage(const QByteArray& file)
{
    OfficePackage package(file, documentWords());
    if (!package.has(kDocument))
        return {{}, {}, {}, documentWords().damaged};
    Numbering numbering;
    if (package.has(kNumbering)) {
        XmlPart part(package, kNumbering);
        numbering = readNumbering(part);
    }
    QHash<QString, ListPlace> styleLists;
    if (package.has(kStyles)) {
        XmlPart part(package, kStyles);
        styleLists = readStyleLists(part);
    }
    XmlPart part(package, kDocument);
    return DocumentReader(ListCounter(std::move(numbering)), std::move(styleLists)).read(part);
}

} // namespace

DocxLines readDocxLines(const QByteArray& file)
{
    if (file.size() > kLargestQuestionFile)
        return {{}, {}, {}, fileTooLargeText()};
    // Word keeps the older format, and any document it encrypts, in a Compound File.
    if (file.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return {{},
                {},
                {},
                u"文件是 Word 97-2003 文档 (.doc) 或设有密码的文档，请在 Word "
                u"中另存为不设密码的 .docx 后再导入"_s};
    try {
        return readPackage(file);
    } catch (const PackageRefusal& refusal) {
        return {{}, {}, {}, refusal.reason};
    }
}

bool looksLikeDocx(const QByteArray& file)
{
    // Entry names are stored as they are, in each entry's header and again in the
    // package's directory: no zip need be opened, so this may run in any process.
    return file.startsWith("PK\x03\x04") && file.contains(kDocument.toLatin1());
}

} // namespace korv::exchange
