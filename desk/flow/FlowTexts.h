#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace korv::core {
struct PaperSettings;
} // namespace korv::core

namespace korv::desk {

// The texts of the sign-in, paper choice and password windows, composed exactly as
// the windows show them; CR (13) alone is the line break.

// Why the sign-in window does not take this number and name, in words for the
// candidate; nothing when it does. Only an empty box is refused as such: blanks are
// taken as typed, and what is typed must be able to name the result file.
std::optional<QString> signInProblem(const QString& number, const QString& name);

// What the sign-in says to a 学号 that has handed in already: under `name`, at
// `handedIn`. With `retakeAllowed` it asks whether to sit the exam again, otherwise it
// sends the candidate to the teacher.
QString handedInText(const QString& number, const QString& name, const QDateTime& handedIn,
                     bool retakeAllowed);
QString handedInTitle();

// The paper choice window's introduction for the mode in settings.isExamination().
QString introductionText(const core::PaperSettings& settings, const QString& candidateName);
// 第01套试卷 … (第01套练习卷 … in practice mode), then 随机组卷.
QStringList paperEntries(const core::PaperSettings& settings);
QString paperConfirmationText(const QString& entry);
// The 1-based entry that the paper choice's typed or chosen `text` names: the entry it
// spells exactly, or the entry of that number (blanks around and full-width digits
// allowed, so "3" and "３" are 第03套试卷). 0 when it names none.
int chosenPaperOf(const QStringList& entries, const QString& text);
// Why the paper choice does not take `text`, which names none of its `entryCount`
// entries.
QString unknownPaperText(const QString& text, qsizetype entryCount);
// What the password window asks the candidate to check.
QString passwordConfirmationText(const QString& candidateNumber, const QString& candidateName,
                                 int chosenPaper, int fixedPapers);
// The typed password counts without the blanks around it; case matters.
bool passwordMatches(const QString& mima, const QString& typed);

// Why the desk could not take its single-copy lock at `lockPath`. Only a lock held by
// another running desk means a second copy; every other cause is named as itself.
QString lockFailureText(QLockFile::LockError error, const QString& lockPath);

} // namespace korv::desk
