/*
 * Tests the store's table functions on small SQLite files: the bank's question, user, settings
 * (paper) and picture-chunk tables, and the result, summary and answer tables. Before each test,
 * init() creates a new plain bank file with a new serial and its tables, held in m_bank. Tests
 * that need a result or answer file create their own, named with the same serial. Rows are written
 * through the store's append and replace functions, or through raw SQL as other programs would
 * write them. They are read back through the store's readers or the test support's stored-row
 * helpers.
 */
#include "store/AnswerTable.h"
#include "store/BankSchema.h"
#include "store/ChunkTable.h"
#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/ResultTable.h"
#include "store/SettingsRecord.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/UserTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StoredRows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::bank;

namespace {

// Builds a question whose subject id comes from subjectIdFor(type, serial), with a fixed section,
// content numbered by the serial, and key "A".
Question question(QuestionType type, int serial)
{
    return {subjectIdFor(type, serial), u"第1章"_s, u"题%1"_s.arg(serial), u"A"_s, {}, false};
}

// Fixed result values around a candidate number and name, so two results differ only in those.
ResultRecord result(const QString& number, const QString& name)
{
    return {number, name, 18, 8, 4, 2, 4, u"第2套试卷"_s, u"2026/12/13 09:05:07"_s};
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init();

    void questionsListInSubjectIdOrder();
    void typeTextsHoldEveryFieldOfTheirTypeOnly();
    void typeTextsStayWithTheirRows_data();
    void typeTextsStayWithTheirRows();
    void countsPerType_data();
    void countsPerType();
    void appendingInStepsStoresOnlyWhenCommitted_data();
    void appendingInStepsStoresOnlyWhenCommitted();
    void usersListInUseridOrder();
    void settingsRecordRoundTrip();
    void everyColumnLandsInItsField();
    void replaceTakesTheFirstRowsPlace();
    void paperCountsNeedASettingsRow();
    void bankWithoutShuffleColumn_data();
    void bankWithoutShuffleColumn();
    void picturesKeepEveryByte_data();
    void picturesKeepEveryByte();
    void resultRowsKeepTheirOrderAndValues();
    void summaryKeepsLongNamesWhole();
    void answerRowsRoundTrip();
    void unfitAnswerTablesAreRefused_data();
    void unfitAnswerTablesAreRefused();
    void strayFileIsNotABank();

private:
    QTemporaryDir m_dir;
    // Kept in a std::optional so init() can drop the previous test's connection before it creates
    // the next file.
    std::optional<Database> m_bank;
    // Gives each test its own file names, since all tests share one temporary folder.
    int m_serial = 0;
};

void TestTables::init()
{
    // Closes the previous connection before the next file is created.
    m_bank.reset();
    m_bank = Database::createPlain(m_dir.filePath(u"bank%1.db"_s.arg(++m_serial)));
    createBankTables(*m_bank);
}

void TestTables::questionsListInSubjectIdOrder()
{
    // Appended out of order, as questions added later to an earlier type would be.
    appendQuestions(*m_bank,
                    {question(QuestionType::FillIn, 1), question(QuestionType::SingleChoice, 2),
                     question(QuestionType::TrueFalse, 10), question(QuestionType::SingleChoice, 1),
                     question(QuestionType::TrueFalse, 9)});
    QStringList ids;
    for (const Question& q : listQuestions(*m_bank))
        ids << q.subjectid;
    // The expected ids show the mapping. Single-choice serials 1 and 2 become 10001 and 10002,
    // true/false 9 and 10 become 30009 and 30010, and fill-in 1 becomes 40001. Listing sorts by
    // type, then by serial.
    QCOMPARE(ids, (QStringList{u"10001"_s, u"10002"_s, u"30009"_s, u"30010"_s, u"40001"_s}));
}

// The editor's grid reads one type's texts into one block: each cell must come out
// whole and in place, whatever its neighbours hold.
void TestTables::typeTextsHoldEveryFieldOfTheirTypeOnly()
{
    Question chinese = question(QuestionType::MultipleChoice, 2);
    chinese.Content = u"下列哪些是输入设备？"_s;
    // The options mix a null, an empty string and Chinese text, and the other question has a null
    // section and content. Each cell must come back as stored, without shifting into its
    // neighbours.
    chinese.select = {u"键盘"_s, QString(), u"鼠标"_s, u""_s, u"扫描仪"_s};
    Question empty = question(QuestionType::MultipleChoice, 1);
    empty.Section = QString();
    empty.Content = QString();
    appendQuestions(*m_bank, {question(QuestionType::SingleChoice, 1), chinese, empty,
                              question(QuestionType::TrueFalse, 1)});

    // Only the two multiple-choice rows are read, in subject id order, so the empty question
    // (serial 1) is row 0 and the Chinese one is row 1.
    QuestionTexts texts = QuestionTexts::read(*m_bank, QuestionType::MultipleChoice);
    QCOMPARE(texts.size(), 2);
    const QList<Question> expected{empty, chinese};
    for (qsizetype row = 0; row < texts.size(); ++row) {
        const Question& q = expected[row];
        QCOMPARE(texts.subjectId(row).toString(), q.subjectid);
        QCOMPARE(texts.field(row, QuestionField::Section).toString(), q.Section);
        QCOMPARE(texts.field(row, QuestionField::Content).toString(), q.Content);
        QCOMPARE(texts.field(row, QuestionField::SubjectKey).toString(), q.SubjectKey);
        // Each option is reached by adding 0 to 4 to SelectA, which relies on SelectA to SelectE
        // being consecutive in QuestionField.
        for (int option = 0; option < 5; ++option)
            QCOMPARE(
                texts.field(row, QuestionField(int(QuestionField::SelectA) + option)).toString(),
                q.select[static_cast<std::size_t>(option)]);
    }

    // Setting one cell must change only that cell. The row's other options, and the other row's
    // SelectB, stay as they were.
    texts.setField(1, QuestionField::SelectB, u"扫描仪和摄像头"_s);
    QCOMPARE(texts.field(1, QuestionField::SelectB).toString(), u"扫描仪和摄像头"_s);
    QCOMPARE(texts.field(1, QuestionField::SelectA).toString(), u"键盘"_s);
    QCOMPARE(texts.field(1, QuestionField::SelectC).toString(), u"鼠标"_s);
    QCOMPARE(texts.field(0, QuestionField::SelectB).toString(), QString());
}

void TestTables::typeTextsStayWithTheirRows_data()
{
    QTest::addColumn<QString>("meanwhile"); // done to the bank after the listing was read
    QTest::addColumn<QList<int>>("goneSerials");
    QTest::newRow("nothing") << QString() << QList<int>{};
    // Serials 3 and 511 fall between listed rows, 511 just before the end of a block.
    QTest::newRow("rows added") << u"INSERT INTO subjects (subjectid, Content) VALUES "
                                   u"('20003', 'x'), ('20511', 'y')"_s
                                << QList<int>{};
    // The first row, the last of the first block and the very last.
    QTest::newRow("rows deleted")
        << u"DELETE FROM subjects WHERE subjectid IN ('20002', '20512', '21200')"_s
        << QList<int>{2, 512, 1200};
}

// The texts of a long listing are read a block of rows at a time, as they are asked
// for: each row must get its own, in whichever block it lies, and whatever happened
// to the other rows of the bank after the listing was read.
void TestTables::typeTextsStayWithTheirRows()
{
    QFETCH(QString, meanwhile);
    QFETCH(QList<int>, goneSerials);
    // 600 multiple-choice questions with the even serials 2 to 1200 sit between single questions
    // of other types, so the read must skip those neighbours. Row r holds serial 2(r + 1); for
    // example, row 400 is serial 802.
    QList<Question> questions{question(QuestionType::SingleChoice, 1)};
    for (int serial = 2; serial <= 1200; serial += 2)
        questions.append(question(QuestionType::MultipleChoice, serial));
    questions.append(question(QuestionType::TrueFalse, 1));
    appendQuestions(*m_bank, questions);

    QuestionTexts texts = QuestionTexts::read(*m_bank, QuestionType::MultipleChoice);
    // The change runs after read(), so any block not yet fetched must still match the listing as
    // it was read.
    if (!meanwhile.isEmpty())
        m_bank->execute(meanwhile.toStdString());
    // Stored by the editor before its block was read: the block must not hide it.
    texts.setField(400, QuestionField::Content, u"改过"_s);

    // Added rows never appear, so the size stays 600. Deleted rows stay in place with empty texts,
    // row 400 shows the edit, and every other row shows its original content.
    QCOMPARE(texts.size(), 600);
    for (qsizetype row = 0; row < texts.size(); ++row) {
        const int serial = 2 * int(row + 1);
        QCOMPARE(texts.subjectId(row).toString(),
                 subjectIdFor(QuestionType::MultipleChoice, serial));
        const QString content = row == 400                     ? u"改过"_s
                                : goneSerials.contains(serial) ? QString()
                                                               : u"题%1"_s.arg(serial);
        QCOMPARE(texts.field(row, QuestionField::Content).toString(), content);
        QCOMPARE(texts.field(row, QuestionField::SubjectKey).toString(),
                 goneSerials.contains(serial) ? QString() : u"A"_s);
    }
}

void TestTables::countsPerType_data()
{
    // Counts are given in kQuestionTypes order and indexed by typeIndex. Zero counts check types
    // that are absent from the bank.
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("all types") << QList<int>{3, 2, 4, 1};
    QTest::newRow("no multiple choice") << QList<int>{2, 0, 1, 1};
    QTest::newRow("only fill-in") << QList<int>{0, 0, 0, 5};
    QTest::newRow("empty bank") << QList<int>{0, 0, 0, 0};
}

void TestTables::countsPerType()
{
    QFETCH(QList<int>, counts);
    QList<Question> questions;
    // Questions are appended type by type, with serials from 1 up to that type's count.
    for (const QuestionType type : kQuestionTypes)
        for (int serial = 1; serial <= counts[typeIndex(type)]; ++serial)
            questions.append(question(type, serial));
    appendQuestions(*m_bank, questions);
    for (const QuestionType type : kQuestionTypes)
        QCOMPARE(countQuestionsOfType(*m_bank, type), counts[typeIndex(type)]);
}

void TestTables::appendingInStepsStoresOnlyWhenCommitted_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("stored");
    // Each row lists the sizes passed to appendNext, whether commit() follows, and how many
    // single-choice rows must end up stored. A step past the end is cut to the 5 rows there are.
    QTest::newRow("stopped part-way") << QList<int>{2, 2} << false << 0;
    QTest::newRow("every row in, never committed") << QList<int>{5, 5} << false << 0;
    QTest::newRow("committed after steps") << QList<int>{2, 2, 2} << true << 5;
    QTest::newRow("committed with rows still out") << QList<int>{2} << true << 2;
    QTest::newRow("a step past the end") << QList<int>{9} << true << 5;
}

