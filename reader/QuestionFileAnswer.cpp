/*
 * Turns a request for a question file's questions into one text line, and the reader's answer into
 * another, and both back. An answer line starts with F, then holds tagged groups separated by
 * spaces: q and ten question fields, r with a line number and reason, R with the same followed by
 * the question as read, and n with a note. Every text goes through encodedField so no space inside
 * it can shift the fields. Decoding walks the groups in order and gives nothing for the whole line
 * at the first group that does not fit.
 */
#include "QuestionFileAnswer.h"

#include "exchange/Codecs.h"
#include "reader/ReaderFields.h"

#include <QList>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::reader {

namespace {

// One-character tags; the decoder tells groups apart only by these, so they must stay distinct.
constexpr char kReading = 'F';
constexpr char kQuestion = 'q';
constexpr char kRefusal = 'r';
constexpr char kRefusalAsRead = 'R';
constexpr char kNote = 'n';
// line, type, chapter, text, five options, key
constexpr qsizetype kQuestionFields = 10;

// Writes the fields in the order decodeQuestion reads them back: line, type digit, section,
// content, each option, then the key.
void appendQuestion(QList<QByteArray>& fields, const ImportedQuestion& question)
{
    fields << QByteArray::number(question.line) << QByteArray::number(typeDigit(question.type))
           << encodedField(question.section) << encodedField(question.content);
    for (const QString& option : question.options)
        fields << encodedField(option);
    fields << encodedField(question.key);
}

std::optional<QuestionType> typeOfDigit(const QByteArray& field)
{
    bool ok = false;
    const int digit = field.toInt(&ok);
    // A field that is not a number matches no type; so does a digit that no type in kQuestionTypes
    // has.
    for (QuestionType type : kQuestionTypes) {
        if (ok && typeDigit(type) == digit)
            return type;
    }
    return std::nullopt;
}

std::optional<int> lineOf(const QByteArray& field)
{
    bool ok = false;
    const int line = field.toInt(&ok);
    return ok ? std::optional(line) : std::nullopt;
}

// The question whose fields start at `first`.
std::optional<ImportedQuestion> decodeQuestion(const QList<QByteArray>& fields, qsizetype first)
{
    // Checked before any index, so a group cut short at the end of the line fails here rather than
    // reading past it; with 11 fields and first at 1, exactly ten remain and it passes.
    if (fields.size() - first < kQuestionFields)
        return std::nullopt;
    const auto line = lineOf(fields[first]);
    const auto type = typeOfDigit(fields[first + 1]);
    const auto section = decodedField(fields[first + 2]);
    const auto content = decodedField(fields[first + 3]);
    const auto key = decodedField(fields[first + 9]);
    if (!line || !type || !section || !content || !key)
        return std::nullopt;
    ImportedQuestion question{*type, *section, *content, {}, *key, *line};
    for (std::size_t option = 0; option < question.options.size(); ++option) {
        const auto text = decodedField(fields[first + 4 + qsizetype(option)]);
        if (!text)
            return std::nullopt;
        question.options[option] = *text;
    }
    return question;
}

} // namespace

QByteArray questionFileRequest(const QString& path, QuestionFileFormat format)
{
    return QByteArray(kQuestionFileRequest) + formatName(format).toUtf8() + ' ' +
           path.toUtf8().toBase64();
}

QByteArray answerQuestionFileRequest(const QByteArray& request)
{
    // sizeof counts the terminating zero, so one less skips just the two characters of the prefix;
    // what is left must be the format's name and the base64 path, which holds no space.
    const QList<QByteArray> fields =
        request.mid(qsizetype(sizeof(kQuestionFileRequest)) - 1).split(' ');
    const auto format = fields.size() == 2 ? formatNamed(QString::fromUtf8(fields[0]))
                                           : std::optional<QuestionFileFormat>();
    // A request that cannot be parsed still gets a reading with a refusal, so the asker receives
    // one answer line for every request it sends.
    if (!format)
        return encodeQuestionFileReading(refusedFile(u"读取程序不认识这个请求"_s));
    return encodeQuestionFileReading(
        readQuestionFile(QString::fromUtf8(QByteArray::fromBase64(fields[1])), *format));
}

QByteArray encodeQuestionFileReading(const QuestionFileReading& reading)
{
    QList<QByteArray> fields{QByteArray(1, kReading)};
    for (const ImportedQuestion& question : reading.questions) {
        fields << QByteArray(1, kQuestion);
        appendQuestion(fields, question);
    }
    for (const RowRefusal& refusal : reading.refusals) {
        fields << QByteArray(1, refusal.asRead ? kRefusalAsRead : kRefusal)
               << QByteArray::number(refusal.line) << encodedField(refusal.reason);
        if (refusal.asRead)
            appendQuestion(fields, *refusal.asRead);
    }
    for (const QString& note : reading.notes)
        fields << QByteArray(1, kNote) << encodedField(note);
    return fields.join(' ');
}

std::optional<QuestionFileReading> decodeQuestionFileReading(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    // Splitting an empty line still gives one empty field, so first() always has something to
    // compare.
    if (fields.first() != QByteArray(1, kReading))
        return std::nullopt;
    QuestionFileReading reading;
    qsizetype next = 1;
    while (next < fields.size()) {
        const QByteArray& kind = fields[next];
        if (kind == QByteArray(1, kQuestion)) {
            std::optional<ImportedQuestion> question = decodeQuestion(fields, next + 1);
            if (!question)
                return std::nullopt;
            reading.questions.append(*std::move(question));
            next += 1 + kQuestionFields;
            continue;
        }
        if (kind == QByteArray(1, kNote)) {
            // A note tag with nothing after it is rejected rather than read past the end.
            const auto note = next + 1 < fields.size() ? decodedField(fields[next + 1])
                                                       : std::optional<QString>();
            if (!note)
                return std::nullopt;
            reading.notes.append(*note);
            next += 2;
            continue;
        }
        const bool asRead = kind == QByteArray(1, kRefusalAsRead);
        if (!asRead && kind != QByteArray(1, kRefusal))
            return std::nullopt;
        // A refusal needs its tag, line and reason; the question that follows R is checked for
        // length by decodeQuestion.
        if (fields.size() - next < 3)
            return std::nullopt;
        const auto refusedLine = lineOf(fields[next + 1]);
        const auto reason = decodedField(fields[next + 2]);
        if (!refusedLine || !reason)
            return std::nullopt;
        RowRefusal refusal{*refusedLine, *reason, std::nullopt};
        next += 3;
        if (asRead) {
            refusal.asRead = decodeQuestion(fields, next);
            if (!refusal.asRead)
                return std::nullopt;
            next += kQuestionFields;
        }
        reading.refusals.append(std::move(refusal));
    }
    return reading;
}

} // namespace korv::reader
