/*
 * Tests the editing of a question bank: deleting a block of one type's questions and closing up
 * the serials, adding a question after the last of its type, the refusal and message texts,
 * storing an edited field, and the column layout of the editor tabs. Each bank test calls
 * openBank, which writes a bank with the given count of questions per type and opens it, filling
 * m_state.bankCount. The editing calls update that count array, and the tests compare it
 * afterwards. init makes a fresh temporary folder and clears the state, and cleanup releases the
 * bank before the folder is removed.
 */
#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/QuestionEditing.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/QuestionTable.h"
#include "store/StoreError.h"
#include "tests/support/BankFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;
using namespace korv::bank;

namespace {

// The subjectids of the bank in listing order, and which question each one was
// before the change, told by its content ("第t类第s题").
QStringList listing(QuestionBank& bank)
{
    QStringList rows;
    // The content up to its first full-width colon names the question, so an entry reads like
    // "10004 第1类第7题".
    for (const Question& question : listQuestions(bank.database()))
        rows.append(question.subjectid + u' ' + question.Content.section(u'：', 0, 0));
    return rows;
}

// Builds one expected listing entry, e.g. row("10004", 1, 7) gives "10004 第1类第7题": serial 10004
// now holds the question that was seventh of type 1.
QString row(const QString& id, int formerType, int formerSerial)
{
    return id + u" 第%1类第%2题"_s.arg(formerType).arg(formerSerial);
}

} // namespace

class TestQuestionEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void deletingABlockRenumbersTheRest_data();
    void deletingABlockRenumbersTheRest();
    void deletionTakesTheRowsAtThePositions();
    void deletionIsAllOrNothing();
    void addingGoesAfterTheLastOfItsType_data();
    void addingGoesAfterTheLastOfItsType();
    void aFullTypeRefusesAnotherQuestion();
    void deletionQuestionText();
    void notStoredTexts();
    void editingAFieldStoresIt();
    void gridMapping_data();
    void gridMapping();
    void columnWidthsFollowTheFactors();

private:
    void openBank(std::array<int, 4> perType);

    // Both are optional so that each test can emplace its own folder and bank, and cleanup can
    // drop them in order.
    std::optional<QTemporaryDir> m_folder;
    DeskState m_state;
    std::optional<QuestionBank> m_bank;
};

void TestQuestionEditing::init()
{
    m_folder.emplace();
    m_state = {};
}

void TestQuestionEditing::cleanup()
{
    m_bank.reset();
    m_folder.reset();
}

void TestQuestionEditing::openBank(std::array<int, 4> perType)
{
    const QString path = test::writeBank(m_folder->path(), test::bankWith(perType));
    m_bank.emplace(openQuestionBank(path, test::suiteKey(), m_state));
}

void TestQuestionEditing::deletingABlockRenumbersTheRest_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("endRow");
    QTest::newRow("dragged down from row 4 to 6") << 4 << 6;
    QTest::newRow("dragged up from row 6 to 4") << 6 << 4;
}

void TestQuestionEditing::deletingABlockRenumbersTheRest()
{
    QFETCH(int, startRow);
    QFETCH(int, endRow);
    openBank({10, 2, 1, 1});
    // Both drag directions must give the same block, since both rows share the expectation below.
    const auto [first, last] = orderedBlock(startRow, endRow);
    deleteQuestions(*m_bank, m_state.bankCount, QuestionType::SingleChoice, first, last);

    // Of ten single-choice questions, positions 4 to 6 go, and the former 7 to 10 become 10004 to
    // 10007, so the type's count drops from 10 to 7.
    const QStringList expected{row(u"10001"_s, 1, 1),  row(u"10002"_s, 1, 2), row(u"10003"_s, 1, 3),
                               row(u"10004"_s, 1, 7),  row(u"10005"_s, 1, 8), row(u"10006"_s, 1, 9),
                               row(u"10007"_s, 1, 10), row(u"20001"_s, 2, 1), row(u"20002"_s, 2, 2),
                               row(u"30001"_s, 3, 1),  row(u"40001"_s, 4, 1)};
    QCOMPARE(listing(*m_bank), expected);
    QCOMPARE(m_state.bankCount, (std::array<int, 4>{7, 2, 1, 1}));
    // Every later type now starts three positions earlier.
    QCOMPARE(m_bank->questionAt(m_state.bankCount[0] + 1).subjectid, u"20001"_s);
}

