#include "QuestionTable.h"

#include "Database.h"
#include "StoreError.h"
#include "Transaction.h"

#include <algorithm>
#include <string>

namespace korv::store {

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
    QuestionAppending appending(database, questions);
    appending.appendNext(appending.total());
    appending.commit();
}

QuestionAppending::QuestionAppending(Database& database, QList<Question> questions)
    : m_transaction(database),
      m_insert(database.prepare(std::string("INSERT INTO subjects (") + kTextColumns +
                                ", Choosen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      m_questions(std::move(questions))
{
}

bool QuestionAppending::appendNext(qsizetype count)
{
    const qsizetype end = std::min(m_questions.size(), m_done + std::max<qsizetype>(count, 0));
    for (; m_done < end; ++m_done) {
        const Question& question = m_questions.at(m_done);
        m_insert.bind(1, question.subjectid)
            .bind(2, question.Section)
            .bind(3, question.Content)
            .bind(4, question.SubjectKey);
        for (int option = 0; option < 5; ++option)
            m_insert.bind(5 + option, question.select[option]);
        m_insert.bind(10, question.Choosen);
        m_insert.run();
    }
    return m_done == m_questions.size();
}

void QuestionAppending::commit()
{
    m_transaction.commit();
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

QList<std::array<QString, 5>> optionTextsOf(Database& database, const QList<QString>& subjectIds)
{
    Statement query = database.prepare(
        "SELECT selectA, selectB, selectC, selectD, selectE FROM subjects WHERE subjectid = ?");
    QList<std::array<QString, 5>> options;
    options.reserve(subjectIds.size());
    for (const QString& id : subjectIds) {
        query.bind(1, id);
        std::array<QString, 5> select;
        if (query.step()) {
            for (int k = 0; k < 5; ++k)
                select[std::size_t(k)] = query.text(k);
        }
        options.append(select);
        query.reset();
    }
    return options;
}

QuestionTexts QuestionTexts::read(Database& database, QuestionType type)
{
    QuestionTexts texts;
    texts.m_database = &database;
    // Answered from the key's index alone: no row of the table is read for it.
    Statement query = database.prepare("SELECT subjectid FROM subjects "
                                       "WHERE subjectid >= ? AND subjectid < ? ORDER BY subjectid");
    bindTypeRange(query, type);
    while (query.step())
        texts.m_subjectIds.append(query.text(0));
    texts.m_blocks.resize(std::size_t((texts.size() + kRowsPerBlock - 1) / kRowsPerBlock));
    return texts;
}

QStringView QuestionTexts::field(qsizetype row, QuestionField field) const
{
    const qsizetype number = row * kFieldsPerRow + static_cast<int>(field);
    if (const auto changed = m_changed.constFind(number); changed != m_changed.cend())
        return *changed;
    const qsizetype block = row / kRowsPerBlock;
    std::optional<TextRun>& fields = m_blocks[std::size_t(block)];
    if (!fields)
        fields = readBlock(block);
    return fields->at(row % kRowsPerBlock * kFieldsPerRow + static_cast<int>(field));
}

void QuestionTexts::setField(qsizetype row, QuestionField field, const QString& text)
{
    m_changed.insert(row * kFieldsPerRow + static_cast<int>(field), text);
}

QuestionTexts::TextRun QuestionTexts::readBlock(qsizetype block) const
{
    const qsizetype first = block * kRowsPerBlock;
    const qsizetype end = std::min(first + kRowsPerBlock, size());
    Statement query = m_database->prepare(
        std::string("SELECT ") + kTextColumns +
        " FROM subjects WHERE subjectid >= ? AND subjectid <= ? ORDER BY subjectid");
    query.bind(1, subjectId(first).toString()).bind(2, subjectId(end - 1).toString());
    TextRun fields;
    bool more = query.step();
    for (qsizetype row = first; row < end; ++row) {
        // Matched by subjectid, so that a row added or deleted behind the editor's back
        // since the subjectids were read does not shift the texts of the others.
        const QString id = subjectId(row).toString();
        while (more && query.text(0) < id)
            more = query.step();
        const bool stored = more && query.text(0) == id;
        for (int column = 1; column <= kFieldsPerRow; ++column)
            fields.append(stored ? query.text(column) : QString());
    }
    return fields;
}

void QuestionTexts::TextRun::append(const QString& text)
{
    m_text += text;
    m_ends.append(m_text.size());
}

QStringView QuestionTexts::TextRun::at(qsizetype index) const
{
    const qsizetype begin = index == 0 ? 0 : m_ends[index - 1];
    return QStringView(m_text).sliced(begin, m_ends[index] - begin);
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

} // namespace korv::store
