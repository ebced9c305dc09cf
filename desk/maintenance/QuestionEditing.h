#pragma once

#include "store/QuestionType.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace korv::desk {

class QuestionBank;

// The rows from mouse-down to mouse-up, whichever way the mouse went.
std::pair<int, int> orderedBlock(int startRow, int endRow);

// The question asked before `count` questions are deleted.
QString deletionQuestion(int count);

// Why no question of `type` can be added to the `count` it holds; nothing when one can.
std::optional<QString> additionRefusal(store::QuestionType type, int count);

// Why an edit of the bank was not stored, `failure` being one of the texts below or a
// refusal, and that the bank is as it was.
QString bankUnchangedText(const QString& failure);
// What was not stored and why; `cause` is StoreError::cause().
QString questionNotAddedText(const QString& cause);
QString questionsNotDeletedText(const QString& cause);
QString fieldNotStoredText(const QString& subjectId, const QString& cause);

// Appends a new question to `type` and counts it; returns its serial. Throws
// StoreError when the bank cannot store it, with nothing counted.
int addQuestion(QuestionBank& bank, std::array<int, 4>& bankCount, store::QuestionType type);

// Deletes serials first ... last of `type`, renumbers the questions after them and
// counts the deletion, all or nothing. Throws StoreError.
void deleteQuestions(QuestionBank& bank, std::array<int, 4>& bankCount, store::QuestionType type,
                     int first, int last);

} // namespace korv::desk