// 取消 of a large import drops the appending between two steps.
void TestTables::appendingInStepsStoresOnlyWhenCommitted()
{
    QFETCH(QList<int>, steps);
    QFETCH(bool, committed);
    QFETCH(int, stored);
    // One true/false row is stored beforehand and must survive whether or not the appending is
    // committed.
    appendQuestions(*m_bank, {question(QuestionType::TrueFalse, 1)});
    QList<Question> questions;
    for (int serial = 1; serial <= 5; ++serial)
        questions.append(question(QuestionType::SingleChoice, serial));
    {
        // Leaving this scope without commit() must discard every appended row, however many steps
        // were taken.
        QuestionAppending appending(*m_bank, questions);
        qsizetype done = 0;
        for (const int step : steps) {
            const bool allIn = appending.appendNext(step);
            // The expected progress is capped at the list size. Steps {2, 2, 2} give 2, 4, then 5,
            // and only the last step reports that all rows are in.
            done = std::min<qsizetype>(done + step, questions.size());
            QCOMPARE(appending.done(), done);
            QCOMPARE(allIn, done == questions.size());
        }
        if (committed)
            appending.commit();
    }
    QCOMPARE(countQuestionsOfType(*m_bank, QuestionType::SingleChoice), stored);
    QCOMPARE(countQuestionsOfType(*m_bank, QuestionType::TrueFalse), 1);
    // The connection is free for the next change either way.
    appendQuestions(*m_bank, {question(QuestionType::FillIn, 1)});
    QCOMPARE(countQuestionsOfType(*m_bank, QuestionType::FillIn), 1);
}

