#pragma once

#include "store/QuestionType.h"

#include <QList>
#include <QString>

#include <array>

namespace korv {

class Database;

// One row of table subjects.
struct Question
{
    QString subjectid;
    QString Section;
    QString Content;
    QString SubjectKey;
    std::array<QString, 5> select; // selectA ... selectE
    bool Choosen = false;

    bool operator==(const Question&) const = default;
};

// "10005" is the fifth single-choice question: the type digit, then a four-digit serial.
QString subjectIdFor(QuestionType type, int serial);

int countQuestionsOfType(Database& database, QuestionType type);
// Every question in subjectid order: type 1 first, then 2, 3, 4, each by serial.
QList<Question> listQuestions(Database& database);
// Appends the questions as one change.
void appendQuestions(Database& database, const QList<Question>& questions);

} // namespace korv
