/*
 * Sorts the collected files, in collection order, into candidates to analyse and files left out
 * with a reason. An unreadable answer table keeps its own reading problem. When a bank is given, a
 * table that names any question the bank lacks is left out too.
 */
#include "AnalysisInput.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

std::optional<QString> questionNotInBank(const QList<AnswerRow>& rows,
                                         const QHash<QString, QString>& bankTexts)
{
    // Stops at the first row whose subjectid the bank lacks, so the reason names that one question
    // only; an empty table gives nullopt and is taken.
    for (const AnswerRow& row : rows) {
        if (!bankTexts.contains(row.subjectid))
            return u"题号 %1 不在题库中，这份试卷不是在这个题库上做的"_s.arg(row.subjectid);
    }
    return std::nullopt;
}

} // namespace

AnalysisInput analysisInput(const Collection& collection,
                            const std::optional<QHash<QString, QString>>& bankTexts)
{
    AnalysisInput input;
    for (qsizetype i = 0; i < collection.answers.size(); ++i) {
        const CollectedAnswers& file = collection.answers[i];
        if (const auto* problem = std::get_if<QString>(&file.reading)) {
            input.unanalysed.append({file.fileName, *problem});
            continue;
        }
        const QList<AnswerRow>& rows = std::get<QList<AnswerRow>>(file.reading);
        if (bankTexts) {
            if (const std::optional<QString> problem = questionNotInBank(rows, *bankTexts)) {
                input.unanalysed.append({file.fileName, *problem});
                continue;
            }
        }
        // Paired by position: records[i] must be the record of answers[i], and records must be at
        // least as long as answers.
        const ResultRecord& record = collection.records[i];
        input.candidates.append({record.学号, record.姓名, record.总分, rows});
    }
    return input;
}

} // namespace korv::tally