void TestTables::usersListInUseridOrder()
{
    // Users are appended in userid order 3, 1, 2 and must be listed as 1, 2, 3, with every field
    // of the admin row intact.
    appendUser(*m_bank, {3, u"王老师"_s, QString(), u"操作员"_s});
    appendUser(*m_bank, {1, u"Guest"_s, QString(), u"一般用户"_s});
    appendUser(*m_bank, {2, u"admin"_s, u"$argon2id$x"_s, u"管理员"_s});
    const QList<UserRecord> users = test::storedUsers(*m_bank);
    QCOMPARE(users.size(), 3);
    QCOMPARE(countUsers(*m_bank), 3);
    QCOMPARE(users[0].UserName, u"Guest"_s);
    QCOMPARE(users[1], (UserRecord{2, u"admin"_s, u"$argon2id$x"_s, u"管理员"_s}));
    QCOMPARE(users[2].UserName, u"王老师"_s);
}

void TestTables::settingsRecordRoundTrip()
{
    // A new bank's paper table has no row, so there is no record to read.
    QVERIFY(!readSettingsRecord(*m_bank));
    // Starts from the fixture's settings and sets flags to both true and false, so each kind of
    // value is written.
    SettingsRecord record = korv::test::bankWith({1, 1, 1, 1}).settings;
    record.Biaoti = u"期末考试"_s;
    record.mima.reset(); // a field without a value stays without one
    record.ZFjs = true;
    record.TmLx = true;
    record.XxLx = false;
    record.YxCk = false;
    record.DsJj = true;
    replaceSettingsRecord(*m_bank, record);
    // The record read back must equal the one written, fields without values included.
    QCOMPARE(readSettingsRecord(*m_bank), std::optional(record));
}