// A bank made elsewhere, with a serial missing: the rows shown at the selected
// positions go, and the rows after them close up.
void TestQuestionEditing::deletionTakesTheRowsAtThePositions()
{
    openBank({6, 1, 0, 0});
    // The row is removed behind the bank's back, and the bank is then reopened so that bankCount
    // is counted again from the stored rows.
    m_bank->database().execute("DELETE FROM subjects WHERE subjectid = '10003'");
    m_bank.emplace(openQuestionBank(m_bank->path(), test::suiteKey(), m_state));
    QCOMPARE(m_state.bankCount[0], 5);

    // Positions 3 and 4 are the rows 10004 and 10005 once 10003 is gone, not serials 3 and 4; the
    // former sixth then closes up to 10003.
    deleteQuestions(*m_bank, m_state.bankCount, QuestionType::SingleChoice, 3, 4);

    QCOMPARE(listing(*m_bank), (QStringList{row(u"10001"_s, 1, 1), row(u"10002"_s, 1, 2),
                                            row(u"10003"_s, 1, 6), row(u"20001"_s, 2, 1)}));
    QCOMPARE(m_state.bankCount[0], 3);
}

void TestQuestionEditing::deletionIsAllOrNothing()
{
    openBank({5, 5, 0, 0});
    const QStringList before = listing(*m_bank);
    // A row that takes the key the renumbering needs makes it fail half-way.
    Question intruder;
    intruder.subjectid = u"-20002"_s;
    appendQuestions(m_bank->database(), {intruder});
    QVERIFY_THROWS_EXCEPTION(StoreError, deleteQuestions(*m_bank, m_state.bankCount,
                                                         QuestionType::MultipleChoice, 1, 2));
    // Apart from the intruder, the listing must match the one taken before, so no row was removed
    // or renumbered.
    QStringList after = listing(*m_bank);
    after.removeFirst(); // the intruder sorts first
    QCOMPARE(after, before);
    QCOMPARE(m_state.bankCount[1], 5);
}

void TestQuestionEditing::addingGoesAfterTheLastOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<int>("expectedPosition");
    // Bank: 3 single, 0 multiple, 2 true/false, 1 fill-in.
    QTest::newRow("to an empty type") << 2 << u"20001"_s << 4;
    // Three single-choice questions exist, so the new one is serial 4 and stands at position 4,
    // ahead of every later type.
    QTest::newRow("after the last single choice") << 1 << u"10004"_s << 4;
    // Positions 1 to 3 hold single choice and 4 to 5 the two true/false questions, so the third
    // true/false goes to position 6.
    QTest::newRow("true/false") << 3 << u"30003"_s << 6;
}

void TestQuestionEditing::addingGoesAfterTheLastOfItsType()
{
    QFETCH(int, type);
    QFETCH(QString, expectedId);
    QFETCH(int, expectedPosition);
    openBank({3, 0, 2, 1});
    const auto questionType = static_cast<QuestionType>(type);
    // The serial returned is the new question's, and the type's count is raised to it, as checked
    // below.
    const int serial = addQuestion(*m_bank, m_state.bankCount, questionType);

    QCOMPARE(subjectIdFor(questionType, serial), expectedId);
    const Question added = m_bank->questionAt(expectedPosition);
    QCOMPARE(added.subjectid, expectedId);
    QCOMPARE(added.Content, u" "_s);
    QCOMPARE(added.Section, u"第章"_s);
    QCOMPARE(added.SubjectKey, QString());
    QCOMPARE(m_state.bankCount[type - 1], serial);
    QCOMPARE(listQuestions(m_bank->database()).size(), 7);
}

void TestQuestionEditing::aFullTypeRefusesAnotherQuestion()
{
    // 9998 draws no refusal, but 9999 does, and the refusal names the type by the word 判断题 and
    // gives the number.
    QVERIFY(!additionRefusal(QuestionType::SingleChoice, 9998));
    const auto refusal = additionRefusal(QuestionType::TrueFalse, 9999);
    QVERIFY(refusal);
    QVERIFY(refusal->contains(u"判断题"_s));
    QVERIFY(refusal->contains(u"9999"_s));
}

void TestQuestionEditing::deletionQuestionText()
{
    // The message breaks its line with \r.
    QCOMPARE(deletionQuestion(3),
             u"您正准备删除3条记录。如果单击“是“，将无法撤消删除操作。\r确实要删除这些记录吗？"_s);
    QCOMPARE(deletionQuestion(1000).left(10), u"您正准备删除1000"_s);
}

