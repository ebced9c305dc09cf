/*
 * Turns a file reading and its import plan into preview rows. Each read question is marked as a
 * duplicate when its line matches the next entry of the plan's duplicates, and is otherwise marked
 * as added. Each refusal that is not of the whole file becomes a refused row, showing the question
 * as read when the reader got that far. A final stable sort by line puts all rows back in file
 * order.
 */
#include "ImportPreviewRows.h"

#include "exchange/ImportTexts.h"
#include "exchange/QuestionRules.h"

#include <QStringList>

#include <algorithm>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

ImportPreviewRow rowOf(const ImportedQuestion& question, ImportPreviewRow::Outcome outcome,
                       const QString& problem)
{
    QStringList options;
    // Empty options are left out, but each kept option keeps the letter of its position: with only
    // options[3] filled, the text reads "D. …", not "A. …".
    for (std::size_t i = 0; i < question.options.size(); ++i) {
        if (!question.options[i].isEmpty())
            options.append(u"%1. %2"_s.arg(QChar(u'A' + int(i)), question.options[i]));
    }
    return {question.line,
            outcome,
            questionTypeName(question.type),
            question.content,
            options.join(u'　'),
            writtenKey(question),
            problem};
}

} // namespace

QList<ImportPreviewRow> importPreviewRows(const QuestionFileReading& reading,
                                          const ImportPlan& plan)
{
    QList<ImportPreviewRow> rows;
    rows.reserve(reading.questions.size() + reading.refusals.size());
    // The plan keeps the reading's order, so its duplicates come up one after another.
    qsizetype duplicate = 0;
    for (const ImportedQuestion& question : reading.questions) {
        // One index walks the duplicates alongside the questions, so each question costs a single
        // comparison.
        if (duplicate < plan.duplicates.size() &&
            plan.duplicates[duplicate].line == question.line) {
            ++duplicate;
            rows.append(rowOf(question, ImportPreviewRow::Outcome::Duplicate, duplicateReason()));
        } else {
            rows.append(rowOf(question, ImportPreviewRow::Outcome::Added, QString()));
        }
    }
    for (const RowRefusal& refusal : reading.refusals) {
        if (refusal.refusesWholeFile())
            continue;
        if (refusal.asRead) {
            ImportPreviewRow row =
                rowOf(*refusal.asRead, ImportPreviewRow::Outcome::Refused, refusal.reason);
            // The row takes the refusal's line, so it sorts where the refusal was reported.
            row.line = refusal.line;
            rows.append(row);
        } else {
            rows.append(
                {refusal.line, ImportPreviewRow::Outcome::Refused, {}, {}, {}, {}, refusal.reason});
        }
    }
    // The sort is stable and questions were appended first, so a question and a refusal on the
    // same line keep that order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const ImportPreviewRow& a, const ImportPreviewRow& b) { return a.line < b.line; });
    return rows;
}

} // namespace korv::exchange