void TestTables::everyColumnLandsInItsField()
{
    // Written as other programs write the row: by column name, each number and text its
    // own, and each flag the opposite of how a row without it reads.
    m_bank->execute(
        "INSERT INTO paper (Biaoti, ZNo, SCNo, SMNo, SJNo, STNo, SCfs, SMfs, SJfs, STfs, ZFjs, "
        "JSsj, LxKs, mima, jgml, KeyDisp, UserID, TmLx, XxLx, YxCk, DsJj) VALUES ('题', 2, 11, 12, "
        "13, 14, 21, 22, 23, 24, 1, 45, 1, 'pw', 'D:\\', 1, '7', 1, 1, 0, 1)");
    SettingsRecord expected;
    expected.Biaoti = u"题"_s;
    expected.ZNo = 2;
    expected.SCNo = 11;
    expected.SMNo = 12;
    expected.SJNo = 13;
    expected.STNo = 14;
    expected.SCfs = 21;
    expected.SMfs = 22;
    expected.SJfs = 23;
    expected.STfs = 24;
    expected.ZFjs = true;
    expected.JSsj = 45;
    expected.LxKs = true;
    expected.mima = u"pw"_s;
    expected.jgml = u"D:\\"_s;
    expected.KeyDisp = true;
    expected.UserID = u"7"_s;
    expected.TmLx = true;
    expected.XxLx = true;
    expected.YxCk = false;
    expected.DsJj = true;
    const std::optional<SettingsRecord> read = readSettingsRecord(*m_bank);
    QCOMPARE(read, std::optional(expected));
    QVERIFY(read->countsUp() && read->isExamination() && read->showsKey());
    QVERIFY(read->shufflesQuestions() && read->shufflesOptions());
    QVERIFY(!read->allowsRetake() && read->handsInAtEnd());

    // Stored again, the row is the same row.
    replaceSettingsRecord(*m_bank, expected);
    korv::store::Statement row =
        m_bank->prepare("SELECT SCNo, SMNo, SJNo, STNo, SCfs, SMfs, SJfs, STfs, "
                        "ZNo, JSsj, YxCk, DsJj, jgml FROM paper");
    QVERIFY(row.step());
    // The values follow the SELECT's column order: the four counts, the four marks, ZNo, JSsj,
    // YxCk as 0 and DsJj as 1. Column 12, jgml, is text and is checked separately.
    const std::int64_t stored[] = {11, 12, 13, 14, 21, 22, 23, 24, 2, 45, 0, 1};
    for (int c = 0; c < int(std::size(stored)); ++c)
        QCOMPARE(row.integer(c), stored[c]);
    QCOMPARE(row.text(12), u"D:\\"_s);
    // Replacing must not have added a second row.
    QVERIFY(!row.step());
}

