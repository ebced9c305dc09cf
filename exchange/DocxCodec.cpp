/*
 * Writes questions as a minimal Word package whose paragraphs are the Word-style text lines, and
 * reads a package back by turning its paragraphs into that text and parsing it as such. After
 * reading, it adds one note for each question that held a picture or an equation, naming the
 * question by the number its first line shows. The written package has only three parts: the
 * content types, the package relationships and the document.
 */
#include "exchange/Codecs.h"
#include "exchange/DocxReading.h"
#include "exchange/PackageWriting.h"
#include "exchange/WordText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// A Word document in the Word-style text format: its paragraphs are the format's lines.

constexpr auto kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

// Points the package's officeDocument relationship at word/document.xml.
constexpr auto kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// XML 1.0 has no place for most control characters; a tab is written as Word's own.
QString xmlText(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Characters below 0x20 other than a tab, and U+FFFE and U+FFFF, are dropped, not escaped. A
    // tab closes the open w:t, writes w:tab and reopens a w:t, which depends on documentXml
    // wrapping every non-empty line in a w:t.
    for (QChar c : text) {
        if (c == u'&')
            escaped += u"&amp;"_s;
        else if (c == u'<')
            escaped += u"&lt;"_s;
        else if (c == u'>')
            escaped += u"&gt;"_s;
        else if (c == u'\t')
            escaped += u"</w:t><w:tab/><w:t xml:space=\"preserve\">"_s;
        else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            escaped += c;
    }
    return escaped;
}

QByteArray documentXml(const QStringList& lines)
{
    QString xml =
        uR"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        uR"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"_s;
    for (const QString& line : lines) {
        if (line.isEmpty())
            xml += u"<w:p/>"_s;
        else
            xml += u"<w:p><w:r><w:t xml:space=\"preserve\">"_s + xmlText(line) +
                   u"</w:t></w:r></w:p>"_s;
    }
    // A4 with Word's usual margins, in twentieths of a point.
    xml += uR"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
           uR"(<w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" )"
           uR"(w:header="851" w:footer="992" w:gutter="0"/></w:sectPr>)"
           u"</w:body></w:document>"_s;
    return xml.toUtf8();
}

// The question a line of the document belongs to: the last one that began on it or
// before, named by the number it shows ("第 12 题"); a line before any question by itself.
QString placeOfLine(int line, const QList<int>& starts, const QStringList& lines)
{
    static const QRegularExpression shownNumber(u"^\\s*[（(]?\\s*(\\d+)"_s);
    const auto after = std::upper_bound(starts.begin(), starts.end(), line);
    if (after == starts.begin())
        return u"第 %1 行"_s.arg(line);
    const int start = *(after - 1);
    // Line numbers here are 1-based, hence start - 1. value() gives an empty string past the end,
    // which does not match.
    const QRegularExpressionMatch number = shownNumber.match(lines.value(start - 1));
    if (number.hasMatch())
        return u"第 %1 题"_s.arg(number.captured(1));
    return u"第 %1 行的题目"_s.arg(start);
}

// One line for each question that held a picture or an equation, which the bank has no
// place for.
QStringList leftOutNotes(const DocxLines& document, const QuestionFileReading& reading)
{
    QList<int> starts;
    for (const ImportedQuestion& question : reading.questions)
        starts.append(question.line);
    // Refusals of single questions still mark where a question began, so a picture in a refused
    // question is not laid to the question before it. A whole-file refusal is left out.
    for (const RowRefusal& refusal : reading.refusals) {
        if (!refusal.refusesWholeFile())
            starts.append(refusal.line);
    }
    // placeOfLine's upper_bound needs this order.
    std::sort(starts.begin(), starts.end());
    const QStringList lines = document.text.split(u'\n');
    QStringList notes;
    // Several pictures in one question give the same text, and the set keeps only the first.
    QSet<QString> noted;
    const auto note = [&](const QList<int>& at, const QString& what) {
        for (int line : at) {
            const QString text =
                u"%1含有%2，%2未导入"_s.arg(placeOfLine(line, starts, lines), what);
            if (!noted.contains(text)) {
                noted.insert(text);
                notes.append(text);
            }
        }
    };
    note(document.pictureLines, u"图片"_s);
    note(document.equationLines, u"公式"_s);
    return notes;
}

class DocxCodec final : public QuestionFileCodec
{
public:
    QByteArray write(const QList<Question>& questions) const override
    {
        return zippedPackage({
            {u"[Content_Types].xml"_s, kContentTypes},
            {u"_rels/.rels"_s, kPackageRelationships},
            {u"word/document.xml"_s, documentXml(wordTextLines(questions))},
        });
    }

protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override
    {
        const DocxLines document = readDocxLines(file);
        if (!document.refusal.isEmpty())
            return refusedFile(document.refusal);
        // Once the package has been unpacked, its text is parsed exactly as a Word-style text
        // file.
        QuestionFileReading reading = questionsFromWordText(document.text);
        reading.notes = leftOutNotes(document, reading);
        return reading;
    }
};

} // namespace

std::unique_ptr<QuestionFileCodec> docxCodec()
{
    return std::make_unique<DocxCodec>();
}

} // namespace korv::exchange
