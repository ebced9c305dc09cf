#pragma once

#include "store/AnswerTable.h"
#include "store/ResultTable.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::desk {

struct DeskState;

// Why a student number and name cannot name a result file (too long for their
// field, or holding what a file name must not), in words for the candidate.
// Nothing when they can.
std::optional<QString> candidateNameProblem(const QString& number, const QString& name);

// "第3套试卷" for fixed paper 3, "随机组卷" for the random paper ZNo + 1.
QString paperDesignation(int chosenPaper, int fixedPapers);
// The moment of writing as the result row keeps it: "yyyy/mm/dd hh:mm:ss".
QString submissionTime(const QDateTime& now);

// The candidate's result row when the attempt in `state` is handed in at `now`: the
// paper scored against its keys, under the name the paper was chosen by.
store::ResultRecord resultRecordFor(const DeskState& state, const QDateTime& now);

// Why the desk cannot keep results and journals in `folder`, which it creates when
// missing, in words for the candidate; nothing when a file can be written and removed
// there. Asked at sign-in, so a bad folder is found before the exam, not after it.
std::optional<QString> resultFolderProblem(const QString& folder);

struct StoredResult
{
    QString path;                    // where the result is now
    std::optional<QString> existing; // the same candidate's earlier file, left untouched
};

// Writes the candidate's result file into `folder` (made when missing) as
// number + name + ".mdb": the result row and the answers, written together. The
// file appears whole or not at all; an existing file is
// never replaced: the new result is then kept beside it under a name the grading
// tool does not collect. Throws StoreError when the result cannot be stored.
StoredResult storeResult(const QString& folder, const store::ResultRecord& record,
                         const QList<store::AnswerRow>& answers, const store::DatabaseKey& key);

// Tells the candidate whose result is stored; when it had to go beside the same
// candidate's earlier file `stored.existing`, it names both files.
QString storedResultText(const QString& number, const QString& name, const StoredResult& stored);
// The result could not be stored in `folder`; `cause` is StoreError::cause(). The
// attempt stays open, so it can be handed in again.
QString resultNotStoredText(const QString& folder, const QString& cause);

} // namespace korv::desk