void TestTables::replaceTakesTheFirstRowsPlace()
{
    SettingsRecord first, second, fresh;
    first.Biaoti = u"一"_s;
    second.Biaoti = u"二"_s;
    fresh.Biaoti = u"新"_s;
    replaceSettingsRecord(*m_bank, first); // into an empty table: just added
    // A second row is inserted directly, so the table holds two rows when the record is replaced.
    m_bank->prepare("INSERT INTO paper (Biaoti) VALUES (?)").bind(1, *second.Biaoti).run();
    replaceSettingsRecord(*m_bank, fresh);
    // Every reader takes the first row, so the new record has to be that row.
    QCOMPARE(readSettingsRecord(*m_bank)->Biaoti, fresh.Biaoti);
    korv::store::Statement rows = m_bank->prepare("SELECT Biaoti FROM paper ORDER BY rowid");
    QStringList titles;
    while (rows.step())
        titles << rows.text(0);
    // Ordered by rowid, the new record sits in the first row's place and the second row is
    // untouched.
    QCOMPARE(titles, (QStringList{u"新"_s, u"二"_s}));
}

void TestTables::paperCountsNeedASettingsRow()
{
    // With no paper row, writePaperCounts returns false and does not create one.
    QVERIFY(!writePaperCounts(*m_bank, 10, 5, 5, {true, true, true, true}));
    QVERIFY(!readSettingsRecord(*m_bank));

    SettingsRecord record = korv::test::bankWith({1, 1, 1, 1}).settings;
    record.KeyDisp = false;
    record.TmLx = false;
    record.XxLx = true;
    record.YxCk = true;
    record.DsJj = false;
    replaceSettingsRecord(*m_bank, record);
    // A second row with SCNo 7 shows that only the first row is changed.
    m_bank->prepare("INSERT INTO paper (Biaoti, SCNo) VALUES (?, 7)").bind(1, u"二"_s).run();
    // The three numbers land in SCNo, SMNo and SJNo. The five flags set KeyDisp, TmLx, XxLx, YxCk
    // and DsJj in that order, as the expected record shows, and all other fields keep their
    // values.
    QVERIFY(writePaperCounts(*m_bank, 10, 6, 4, {true, true, false, false, true}));
    SettingsRecord expected = record;
    expected.SCNo = 10;
    expected.SMNo = 6;
    expected.SJNo = 4;
    expected.KeyDisp = true;
    expected.TmLx = true;
    expected.XxLx = false;
    expected.YxCk = false;
    expected.DsJj = true;
    QCOMPARE(readSettingsRecord(*m_bank), std::optional(expected));
    korv::store::Statement second = m_bank->prepare("SELECT SCNo FROM paper WHERE Biaoti = '二'");
    QVERIFY(second.step());
    QCOMPARE(second.integer(0), std::int64_t{7});
}

void TestTables::bankWithoutShuffleColumn_data()
{
    QTest::addColumn<bool>("withQuestionShuffle"); // else made before both settings
    QTest::addColumn<bool>("throughCounts");       // else the whole row is replaced
    QTest::addColumn<bool>("shuffle");
    // Each row pairs an old bank shape with a way of storing the new flags.
    QTest::newRow("oldest, counts, shuffle on") << false << true << true;
    QTest::newRow("oldest, counts, shuffle off") << false << true << false;
    QTest::newRow("oldest, whole row, shuffle on") << false << false << true;
    QTest::newRow("questions only, counts") << true << true << true;
    QTest::newRow("questions only, whole row") << true << false << false;
}

