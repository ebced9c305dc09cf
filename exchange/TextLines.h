#pragma once

#include "exchange/QuestionFile.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <variant>

namespace korv::exchange {

// What the plain-text question formats (Word text, GIFT, Aiken) share: the file's
// text, its lines, and the bounds a reading of an untrusted file keeps to.

// A full bank of long questions is 7 MB as Word text or GIFT. Reading text takes
// several times its size in lines and entries, so larger files would pass the memory an
// import may use.
inline constexpr qsizetype kLargestTextFile = qsizetype(16) * 1024 * 1024;

// The decoded text, or the refusal of the whole file (line 0): not text
// of a known encoding, or blank.
std::variant<QString, RowRefusal> questionFileText(const QByteArray& file);

// Calls visit(number, line) for every line, numbered from 1, without its end (LF,
// CRLF, or a lone CR as old Mac editors write), until visit returns false. The lines
// are views into `text`: a file of millions of short lines costs no list of them.
template <typename Visit> void forEachLine(QStringView text, Visit&& visit)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (int number = 1; start < size; ++number) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!visit(number, text.sliced(start, end - start)))
            return;
        if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

// A line pattern and the characters a line it matches can begin with. Trying a
// pattern costs far more than looking at one character, and a file may hold millions
// of lines that begin none of them.
struct LinePattern
{
    QRegularExpression pattern;
    QStringView firstCharacters; // empty: any
};

// Nothing when the line does not match (even an empty QRegularExpressionMatch costs
// an allocation). `line` must not be empty.
std::optional<QRegularExpressionMatch> matchOf(const LinePattern& pattern, QStringView line);

// The lines of a bank text that hold something, for writers whose formats end a
// question at a blank line or read blank lines as nothing.
QStringList nonBlankLines(const QString& text);

// How many of a bank question's options a writer gives: up to the last one with text,
// and for single choice no more than the A ... D the answering page shows (a fifth
// column may hold an old value nobody sees); none for the other types.
int writtenOptionCount(const ImportedQuestion& question);

// The refusal of a choice question with more options than the bank's five columns.
QString tooManyOptionsReason(int optionCount);

// Gathers a reading in file order. Every entry costs a few hundred bytes beyond its
// text, so a file of millions of tiny entries would take gigabytes; no bank holds
// more than 4 × 9999 questions, so past kMostEntries the file is refused as a whole.
class QuestionCollector
{
public:
    static constexpr qsizetype kMostEntries = 100'000;

    // Settles the question and keeps it, or keeps its refusal at its line.
    void add(ImportedQuestion question);
    void refuse(int line, const QString& reason,
                std::optional<ImportedQuestion> asRead = std::nullopt);
    // The reader stops once this is true: the rest cannot change the outcome.
    bool full() const;
    // When full, only the refusal of the whole file; when nothing at all was found,
    // the refusal of the whole file for `nothingFound`.
    QuestionFileReading finished(const QString& nothingFound) &&;

private:
    QuestionFileReading m_reading;
};

} // namespace korv::exchange
