#pragma once

#include "store/QuestionTable.h"
#include "store/QuestionType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace korv::exchange {

// One question as a file gives it, before it has a serial in the bank.
struct ImportedQuestion
{
    store::QuestionType type = store::QuestionType::SingleChoice;
    QString section; // empty: no chapter, and it stays so in the bank
    QString content;
    std::array<QString, 5> options; // A ... E
    QString key;                    // in the bank's form once settled
    int line = 0;                   // the file's own row or line number

    bool operator==(const ImportedQuestion&) const = default;
};

// Why a row or line did not become a question. Line 0 is the file as a whole: not of
// its claimed format, damaged, empty, too large, of an unknown encoding.
struct RowRefusal
{
    int line = 0;
    QString reason; // in Chinese
    // The question as the file gave it, blanks around its texts aside, when the reader
    // got that far: the preview shows what was refused, not only where.
    std::optional<ImportedQuestion> asRead;

    bool refusesWholeFile() const { return line == 0; }

    bool operator==(const RowRefusal&) const = default;
};

struct QuestionFileReading
{
    QList<ImportedQuestion> questions; // in file order, settled
    QList<RowRefusal> refusals;        // in file order
    // What the file held that was left out while its questions were read, one line each
    // for the user: "第 12 题含有图片，图片未导入".
    QStringList notes{};
};

enum class QuestionFileFormat
{
    Xlsx,
    Xls,
    Csv,
    WordText,
    Gift,
    Aiken,
    Docx
};

// The names korvbank takes: xlsx, xls, csv, txt, gift, aiken, docx (any case).
std::optional<QuestionFileFormat> formatNamed(QStringView name);
QString formatName(QuestionFileFormat format);
// By the extension. Aiken files are plain text too, so they are never guessed.
std::optional<QuestionFileFormat> formatOfPath(const QString& path);

// Far beyond a bank's 4 x 9999 questions in any format (a full bank of long questions is
// 17 MB as CSV), and small enough that a file and what a reader makes of it stay within a
// lab PC's memory.
inline constexpr qsizetype kLargestQuestionFile = qsizetype(64) * 1024 * 1024;

// A reading of no questions with one refusal on line 0: the file as a whole.
QuestionFileReading refusedFile(const QString& reason);
// Why a file over `largest` bytes is refused.
QString fileTooLargeText(qsizetype largest = kLargestQuestionFile);

// Reading and writing one format. Readers take the file's bytes: a file is untrusted,
// so a reader refuses what it cannot hold in bounded memory rather than trying.
class QuestionFileCodec
{
public:
    virtual ~QuestionFileCodec() = default;
    // A file over largestFile() is refused before the format's reader sees it.
    QuestionFileReading read(const QByteArray& file) const;
    // What the format's reader takes while it stays within the memory import may use.
    virtual qsizetype largestFile() const { return kLargestQuestionFile; }
    // Whether the format has a form for questions of this type: write() leaves out
    // those it has none for, and the caller tells the user how many.
    virtual bool canHold(store::QuestionType) const { return true; }
    // Questions in bank order; the type is the first digit of the subjectid.
    virtual QByteArray write(const QList<store::Question>& questions) const = 0;

protected:
    virtual QuestionFileReading readWithinLimit(const QByteArray& file) const = 0;
};

} // namespace korv::exchange