void TestTables::bankWithoutShuffleColumn()
{
    QFETCH(bool, withQuestionShuffle);
    QFETCH(bool, throughCounts);
    QFETCH(bool, shuffle);
    // A bank as it was made before the settings existed.
    const QStringList reshape = withQuestionShuffle ? korv::test::paperTableBeforeOptionShuffle()
                                                    : korv::test::paperTableOfOldBanks();
    // The support statements reshape the new paper table into the older layout.
    for (const QString& statement : reshape)
        m_bank->execute(statement.toStdString());
    // With no row to change nothing is stored, the columns included.
    QVERIFY(!writePaperCounts(*m_bank, 10, 5, 5, {true, true, true, true}));
    // Only TmLx can exist beforehand, and only in the newer of the two old shapes. XxLx, YxCk and
    // DsJj are absent from both.
    QCOMPARE(m_bank->columnNames("paper").contains(u"TmLx"_s), withQuestionShuffle);
    QVERIFY(!m_bank->columnNames("paper").contains(u"XxLx"_s));
    QVERIFY(!m_bank->columnNames("paper").contains(u"YxCk"_s));
    QVERIFY(!m_bank->columnNames("paper").contains(u"DsJj"_s));

    // The row is written without the flag columns, as an old program would write it.
    m_bank->execute(
        "INSERT INTO paper (Biaoti, ZNo, SCNo, SMNo, SJNo, STNo, SCfs, SMfs, SJfs, "
        "STfs, ZFjs, JSsj, LxKs, mima, jgml, KeyDisp, UserID) "
        "VALUES ('旧题库', 3, 1, 1, 1, 1, 2, 2, 2, 2, 0, 60, 0, 'ks2026', NULL, 0, '1')");
    if (withQuestionShuffle)
        m_bank->execute("UPDATE paper SET TmLx = 1");
    SettingsRecord old;
    old.Biaoti = u"旧题库"_s;
    old.ZNo = 3;
    old.SCNo = old.SMNo = old.SJNo = old.STNo = 1;
    old.SCfs = old.SMfs = old.SJfs = old.STfs = 2;
    old.ZFjs = false;
    old.JSsj = 60;
    old.LxKs = false;
    old.mima = u"ks2026"_s;
    old.KeyDisp = false;
    old.UserID = u"1"_s;
    if (withQuestionShuffle)
        old.TmLx = true;
    // Reading the old row leaves the absent flags and the NULL jgml without values.
    QCOMPARE(readSettingsRecord(*m_bank), std::optional(old));

    SettingsRecord expected = old;
    expected.TmLx = shuffle;
    expected.XxLx = !shuffle;
    expected.YxCk = shuffle;
    expected.DsJj = !shuffle;
    // Either way of storing must add the missing columns and keep their values. The counts path
    // also sets the three counts, and KeyDisp from its first flag.
    if (throughCounts) {
        QVERIFY(writePaperCounts(*m_bank, 12, 4, 4, {true, shuffle, !shuffle, shuffle, !shuffle}));
        expected.SCNo = 12;
        expected.SMNo = 4;
        expected.SJNo = 4;
        expected.KeyDisp = true;
    } else {
        replaceSettingsRecord(*m_bank, expected);
    }
    QVERIFY(m_bank->columnNames("paper").contains(u"TmLx"_s));
    QVERIFY(m_bank->columnNames("paper").contains(u"XxLx"_s));
    QVERIFY(m_bank->columnNames("paper").contains(u"YxCk"_s));
    QVERIFY(m_bank->columnNames("paper").contains(u"DsJj"_s));
    QCOMPARE(readSettingsRecord(*m_bank), std::optional(expected));
}

void TestTables::picturesKeepEveryByte_data()
{
    QTest::addColumn<int>("size");
    // Sizes at, just over and well past 10000 bytes, plus an empty picture.
    QTest::newRow("one piece") << 10000;
    QTest::newRow("just over a piece") << 10001;
    QTest::newRow("two and a half pieces") << 25000;
    QTest::newRow("empty") << 0;
}

