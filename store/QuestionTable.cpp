#include "QuestionTable.h"

#include "Database.h"
#include "StoreError.h"
#include "Transaction.h"

#include <cstdint>
#include <string>

namespace korv {

namespace {

// A question's texts, in the order Question and QuestionTexts keep them.
constexpr const char* kTextColumns =
    "subjectid, Section, Content, SubjectKey, selectA, selectB, selectC, selectD, selectE";

Question questionAt(const Statement& row)
{
    Question question{row.text(0), row.text(1), row.text(2), row.text(3), {}, false};
    for (int option = 0; option < 5; ++option)
        question.select[option] = row.text(4 + option);
    question.Choosen = row.integer(9) != 0;
    return question;
}

// Binds parameters 1 and 2 of "subjectid >= ? AND subjectid < ?" to the rows of
// `type`. The range over the key is the same set as "first character is the digit",
// and unlike that test it is found in the key's index.
void bindTypeRange(Statement& statement, QuestionType type)
{
    statement.bind(1, QString::number(typeDigit(type)))
        .bind(2, QString::number(typeDigit(type) + 1));
}

// Keeps the connection's page cache small while it lives. A reading in key order
// passes through the table's pages one after the other, since questions are appended
// in key order and renumbering keeps that order, so a large cache gains it nothing;
// yet the reading fills all of it, and every page of fresh cache memory is touched for
// the first time while a maintainer waits for the editor. 256 KiB still hold the
// inner pages of the key's index and of the table that every row passes through.
class SmallPageCache
{
public:
    explicit SmallPageCache(Database& database) : m_database(database)
    {
        Statement current = database.prepare("PRAGMA cache_size");
        current.step();
        m_previous = current.integer(0);
        database.execute("PRAGMA cache_size = -256");
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;
    ~SmallPageCache()
    {
        try {
            m_database.execute("PRAGMA cache_size = " + std::to_string(m_previous));
        } catch (const StoreError&) {
            // Only the speed of later readings depends on it.
        }
    }

private:
    Database& m_database;
    std::int64_t m_previous = 0;
};

// Column names cannot be bound, so they come only from this fixed table.
const char* columnOf(QuestionField field)
{
    switch (field) {
    case QuestionField::Section:
        return "Section";
    case QuestionField::Content:
        return "Content";
    case QuestionField::SubjectKey:
        return "SubjectKey";
    case QuestionField::SelectA:
        return "selectA";
    case QuestionField::SelectB:
        return "selectB";
    case QuestionField::SelectC:
        return "selectC";
    case QuestionField::SelectD:
        return "selectD";
    case QuestionField::SelectE:
        return "selectE";
    }
    return "Content";
}

} // namespace

QString defaultSection()
{
    return QStringLiteral("第章");
}

QString subjectIdFor(QuestionType type, int serial)
{
    return QString::number(typeDigit(type)) + QString::number(serial).rightJustified(4, u'0');
}

int countQuestionsOfType(Database& database, QuestionType type)
{
    Statement count =
        database.prepare("SELECT count(*) FROM subjects WHERE subjectid >= ? AND subjectid < ?");
    bindTypeRange(count, type);
    count.step();
    return static_cast<int>(count.integer(0));
}

QList<Question> listQuestions(Database& database)
{
    Statement query = database.prepare(std::string("SELECT ") + kTextColumns +
                                       ", Choosen FROM subjects ORDER BY subjectid");
    QList<Question> questions;
    while (query.step())
        questions.append(questionAt(query));
    return questions;
}

void appendQuestions(Database& database, const QList<Question>& questions)
{
    Transaction transaction(database);
    Statement insert = database.prepare(std::string("INSERT INTO subjects (") + kTextColumns +
                                        ", Choosen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
    Statement query =
        database.prepare(std::string("SELECT ") + kTextColumns +
                         ", Choosen FROM subjects ORDER BY subjectid LIMIT ? OFFSET ?");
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

QHash<QString, QString> questionContents(Database& database)
{
    Statement query = database.prepare("SELECT subjectid, Content FROM subjects");
    QHash<QString, QString> contents;
    while (query.step())
        contents.insert(query.text(0), query.text(1));
    return contents;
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

QuestionTexts QuestionTexts::read(Database& database, QuestionType type)
{
    QuestionTexts texts;
    // Room for every row at once: a list grown row by row copies itself and touches
    // fresh memory at each growth.
    texts.m_ends.reserve(qsizetype{countQuestionsOfType(database, type)} * kCellsPerRow);
    const SmallPageCache smallCache(database);
    Statement query = database.prepare(
        std::string("SELECT ") + kTextColumns +
        " FROM subjects WHERE subjectid >= ? AND subjectid < ? ORDER BY subjectid");
    bindTypeRange(query, type);
    while (query.step()) {
        for (int column = 0; column < kCellsPerRow; ++column) {
            texts.m_block += query.text(column);
            texts.m_ends.append(texts.m_block.size());
        }
    }
    return texts;
}

void QuestionTexts::setField(qsizetype row, QuestionField field, const QString& text)
{
    m_changed.insert(row * kCellsPerRow + 1 + static_cast<int>(field), text);
}

QStringView QuestionTexts::cell(qsizetype row, int column) const
{
    const qsizetype number = row * kCellsPerRow + column;
    if (const auto changed = m_changed.constFind(number); changed != m_changed.cend())
        return *changed;
    const qsizetype begin = number == 0 ? 0 : m_ends[number - 1];
    return QStringView(m_block).sliced(begin, m_ends[number] - begin);
}

void setQuestionField(Database& database, const QString& subjectId, QuestionField field,
                      const QString& text)
{
    Statement update = database.prepare(std::string("UPDATE subjects SET ") + columnOf(field) +
                                        " = ? WHERE subjectid = ?");
    update.bind(1, text).bind(2, subjectId);
    update.run();
    if (database.changes() != 1)
        throw StoreError(StoreError::Kind::Missing, database.path(),
                         QStringLiteral("no question ") + subjectId);
}

void appendNewQuestion(Database& database, QuestionType type, int serial)
{
    Statement insert =
        database.prepare("INSERT INTO subjects (subjectid, Content, Section) VALUES (?, ' ', ?)");
    insert.bind(1, subjectIdFor(type, serial)).bind(2, defaultSection());
    insert.run();
}

void deleteQuestionsAndRenumber(Database& database, QuestionType type, int first, int last)
{
    const QString digit = QString::number(typeDigit(type));
    Transaction transaction(database);
    // The rows go by their positions in the listing, not by the serials they should
    // carry: in a bank whose serials have gaps, the rows shown at those positions are
    // the ones the maintainer selected.
    database.execute("CREATE TEMP TABLE positions (position INTEGER PRIMARY KEY, "
                     "subjectid TEXT NOT NULL UNIQUE)");
    Statement list =
        database.prepare("INSERT INTO temp.positions (subjectid) SELECT subjectid FROM subjects "
                         "WHERE subjectid >= ?1 AND subjectid < ?2 ORDER BY subjectid");
    list.bind(1, digit).bind(2, QString::number(typeDigit(type) + 1));
    list.run();
    Statement remove = database.prepare("DELETE FROM subjects WHERE subjectid IN (SELECT "
                                        "subjectid FROM temp.positions WHERE position BETWEEN "
                                        "?1 AND ?2)");
    remove.bind(1, first).bind(2, last);
    remove.run();
    // Every later question takes the serial of its new position. Two passes so that
    // no row ever takes a key another row still holds: they first move aside under a
    // "-" prefix, which sorts before every digit, then take their new serials.
    Statement aside = database.prepare(
        "UPDATE subjects SET subjectid = '-' || ?1 || substr('0000' || ((SELECT position "
        "FROM temp.positions AS p WHERE p.subjectid = subjects.subjectid) - ?2), -4) "
        "WHERE subjectid IN (SELECT subjectid FROM temp.positions WHERE position > ?3)");
    aside.bind(1, digit).bind(2, last - first + 1).bind(3, last);
    aside.run();
    database.execute("UPDATE subjects SET subjectid = substr(subjectid, 2) "
                     "WHERE subjectid >= '-' AND subjectid < '.'");
    database.execute("DROP TABLE temp.positions");
    transaction.commit();
}

} // namespace korv
