#include "PaperPdf.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "desk/answering/QuestionTexts.h"
#include "store/ResultTable.h"
#include "ui/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <memory>
#include <vector>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

constexpr int kDotsPerInch = 300;
constexpr qreal kMarginMillimetres = 18;
constexpr int kKeysPerRow = 5;

// A part of the paper that never runs over a page end: the title block, a heading, one
// question with its options, one row of keys.
struct Piece
{
    std::unique_ptr<QTextDocument> text;
    bool keepWithNext = false; // a heading stays on the page of what it heads
    bool newPage = false;
};

// Where a piece goes on its page, and which of its lines: all of them, or for a piece
// longer than a page the slice from `from` to `to` of its own height.
struct Placement
{
    const Piece* piece;
    qreal top;
    qreal from = 0;
    qreal to = -1; // below 0: the whole piece
};

// Calls visit(line, where its block is) for every line of `text`, top to bottom. A
// piece is cut between pages only at the top of a line, never inside one.
template <typename Visit> void forEachLine(const QTextDocument& text, Visit visit)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            visit(layout->lineAt(i), layout->position());
    }
}

QString chineseOrdinal(int n)
{
    static const QString digits = u"一二三四五六七八九十"_s;
    return n >= 1 && n <= digits.size() ? QString(digits[n - 1]) : QString::number(n);
}

