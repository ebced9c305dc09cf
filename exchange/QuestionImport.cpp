/*
 * Turns questions read from a file into additions to a bank. planImport sorts them into questions
 * to add and duplicates, and checks each type's room against the bank's highest serials.
 * importMayProceed weighs the file's refusals and that check. rowsToAppend numbers the questions
 * to add after each type's last serial. Both planImport and rowsToAppend read serials from the
 * bank they are given, so both must be given the same bank, or the capacity check and the
 * numbering disagree.
 */
#include "QuestionImport.h"

#include "exchange/QuestionRules.h"

#include <QSet>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// The duplicate key is the type's digit, the trimmed text and all five trimmed options, empty ones
// included. So "  What is a CPU? " and "What is a CPU?" with the same options and type give one
// key.
QString sameness(QuestionType type, const QString& content, const std::array<QString, 5>& options)
{
    QStringList parts{QString::number(typeDigit(type)), content.trimmed()};
    for (const QString& option : options)
        parts.append(option.trimmed());
    // A separator no text holds, so "a|b" + "c" never equals "a" + "b|c".
    return parts.join(QChar(0x1F));
}

// The highest serial per type index, read from subjectid after its first character. A type absent
// from the bank stays 0, and a rest that is not a number counts as 0 because toInt gives 0 on
// failure.
std::array<int, 4> lastSerials(const QList<Question>& bank)
{
    std::array<int, 4> last{};
    for (const Question& question : bank) {
        int& serial = last[static_cast<std::size_t>(typeIndex(typeOfQuestion(question)))];
        serial = std::max(serial, QStringView(question.subjectid).mid(1).toInt());
    }
    return last;
}

} // namespace

ImportPlan planImport(const QList<ImportedQuestion>& questions, const QList<Question>& bank,
                      bool allowDuplicates)
{
    ImportPlan plan;
    // The bank's keys go in first and each kept file question's key after them, so a repeat is
    // caught whether it is in the bank or earlier in the file.
    QSet<QString> seen;
    // Counted only to report the bank's size in the over-capacity message.
    std::array<int, 4> inBank{};
    for (const Question& question : bank) {
        const QuestionType type = typeOfQuestion(question);
        ++inBank[static_cast<std::size_t>(typeIndex(type))];
        if (!allowDuplicates)
            seen.insert(sameness(type, question.Content, question.select));
    }
    // File order decides which of two equal file questions is kept: the first is added, the second
    // is listed as a duplicate.
    for (const ImportedQuestion& question : questions) {
        if (!allowDuplicates) {
            const QString key = sameness(question.type, question.content, question.options);
            if (seen.contains(key)) {
                plan.duplicates.append(question);
                continue;
            }
            seen.insert(key);
        }
        plan.toAdd.append(question);
        ++plan.addedPerType[static_cast<std::size_t>(typeIndex(question.type))];
    }
    // Room is judged by serial, because new serials follow the last one. Say the limit is 100 and
    // the last serial is 95: adding 6 would need serials 96 to 101, so the type is reported.
    const std::array<int, 4> last = lastSerials(bank);
    for (QuestionType type : kQuestionTypes) {
        const auto index = static_cast<std::size_t>(typeIndex(type));
        const int adding = plan.addedPerType[index];
        if (adding > 0 && last[index] + adding > kMostQuestionsOfType) {
            plan.overfullTypes.append(u"%1已有 %2 道，再加入 %3 道将超过 %4 道的上限"_s.arg(
                questionTypeName(type), QString::number(inBank[index]), QString::number(adding),
                QString::number(kMostQuestionsOfType)));
        }
    }
    return plan;
}

// Counts the refusals that concern a single row.
qsizetype refusedRowCount(const QuestionFileReading& reading)
{
    return std::count_if(reading.refusals.cbegin(), reading.refusals.cend(),
                         [](const RowRefusal& refusal) { return !refusal.refusesWholeFile(); });
}

bool importMayProceed(const QuestionFileReading& reading, const ImportPlan& plan, bool skipBad)
{
    // Any refusal the row count leaves out refuses the whole file. For example, 3 refusals of
    // which 2 are row refusals means one whole-file refusal, and then nothing proceeds, whatever
    // skipBad says.
    const bool wholeFileRefused = refusedRowCount(reading) < reading.refusals.size();
    if (wholeFileRefused || !plan.overfullTypes.isEmpty())
        return false;
    // Refused rows stop the import unless skipBad asks to leave them out.
    return reading.refusals.isEmpty() || skipBad;
}

QList<Question> rowsToAppend(const ImportPlan& plan, const QList<Question>& bank)
{
    std::array<int, 4> serial = lastSerials(bank);
    QList<Question> rows;
    rows.reserve(plan.toAdd.size());
    for (const ImportedQuestion& question : plan.toAdd) {
        int& last = serial[static_cast<std::size_t>(typeIndex(question.type))];
        Question row;
        // ++last numbers questions per type in file order: after a last single-choice serial of
        // 12, the next two single-choice questions get 13 and 14.
        row.subjectid = subjectIdFor(question.type, ++last);
        row.Section = question.section;
        row.Content = question.content;
        row.SubjectKey = question.key;
        row.select = question.options;
        rows.append(row);
    }
    return rows;
}

} // namespace korv::exchange
