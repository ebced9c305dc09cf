#include "QuestionTable.h"

#include "Database.h"
#include "Transaction.h"

namespace korv {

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
    Statement query =
        database.prepare("SELECT subjectid, Section, Content, SubjectKey, selectA, selectB, "
                         "selectC, selectD, selectE, Choosen FROM subjects ORDER BY subjectid");
    QList<Question> questions;
    while (query.step()) {
        Question question{query.text(0), query.text(1), query.text(2), query.text(3), {}, false};
        for (int option = 0; option < 5; ++option)
            question.select[option] = query.text(4 + option);
        question.Choosen = query.integer(9) != 0;
        questions.append(question);
    }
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

} // namespace korv