// Breaks inside a question's own text stay within its paragraph, so its hanging
// indent holds for every line.
QString oneParagraph(QString text)
{
    text.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

QString numbered(int number, const QString& text)
{
    return QString::number(number) + u". "_s + text;
}

class PaperLayout
{
public:
    explicit PaperLayout(QPdfWriter& writer)
        : m_writer(writer), m_body(interfaceFont(11)), m_heading(titleFont(12)),
          m_title(titleFont(18)), m_foot(interfaceFont(9))
    {
        const QRectF area = writer.pageLayout().paintRectPixels(kDotsPerInch);
        m_width = area.width();
        m_footHeight = 2 * QFontMetricsF(m_foot, &writer).height();
        m_bodyHeight = area.height() - m_footHeight;
        m_gap = 0.5 * QFontMetricsF(m_body, &writer).height();
        // Every question's text starts where the widest number on a paper ends.
        m_numberHang = widthOf(u"9999. "_s, m_body);
    }

    void addPaper(const PrintedPaper& paper, bool withKeys);
    void paint(QPainter& painter);

private:
    Piece& newPiece(const QFont& font);
    // A paragraph whose lines after the first begin `hang` further in than it does,
    // the whole `indent` in from the margin.
    void addParagraph(QTextCursor& cursor, const QString& text, qreal indent, qreal hang,
                      bool first);
    void addQuestion(int number, QuestionType type, const Question& question);
    void addKeys(const PrintedPaper& paper);
    std::vector<std::vector<Placement>> paginate();
    // What must fit on a page for `piece` to start there: all of it, or the first line
    // of one longer than a page.
    qreal leastHeight(const Piece& piece) const;
    qreal widthOf(const QString& text, const QFont& font) const
    {
        return QFontMetricsF(font, &m_writer).horizontalAdvance(text);
    }

    QPdfWriter& m_writer;
    QFont m_body;
    QFont m_heading;
    QFont m_title;
    QFont m_foot;
    qreal m_width = 0;
    qreal m_bodyHeight = 0;
    qreal m_footHeight = 0;
    qreal m_gap = 0;
    qreal m_numberHang = 0;
    std::vector<Piece> m_pieces;
};

Piece& PaperLayout::newPiece(const QFont& font)
{
    auto text = std::make_unique<QTextDocument>();
    text->documentLayout()->setPaintDevice(&m_writer);
    text->setDefaultFont(font);
    text->setDocumentMargin(0);
    // A run of Latin letters or digits longer than the line breaks anywhere rather
    // than run off the page.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setDefaultTextOption(option);
    text->setTextWidth(m_width);
    m_pieces.push_back({std::move(text), false, false});
    return m_pieces.back();
}

void PaperLayout::addParagraph(QTextCursor& cursor, const QString& text, qreal indent, qreal hang,
                               bool first)
{
    QTextBlockFormat format;
    format.setLeftMargin(indent + hang);
    format.setTextIndent(-hang);
    if (first)
        cursor.setBlockFormat(format);
    else
        cursor.insertBlock(format);
    cursor.insertText(oneParagraph(text));
}

void PaperLayout::addPaper(const PrintedPaper& paper, bool withKeys)
{
    int total = 0;
    int fullMarks = 0;
    for (int t = 0; t < 4; ++t) {
        total += paper.perType[t];
        fullMarks += paper.perType[t] * paper.marks[t];
    }

    Piece& head = newPiece(m_body);
    QTextCursor cursor(head.text.get());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat titleFormat;
    titleFormat.setFont(m_title);
    cursor.setBlockFormat(centred);
    cursor.insertText(oneParagraph(paper.title), titleFormat);
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText(
        u"%1　　共 %2 题，满分 %3 分"_s.arg(paper.paperName).arg(total).arg(fullMarks));
    QTextBlockFormat candidate;
    candidate.setTopMargin(m_gap * 2);
    cursor.insertBlock(candidate);
    cursor.insertText(u"姓名：________________　　　学号：________________"_s);

    int number = 0;
    int section = 0;
    for (const QuestionType type : kQuestionTypes) {
        const int t = typeIndex(type);
        if (paper.perType[t] <= 0)
            continue;
        Piece& heading = newPiece(m_heading);
        heading.keepWithNext = true;
        QTextCursor(heading.text.get())
            .insertText(u"%1、%2（共 %3 题，每题 %4 分，共 %5 分）"_s.arg(chineseOrdinal(++section))
                            .arg(resultTypeName(type))
                            .arg(paper.perType[t])
                            .arg(paper.marks[t])
                            .arg(paper.perType[t] * paper.marks[t]));
        for (int i = 0; i < paper.perType[t] && number < paper.questions.size(); ++i) {
            addQuestion(number + 1, type, paper.questions[number]);
            ++number;
        }
    }
    if (withKeys)
        addKeys(paper);
}

void PaperLayout::addQuestion(int number, QuestionType type, const Question& question)
{
    QTextCursor cursor(newPiece(m_body).text.get());
    addParagraph(cursor, numbered(number, question.Content), 0, m_numberHang, true);
    const qreal optionHang = widthOf(optionCaption(0, {}), m_body);
    // As on the candidate's screen: an option without text is left out, the others keep
    // their letters.
    for (int k = 0; k < optionPlaces(type); ++k) {
        if (!question.select[std::size_t(k)].isEmpty())
            addParagraph(cursor, optionCaption(k, question.select[std::size_t(k)]), m_numberHang,
                         optionHang, false);
    }
    if (type == QuestionType::TrueFalse)
        addParagraph(
            cursor, u"□ %1　　　□ %2"_s.arg(trueFalseCaption(0, false), trueFalseCaption(1, false)),
            m_numberHang, 0, false);
}

void PaperLayout::addKeys(const PrintedPaper& paper)
{
    Piece& head = newPiece(m_title);
    head.newPage = true;
    head.keepWithNext = true;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor cursor(head.text.get());
    cursor.setBlockFormat(centred);
    cursor.insertText(u"参考答案"_s);
    QTextCharFormat bodyFormat;
    bodyFormat.setFont(m_body);
    cursor.insertBlock(centred, bodyFormat);
    cursor.insertText(oneParagraph(paper.title) + u"　　"_s + paper.paperName);

    // Equal columns, so the keys of a type line up row under row.
    QTextTableFormat columns;
    columns.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    columns.setBorder(0);
    columns.setCellPadding(0);
    columns.setCellSpacing(0);
    columns.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    columns.setColumnWidthConstraints(QList<QTextLength>(
        kKeysPerRow, QTextLength(QTextLength::PercentageLength, 100.0 / kKeysPerRow)));
    int number = 0;
    int section = 0;
    for (const QuestionType type : kQuestionTypes) {
        const int t = typeIndex(type);
        if (paper.perType[t] <= 0)
            continue;
        Piece& heading = newPiece(m_heading);
        heading.keepWithNext = true;
        QTextCursor(heading.text.get())
            .insertText(u"%1、%2"_s.arg(chineseOrdinal(++section), resultTypeName(type)));
        // Choice keys are a few letters and true/false keys one word, five to a row; a
        // fill-in key may be a phrase and has a row of its own.
        const int end = std::min<int>(number + paper.perType[t], paper.questions.size());
        while (number < end) {
            QTextCursor row(newPiece(m_body).text.get());
            if (type == QuestionType::FillIn) {
                addParagraph(
                    row, numbered(number + 1, printedKey(type, paper.questions[number].SubjectKey)),
                    0, m_numberHang, true);
                ++number;
                continue;
            }
            QTextTable* cells = row.insertTable(1, kKeysPerRow, columns);
            for (int column = 0; column < kKeysPerRow && number < end; ++column, ++number)
                cells->cellAt(0, column).firstCursorPosition().insertText(
                    numbered(number + 1, printedKey(type, paper.questions[number].SubjectKey)));
        }
    }
}

qreal PaperLayout::leastHeight(const Piece& piece) const
{
    const qreal height = piece.text->size().height();
    if (height <= m_bodyHeight)
        return height;
    const QTextLayout* first = piece.text->begin().layout();
    return first->position().y() + first->lineAt(0).y() + first->lineAt(0).height();
}

std::vector<std::vector<Placement>> PaperLayout::paginate()
{
    std::vector<std::vector<Placement>> pages(1);
    qreal y = 0; // how far down the current page is filled
    const auto startPage = [&] {
        if (!pages.back().empty())
            pages.emplace_back();
        y = 0;
    };
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        Piece& piece = m_pieces[i];
        qreal needed = leastHeight(piece);
        if (piece.keepWithNext && i + 1 < m_pieces.size())
            needed += m_gap + leastHeight(m_pieces[i + 1]);
        if (piece.newPage || (y > 0 && y + m_gap + needed > m_bodyHeight))
            startPage();
        // A piece longer than a page goes on over the next pages, each part ending
        // before the first line that would not fit whole.
        qreal pageTop = y > 0 ? y + m_gap : 0;
        qreal from = 0;
        if (piece.text->size().height() > m_bodyHeight) {
            forEachLine(*piece.text, [&](const QTextLine& line, QPointF block) {
                const qreal top = block.y() + line.y();
                if (pageTop + top + line.height() - from <= m_bodyHeight)
                    return;
                pages.back().push_back({&piece, pageTop, from, top});
                startPage();
                pageTop = 0;
                from = top;
            });
            pages.back().push_back({&piece, pageTop, from, piece.text->size().height()});
        } else {
            pages.back().push_back({&piece, pageTop});
        }
        y = pageTop + piece.text->size().height() - from;
    }
    return pages;
}

