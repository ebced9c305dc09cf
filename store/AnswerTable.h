#pragma once

#include "store/QuestionType.h"

#include <QList>
#include <QString>

#include <variant>

namespace korv::store {

class Database;

// One row of table 答题: what a candidate gave for one question of the paper.
struct AnswerRow
{
    int position = 0; // 1-based, in paper order
    QuestionType type = QuestionType::SingleChoice;
    QString subjectid;
    QString answer; // letters in A…E order, Y/N, or the fill-in text; empty: unanswered
    QString key;    // the question's key as the paper held it
    bool right = false;
    int marks = 0;

    bool operator==(const AnswerRow&) const = default;
};

// The table of a candidate's result file, beside 成绩.
void createAnswerTable(Database& database);
void appendAnswers(Database& database, const QList<AnswerRow>& rows);

// What a result file from outside may hold: answers and keys of at most 1000
// characters, 200 000 in all, and four types of at most 9999 questions each. A
// genuine paper stays far below; the bounds keep a forged one from filling memory.
inline constexpr int kLongestAnswerText = 1000;
inline constexpr int kMostAnswerCharacters = 200'000;
inline constexpr int kMostAnswerRows = 4 * 9999;

// The rows of a result file from outside in position order, or why they cannot be
// analysed, in words for the teacher: the table is missing, has other columns, a
// position repeats or is out of order, a type or subjectid is no question's, a
// text is longer than kLongestAnswerText, the texts hold more than
// kMostAnswerCharacters in all, there are more than kMostAnswerRows rows.
using AnswerRowsReading = std::variant<QList<AnswerRow>, QString>;
AnswerRowsReading readAnswersChecked(Database& database);

} // namespace korv::store
