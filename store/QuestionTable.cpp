#include "QuestionTable.h"

#include "Database.h"
#include "Transaction.h"

#include <string>

namespace korv {

namespace {

constexpr const char* kQuestionColumns = "subjectid, Section, Content, SubjectKey, selectA, "
                                         "selectB, selectC, selectD, selectE, Choosen";

Question questionAt(const Statement& row)
{
    Question question{row.text(0), row.text(1), row.text(2), row.text(3), {}, false};
    for (int option = 0; option < 5; ++option)
        question.select[option] = row.text(4 + option);
    question.Choosen = row.integer(9) != 0;
    return question;
}

} // namespace

QString subjectIdFor(QuestionType type, int serial)
{
    return QString::number(typeDigit(type)) + QString::number(serial).rightJustified(4, u'0');
}

int countQuestionsOfType(Database& database, QuestionType type)
{
    // The range over the key is the same set as "first character is the digit" and
    // is answered from the index, without reading the rows.
    Statement count =
        database.prepare("SELECT count(*) FROM subjects WHERE subjectid >= ? AND subjectid < ?");
    count.bind(1, QString::number(typeDigit(type))).bind(2, QString::number(typeDigit(type) + 1));
    count.step();
    return static_cast<int>(count.integer(0));
}

QList<Question> listQuestions(Database& database)
{
    Statement query = database.prepare(std::string("SELECT ") + kQuestionColumns +
                                       " FROM subjects ORDER BY subjectid");
    QList<Question> questions;
    while (query.step())
        questions.append(questionAt(query));
    return questions;
}

void appendQuestions(Database& database, const QList<Question>& questions)
{
    Transaction transaction(database);
    Statement insert = database.prepare(
        "INSERT INTO subjects (subjectid, Section, Content, SubjectKey, selectA, selectB, selectC, "
        "selectD, selectE, Choosen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Question& question : questions) {
        insert.bind(1, question.subjectid)
            .bind(2, question.Section)
            .bind(3, question.Content)
            .bind(4, question.SubjectKey);
        for (int option = 0; option < 5; ++option)
            insert.bind(5 + option, question.select[option]);
        insert.bind(10, question.Choosen);
        insert.run();
    }
    transaction.commit();
}

QList<Question> questionsAt(Database& database, int firstPosition, int count)
{
    QList<Question> questions;
    if (firstPosition < 1 || count <= 0)
        return questions;
    Statement query = database.prepare(std::string("SELECT ") + kQuestionColumns +
                                       " FROM subjects ORDER BY subjectid LIMIT ? OFFSET ?");
    query.bind(1, count).bind(2, firstPosition - 1);
    questions.reserve(count);
    while (query.step())
        questions.append(questionAt(query));
    return questions;
}

QList<QString> listSubjectIds(Database& database)
{
    // Answered from the key's index alone, without reading the rows.
    Statement query = database.prepare("SELECT subjectid FROM subjects ORDER BY subjectid");
    QList<QString> ids;
    while (query.step())
        ids.append(query.text(0));
    return ids;
}

void markChosen(Database& database, const QList<QString>& subjectIds)
{
    Transaction transaction(database);
    // Without an index the clearing reads every row of the bank, which alone costs
    // more than a paper may take. The partial index holds only the flagged rows; a
    // bank written without it gets it here once and keeps it.
    database.execute("CREATE INDEX IF NOT EXISTS subjects_chosen ON subjects (subjectid) "
                     "WHERE Choosen <> 0");
    database.execute("UPDATE subjects SET Choosen = 0 WHERE Choosen <> 0");
    Statement mark = database.prepare("UPDATE subjects SET Choosen = 1 WHERE subjectid = ?");
    for (const QString& id : subjectIds) {
        mark.bind(1, id);
        mark.run();
    }
    transaction.commit();
}

QList<QString> subjectKeysOf(Database& database, const QList<QString>& subjectIds)
{
    Statement query = database.prepare("SELECT SubjectKey FROM subjects WHERE subjectid = ?");
    QList<QString> keys;
    keys.reserve(subjectIds.size());
    for (const QString& id : subjectIds) {
        query.bind(1, id);
        keys.append(query.step() ? query.text(0) : QString());
        query.reset();
    }
    return keys;
}

} // namespace korv