void PaperLayout::paint(QPainter& painter)
{
    const std::vector<std::vector<Placement>> pages = paginate();
    const int count = static_cast<int>(pages.size());
    for (int page = 0; page < count; ++page) {
        if (page > 0)
            m_writer.newPage();
        for (const Placement& placement : pages[page]) {
            painter.save();
            painter.translate(0, placement.top - placement.from);
            const QTextDocument& text = *placement.piece->text;
            if (placement.to < 0) {
                text.documentLayout()->draw(&painter, {});
            } else {
                // Line by line: a clipping path would hide the lines of the slices
                // before and after from the eye but leave them in the file's text.
                forEachLine(text, [&](const QTextLine& line, QPointF block) {
                    const qreal top = block.y() + line.y();
                    if (top >= placement.from && top < placement.to)
                        line.draw(&painter, block);
                });
            }
            painter.restore();
        }
        painter.setFont(m_foot);
        painter.drawText(QRectF(0, m_bodyHeight, m_width, m_footHeight), Qt::AlignCenter,
                         pageFootText(page + 1, count));
    }
}

} // namespace

QString printedKey(QuestionType type, const QString& key)
{
    if (type == QuestionType::TrueFalse) {
        for (const int option : {0, 1}) {
            if (answerMatches(answerLetters(type, optionCode(option), {}), key))
                return trueFalseCaption(option, false);
        }
    }
    if (type == QuestionType::FillIn)
        return shownFillInKey(key);
    return key;
}

QString pageFootText(int page, int pages)
{
    return u"第 %1 页 共 %2 页"_s.arg(page).arg(pages);
}

QByteArray paperPdf(const PrintedPaper& paper, bool withKeys)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                        kMarginMillimetres),
                              QPageLayout::Millimeter);
        writer.setTitle(paper.title);
        writer.setCreator(u"korvane"_s);
        PaperLayout layout(writer);
        layout.addPaper(paper, withKeys);
        QPainter painter(&writer);
        layout.paint(painter);
    }
    return buffer.data();
}

} // namespace korv::desk
