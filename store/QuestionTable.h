#pragma once

#include "store/QuestionType.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace korv::store {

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

// The chapter of a question nobody has given one.
QString defaultSection();

// "10005" is the fifth single-choice question: the type digit, then a four-digit serial.
QString subjectIdFor(QuestionType type, int serial);

int countQuestionsOfType(Database& database, QuestionType type);
// Every question in subjectid order: type 1 first, then 2, 3, 4, each by serial.
QList<Question> listQuestions(Database& database);
// Appends the questions as one change.
void appendQuestions(Database& database, const QList<Question>& questions);

// Appends questions as one change a slice at a time, so that ten thousand rows leave room
// between slices for a progress bar and a stop. Nothing is stored before commit(); an
// appending destroyed before it leaves the table as it was.
class QuestionAppending
{
public:
    QuestionAppending(Database& database, QList<Question> questions);

    qsizetype total() const { return m_questions.size(); }
    qsizetype done() const { return m_done; }
    // Inserts up to `count` more rows; true once every row is in.
    bool appendNext(qsizetype count);
    void commit();

private:
    Transaction m_transaction;
    Statement m_insert;
    QList<Question> m_questions;
    qsizetype m_done = 0;
};

// The questions at 1-based positions firstPosition ... firstPosition + count - 1 of
// the listing in subjectid order; fewer when the listing ends sooner.
QList<Question> questionsAt(Database& database, int firstPosition, int count);
// Every subjectid in listing order: position p is element p - 1.
QList<QString> listSubjectIds(Database& database);
// The question text of every subjectid.
QHash<QString, QString> questionContents(Database& database);
// Afterwards Choosen is set on exactly these rows and cleared on every other, as one
// change.
void markChosen(Database& database, const QList<QString>& subjectIds);
// The SubjectKey of each row in the order given; empty for an id without a row.
QList<QString> subjectKeysOf(Database& database, const QList<QString>& subjectIds);
// selectA … selectE of each row in the order given; all empty for an id without a row.
QList<std::array<QString, 5>> optionTextsOf(Database& database, const QList<QString>& subjectIds);

// The texts a maintainer may change, in the order of the table's columns.
enum class QuestionField
{
    Section,
    Content,
    SubjectKey,
    SelectA,
    SelectB,
    SelectC,
    SelectD,
    SelectE
};

// The subjectid and the texts of every question of one type, by serial: what the
// editor lists. The subjectids are read at once, the texts a block of rows at a time
// when a row of the block is first asked for: the editor lists up to 9999 questions
// but shows a screenful, and reading and decrypting every row before it could show any
// was most of a maintainer's wait for it.
class QuestionTexts
{
public:
    // Reads the subjectids of `type` and keeps `database` for reading the texts, so it
    // must outlive this object. Throws StoreError when the bank cannot be read.
    static QuestionTexts read(Database& database, QuestionType type);

    qsizetype size() const { return m_subjectIds.size(); }
    // Views into this object: valid until it changes or goes.
    QStringView subjectId(qsizetype row) const { return m_subjectIds.at(row); }
    // The text the bank holds under the row's subjectid when its block is read, empty
    // when it holds no such row by then. Throws StoreError when the block cannot be read.
    QStringView field(qsizetype row, QuestionField field) const;
    // The text of one field once it has been stored in the bank.
    void setField(qsizetype row, QuestionField field, const QString& text);

private:
    // Texts laid end to end in one string: one allocation for them all, not one each.
    class TextRun
    {
    public:
        void append(const QString& text);
        qsizetype size() const { return m_ends.size(); }
        QStringView at(qsizetype index) const;

    private:
        QString m_text;
        QList<qsizetype> m_ends; // where each text ends in m_text
    };

    static constexpr qsizetype kRowsPerBlock = 256;
    static constexpr int kFieldsPerRow = 8;
    TextRun readBlock(qsizetype block) const;

    Database* m_database = nullptr;
    TextRun m_subjectIds;
    mutable std::vector<std::optional<TextRun>> m_blocks; // the fields, once read
    QHash<qsizetype, QString> m_changed; // fields set since the reading, by their number
};

// Stores `text` in one field of the question `subjectId`. Throws StoreError when
// there is no such question.
void setQuestionField(Database& database, const QString& subjectId, QuestionField field,
                      const QString& text);

// Appends the question with `serial` to `type`: content one blank, the default chapter,
// key and options without a value.
void appendNewQuestion(Database& database, QuestionType type, int serial);

// Deletes serials first ... last of `type` and moves every later question of the
// type down by the gap, so serials stay 1 ... count without holes; one change.
void deleteQuestionsAndRenumber(Database& database, QuestionType type, int first, int last);

} // namespace korv::store