void TestTables::picturesKeepEveryByte()
{
    QFETCH(int, size);
    const QByteArray bytes = test::randomBytes(size);
    // A first chunk is stored so that the one under test sits at position 2. Positions count from
    // 1, so 0 and 3 find nothing.
    appendChunk(*m_bank, u"a"_s, "first"_ba);
    appendChunk(*m_bank, u"b"_s, bytes);
    QCOMPARE(countChunks(*m_bank), 2);
    const std::optional<Chunk> chunk = chunkAt(*m_bank, 2);
    QVERIFY(chunk);
    QCOMPARE(chunk->size, size);
    QCOMPARE(chunk->data, bytes);
    QVERIFY(!chunkAt(*m_bank, 3));
    QVERIFY(!chunkAt(*m_bank, 0));
}

void TestTables::resultRowsKeepTheirOrderAndValues()
{
    // The result file is encrypted, and its name uses the test's serial so it stays unique.
    Database file = Database::createEncrypted(m_dir.filePath(u"result%1.mdb"_s.arg(m_serial)),
                                              korv::test::suiteKey());
    createResultTable(file);
    QVERIFY(!test::firstStoredResult(file));
    // The larger candidate number is appended first and still comes first, so rows keep the order
    // they were appended in rather than being sorted.
    appendResult(file, result(u"20260001"_s, u"张三"_s));
    appendResult(file, result(u"20260000"_s, u"李四"_s));
    QCOMPARE(test::firstStoredResult(file), std::optional(result(u"20260001"_s, u"张三"_s)));
    QCOMPARE(test::storedResults(file).size(), 2);
    QCOMPARE(test::storedResults(file)[1].姓名, u"李四"_s);
}

namespace {

// Three answer rows, one each of single choice, multiple choice and fill-in, with a null text
// field and both right and wrong marks. They form the untampered table.
QList<AnswerRow> someAnswers()
{
    return {{1, QuestionType::SingleChoice, u"10003"_s, u"A"_s, u"A"_s, true, 2},
            {2, QuestionType::MultipleChoice, u"20001"_s, QString(), u"BD"_s, false, 0},
            {3, QuestionType::FillIn, u"40002"_s, u"中央处理器"_s, u"CPU"_s, false, 0}};
}

} // namespace

void TestTables::answerRowsRoundTrip()
{
    Database file = Database::createEncrypted(m_dir.filePath(u"answers%1.mdb"_s.arg(m_serial)),
                                              korv::test::suiteKey());
    createResultTable(file);
    createAnswerTable(file);
    appendAnswers(file, someAnswers());
    // readAnswersChecked returns either the rows or a reason string. Here it must return the rows,
    // equal to those written.
    QCOMPARE(std::get<QList<AnswerRow>>(readAnswersChecked(file)), someAnswers());
}