void TestQuestionEditing::notStoredTexts()
{
    const QString cause = u"database is locked"_s;
    // bankUnchangedText appends "题库没有改动。" after a \r to whichever cause text it is given.
    QCOMPARE(bankUnchangedText(questionNotAddedText(cause)),
             u"新题目没有保存：database is locked。\r题库没有改动。"_s);
    QCOMPARE(bankUnchangedText(questionsNotDeletedText(cause)),
             u"题目没有删除：database is locked。\r题库没有改动。"_s);
    QCOMPARE(bankUnchangedText(fieldNotStoredText(u"20007"_s, cause)),
             u"题目20007没有保存：database is locked。\r题库没有改动。"_s);
}

void TestQuestionEditing::editingAFieldStoresIt()
{
    openBank({2, 2, 3, 0});
    setQuestionField(m_bank->database(), u"30003"_s, QuestionField::Content, u"新的题目"_s);
    setQuestionField(m_bank->database(), u"30003"_s, QuestionField::SubjectKey, u"Y"_s);
    // Position 2 + 2 + 3 = 7 is the last true/false question, serial 30003.
    const Question edited = m_bank->questionAt(2 + 2 + 3);
    QCOMPARE(edited.Content, u"新的题目"_s);
    QCOMPARE(edited.SubjectKey, u"Y"_s);
    // Only three true/false questions exist, so setting a field of 30004 finds no row and throws.
    QVERIFY_THROWS_EXCEPTION(
        StoreError, setQuestionField(m_bank->database(), u"30004"_s, QuestionField::Content, {}));
}

void TestQuestionEditing::gridMapping_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("lastHeader");
    QTest::newRow("single choice") << 0 << u"单选题编辑"_s << 1 << u"选项D"_s;
    QTest::newRow("multiple choice") << 1 << u"多选题编辑"_s << 2 << u"选项E"_s;
    QTest::newRow("true/false") << 2 << u"判断题编辑"_s << 3 << u"答案"_s;
    // The key of a fill-in question is its expected answer, edited in the key column.
    QTest::newRow("fill-in") << 3 << u"填空题编辑"_s << 4 << u"答案"_s;
}

void TestQuestionEditing::gridMapping()
{
    QFETCH(int, tab);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(QString, lastHeader);
    QCOMPARE(int(editorTabs().size()), 4);
    const EditorTab& shown = editorTabs()[tab];
    QCOMPARE(shown.caption, caption);
    QCOMPARE(typeDigit(shown.type), type);
    QCOMPARE(shown.headers.first(), u"序号"_s);
    QCOMPARE(shown.headers.last(), lastHeader);
    QCOMPARE(shown.widths.size(), shown.headers.size());
    // Columns 1 ... 3 are the same fields on every tab; only the choices have options.
    QCOMPARE(shown.headers.size() - 4, optionPlaces(shown.type));
    QCOMPARE(fieldOfGridColumn(3), QuestionField::SubjectKey);
    // The type digit and the zeros ahead of the serial are dropped: 10012 shows as 12.
    QCOMPARE(serialText(u"10012"_s), u"12"_s);
    QCOMPARE(serialText(u"39999"_s), u"9999"_s);
    QCOMPARE(fieldOfGridColumn(2), QuestionField::Content);
    QCOMPARE(fieldOfGridColumn(8), QuestionField::SelectE);
    // Column 0 is the 序号 column and maps to no stored field.
    QVERIFY(!fieldOfGridColumn(0));
}

void TestQuestionEditing::columnWidthsFollowTheFactors()
{
    // Each list has one width per header column of its tab: eight for single choice, nine for
    // multiple choice and four for the other two.
    QCOMPARE(columnWidths(0, 1500), (QList<int>{100, 100, 400, 100, 200, 200, 200, 200}));
    QCOMPARE(columnWidths(1, 1500), (QList<int>{100, 100, 300, 100, 200, 200, 200, 200, 200}));
    QCOMPARE(columnWidths(2, 1000), (QList<int>{67, 100, 700, 100}));
    QCOMPARE(columnWidths(3, 1500), (QList<int>{100, 150, 900, 300}));
}

// No window is built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestQuestionEditing)
#include "tst_questionediting.moc"
