#pragma once

#include "tally/ResultCollection.h"
#include "tally/ScoreAnalysis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korv::tally {

// The candidates whose answers the analysis takes, in the summary's order, and the
// collected files whose answers it leaves out, with why.
struct AnalysisInput
{
    QList<CandidateAnswers> candidates;
    QList<SkippedFile> unanalysed;
};

// `bankTexts` are the bank's question texts by subjectid: a file naming a question the
// bank does not hold was answered on another bank, and is left out. Without a bank
// nothing can be checked, and every readable answer table is taken.
AnalysisInput analysisInput(const Collection& collection,
                            const std::optional<QHash<QString, QString>>& bankTexts);

} // namespace korv::tally
