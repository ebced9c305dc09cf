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

// The questions at 1-based positions firstPosition ... firstPosition + count - 1 of
// the listing in subjectid order; fewer when the listing ends sooner.
QList<Question> questionsAt(Database& database, int firstPosition, int count);
// Every subjectid in listing order: position p is element p - 1.
QList<QString> listSubjectIds(Database& database);
// Afterwards Choosen is set on exactly these rows and cleared on every other, as one
// change.
void markChosen(Database& database, const QList<QString>& subjectIds);
// The SubjectKey of each row in the order given; empty for an id without a row.
QList<QString> subjectKeysOf(Database& database, const QList<QString>& subjectIds);

} // namespace korv
