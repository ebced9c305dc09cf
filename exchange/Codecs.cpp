/*
 * Maps each question file format to its codec, reads a file under a size cap before passing its
 * bytes to that codec, and writes bytes to disk through QSaveFile.
 */
#include "Codecs.h"

#include <QFile>
#include <QSaveFile>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

std::unique_ptr<QuestionFileCodec> codecFor(QuestionFileFormat format)
{
    switch (format) {
    case QuestionFileFormat::Xlsx:
        return xlsxCodec();
    case QuestionFileFormat::Xls:
        return xlsCodec();
    case QuestionFileFormat::Csv:
        return csvCodec();
    case QuestionFileFormat::WordText:
        return wordTextCodec();
    case QuestionFileFormat::Gift:
        return giftCodec();
    case QuestionFileFormat::Docx:
        return docxCodec();
    case QuestionFileFormat::Aiken:
        break;
    }
    // Aiken, and any value outside the listed cases, ends here.
    return aikenCodec();
}

QuestionFileReading readQuestionFile(const QString& path, QuestionFileFormat format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusedFile(u"无法打开文件：%1"_s.arg(file.errorString()));
    if (file.size() > kLargestQuestionFile)
        return refusedFile(fileTooLargeText());
    // Reading one byte past the cap catches a file that grew after its size was checked.
    const QByteArray bytes = file.read(kLargestQuestionFile + 1);
    if (bytes.size() > kLargestQuestionFile)
        return refusedFile(fileTooLargeText());
    if (bytes.isEmpty())
        return refusedFile(u"文件是空的"_s);
    return codecFor(format)->read(bytes);
}

std::optional<QString> writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed open, a short
    // write or a failed commit leaves the target file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace korv::exchange