void TestTables::unfitAnswerTablesAreRefused_data()
{
    QTest::addColumn<QString>("forgery");
    QTest::addColumn<QString>("reason");
    // Each row's statements change the three good rows, and the reason is a fragment that the
    // refusal must contain. Appended rows take position 4.
    const QString rows = u"INSERT INTO 答题 VALUES "_s;
    QTest::newRow("no table") << u"DROP TABLE 答题"_s << u"没有“答题”表"_s;
    QTest::newRow("a view in its place")
        << u"DROP TABLE 答题; CREATE VIEW 答题 AS SELECT 1 AS 序号"_s << u"没有“答题”表"_s;
    QTest::newRow("another column")
        << u"ALTER TABLE 答题 ADD COLUMN 备注 text"_s << u"列与考试程序写的不同"_s;
    QTest::newRow("position repeated")
        << rows + u"(3, '单选题', '10001', 'A', 'A', 1, 2)"_s << u"第 4 行的序号不是 4"_s;
    QTest::newRow("position not whole")
        << u"UPDATE 答题 SET 序号 = 2.5 WHERE 序号 = 2"_s << u"第 2 行的序号"_s;
    QTest::newRow("unknown type") << rows + u"(4, '判断题', '30001', 'Y', 'Y', 1, 2)"_s
                                  << u"第 4 行的题型或题号不对"_s;
    QTest::newRow("id of another type")
        << rows + u"(4, '单选题', '20001', 'A', 'A', 1, 2)"_s << u"第 4 行的题型或题号不对"_s;
    QTest::newRow("id not a number")
        << rows + u"(4, '单选题', '1000x', 'A', 'A', 1, 2)"_s << u"第 4 行的题型或题号不对"_s;
    // The limits tested are 1000 characters per answer or key, where 1001 is refused, and 200000
    // characters over the whole table, where 497 rows of 1000 exceed it. The row limit is also
    // tested: positions 4 to 40000 add 39997 rows to the 3 already there, giving 40000, above the
    // stated 39996.
    QTest::newRow("huge answer") << rows +
                                        u"(4, '填空题', '40001', zeroblob(5000000), 'CPU', 0, 0)"_s
                                 << u"第 4 行的答案或标准答案不是不超过 1000 个字的文字"_s;
    QTest::newRow("key one too long")
        << rows + u"(4, '填空题', '40001', '', printf('%.1001c', 'x'), 0, 0)"_s
        << u"第 4 行的答案或标准答案"_s;
    QTest::newRow("too much text in all")
        << u"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
           "INSERT INTO 答题 SELECT i, '填空题', '40001', printf('%.1000c', 'x'), '', 0, 0 FROM n"_s
        << u"“答题”表的答案和标准答案共超过 200000 个字"_s;
    QTest::newRow("null answer") << rows + u"(4, '单选题', '10001', NULL, 'A', 0, 0)"_s
                                 << u"第 4 行的答案或标准答案"_s;
    QTest::newRow("right is 2") << rows + u"(4, '单选题', '10001', 'A', 'A', 2, 2)"_s
                                << u"第 4 行的对错或得分不对"_s;
    QTest::newRow("negative marks")
        << rows + u"(4, '单选题', '10001', 'A', 'A', 1, -1)"_s << u"第 4 行的对错或得分不对"_s;
    QTest::newRow("too many rows")
        << u"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
           "INSERT INTO 答题 SELECT i, '单选题', '10001', 'A', 'A', 1, 2 FROM n"_s
        << u"“答题”表超过 39996 行"_s;
}

void TestTables::unfitAnswerTablesAreRefused()
{
    QFETCH(QString, forgery);
    QFETCH(QString, reason);
    Database file = Database::createPlain(m_dir.filePath(u"forged%1.db"_s.arg(m_serial)));
    createAnswerTable(file);
    appendAnswers(file, someAnswers());
    // Forgeries made of several statements are split on "; " and run one by one.
    for (const QString& statement : forgery.split(u"; "_s))
        file.execute(statement.toStdString());
    const AnswerRowsReading reading = readAnswersChecked(file);
    // A refused table yields the reason string instead of rows.
    QVERIFY(std::holds_alternative<QString>(reading));
    QVERIFY2(std::get<QString>(reading).contains(reason), qPrintable(std::get<QString>(reading)));
}

void TestTables::summaryKeepsLongNamesWhole()
{
    Database summary = Database::createPlain(m_dir.filePath(u"summary%1.mdb"_s.arg(m_serial)));
    createSummaryTable(summary);
    const ResultRecord longName = result(u"1"_s, u"阿卜杜热合曼·买买提艾力江"_s);
    // The name is over 10 characters and must come back whole from the summary table.
    QVERIFY(longName.姓名.size() > 10);
    appendResult(summary, longName);
    QCOMPARE(test::storedResults(summary), QList{longName});
}

void TestTables::strayFileIsNotABank()
{
    Database stray = Database::createPlain(m_dir.filePath(u"stray%1.db"_s.arg(m_serial)));
    createResultTable(stray);
    try {
        // A file that holds only the result table must fail with WrongSchema, while the new bank
        // passes without throwing.
        requireBankTables(stray);
        QFAIL("a result file passed for a bank");
    } catch (const StoreError& error) {
        QCOMPARE(error.kind(), StoreError::Kind::WrongSchema);
    }
    requireBankTables(*m_bank);
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
