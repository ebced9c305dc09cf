/*
 * Checks the import path from read questions to new bank rows. planImport compares file rows with
 * bank rows and sorts them into additions and duplicates, with counts per type and messages for
 * types that would overflow. rowsToAppend turns a plan into bank rows with fresh subject ids.
 * importMayProceed and previewCountsText decide and describe whether the import can run, and
 * importPreviewRows lists every read row with its outcome. Readers are checked by running format
 * codecs on inline text, and by reading one file both in this process and through
 * IsolatedResultReader, which must agree.
 */
#include "exchange/Codecs.h"
#include "exchange/ImportPreviewRows.h"
#include "exchange/ImportTexts.h"
#include "exchange/QuestionImport.h"
#include "reader/IsolatedResultReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// Builds a bank question. All of them share one chapter and key A, so only the id, text and
// options differ between cases; options left out stay empty.
Question bankRow(const QString& subjectid, const QString& content,
                 std::array<QString, 5> options = {})
{
    Question question;
    question.subjectid = subjectid;
    question.Section = u"第1章"_s;
    question.Content = content;
    question.SubjectKey = u"A"_s;
    question.select = options;
    return question;
}

// Builds a question as a reader would give it, with no chapter and with its file line last, so
// that tests can follow rows by line number.
ImportedQuestion fileRow(int line, QuestionType type, const QString& content,
                         std::array<QString, 5> options = {}, const QString& key = u"A"_s)
{
    return {type, QString(), content, options, key, line};
}

// "line outcome|type|content|options|key|problem", outcome + added, = duplicate, ! refused.
QStringList described(const QList<ImportPreviewRow>& rows)
{
    QStringList lines;
    for (const ImportPreviewRow& row : rows) {
        const QChar outcome = row.outcome == ImportPreviewRow::Outcome::Added       ? u'+'
                              : row.outcome == ImportPreviewRow::Outcome::Duplicate ? u'='
                                                                                    : u'!';
        lines.append(u"%1 %2|%3|%4|%5|%6|%7"_s.arg(QString::number(row.line), outcome, row.type,
                                                   row.content, row.options, row.key, row.problem));
    }
    return lines;
}

// The plan's lists are compared by the file lines of their questions, not by whole questions.
QList<int> linesOf(const QList<ImportedQuestion>& questions)
{
    QList<int> lines;
    for (const ImportedQuestion& question : questions)
        lines.append(question.line);
    return lines;
}

} // namespace

class TestQuestionImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duplicatesAreSkippedUnlessAllowed_data();
    void duplicatesAreSkippedUnlessAllowed();
    void newRowsContinueAfterTheLastSerialOfTheirType();
    void aTypePastItsCapacityStopsTheImport();
    void refusalsStopTheImportUnlessSkipped_data();
    void refusalsStopTheImportUnlessSkipped();
    void previewCountsSayWhatImportAdds_data();
    void previewCountsSayWhatImportAdds();
    void previewListsEveryRowAsRead_data();
    void previewListsEveryRowAsRead();
    void readerGivesWhatTheFileHolds_data();
    void readerGivesWhatTheFileHolds();
};

void TestQuestionImport::duplicatesAreSkippedUnlessAllowed_data()
{
    QTest::addColumn<bool>("allowDuplicates");
    QTest::addColumn<QList<int>>("added");
    QTest::addColumn<QList<int>>("duplicates");

    QTest::newRow("skipped") << false << QList<int>{3, 4, 6} << QList<int>{2, 5, 7};
    QTest::newRow("allowed") << true << QList<int>{2, 3, 4, 5, 6, 7} << QList<int>{};
}

void TestQuestionImport::duplicatesAreSkippedUnlessAllowed()
{
    QFETCH(bool, allowDuplicates);
    QFETCH(QList<int>, added);
    QFETCH(QList<int>, duplicates);

    const std::array<QString, 5> options{u"甲"_s, u"乙"_s};
    const QList<Question> bank{bankRow(u"10001"_s, u"题目一"_s, options),
                               bankRow(u"30001"_s, u"判断一"_s)};
    const QList<ImportedQuestion> file{
        // The same as the bank's, blanks and key aside.
        fileRow(2, QuestionType::SingleChoice, u" 题目一 "_s, {u"甲 "_s, u"乙"_s}, u"B"_s),
        // The same text under another type, or with other options, is another question.
        fileRow(3, QuestionType::MultipleChoice, u"题目一"_s, options),
        fileRow(4, QuestionType::SingleChoice, u"题目一"_s, {u"甲"_s, u"丙"_s}),
        fileRow(5, QuestionType::TrueFalse, u"判断一"_s),
        fileRow(6, QuestionType::FillIn, u"填空一"_s),
        // Twice in the file: the second is the duplicate.
        fileRow(7, QuestionType::FillIn, u"填空一"_s),
    };

    const ImportPlan plan = planImport(file, bank, allowDuplicates);
    QCOMPARE(linesOf(plan.toAdd), added);
    QCOMPARE(linesOf(plan.duplicates), duplicates);
    // addedPerType must account for every row in toAdd, however the rows split between types.
    int counted = 0;
    for (int perType : plan.addedPerType)
        counted += perType;
    QCOMPARE(counted, added.size());
    QVERIFY(plan.overfullTypes.isEmpty());
}

void TestQuestionImport::newRowsContinueAfterTheLastSerialOfTheirType()
{
    // A bank with a hole in its serials still never reuses one.
    const QList<Question> bank{bankRow(u"10001"_s, u"一"_s), bankRow(u"10003"_s, u"三"_s),
                               bankRow(u"40009"_s, u"九"_s)};
    QList<ImportedQuestion> file{fileRow(2, QuestionType::FillIn, u"新填空"_s),
                                 fileRow(3, QuestionType::SingleChoice, u"新单选"_s),
                                 fileRow(4, QuestionType::TrueFalse, u"新判断"_s),
                                 fileRow(5, QuestionType::SingleChoice, u"又一单选"_s)};
    // Only the second row gets a chapter, so one case shows the file's chapter carried over and
    // the others show an empty one kept empty.
    file[1].section = u"第2章 数制"_s;

    const QList<Question> rows = rowsToAppend(planImport(file, bank, false), bank);
    QStringList ids;
    for (const Question& row : rows)
        ids.append(row.subjectid);
    // An id is the type digit followed by the serial. The bank's highest single-choice serial is
    // 3, so the two new single-choice rows get 10004 and 10005 in file order. Fill-in goes on from
    // 40009 to 40010, and true/false, which the bank lacks, starts at 30001.
    QCOMPARE(ids, (QStringList{u"40010"_s, u"10004"_s, u"30001"_s, u"10005"_s}));
    // No chapter in the file is no chapter in the bank, not the editor's "第章".
    QCOMPARE(rows[0].Section, QString());
    QCOMPARE(rows[1].Section, u"第2章 数制"_s);
    QCOMPARE(rows[1].Content, u"新单选"_s);
    // The new row keeps the file's key and is not marked as chosen.
    QCOMPARE(rows[1].SubjectKey, u"A"_s);
    QVERIFY(!rows[1].Choosen);
}

void TestQuestionImport::aTypePastItsCapacityStopsTheImport()
{
    QList<Question> bank;
    // kMostQuestionsOfType - 1 multiple-choice rows leave room for exactly one more, so the
    // one-row file fits and the two-row file does not. The expected message gives 9998 present, 2
    // more, and a limit of 9999.
    for (int serial = 1; serial <= kMostQuestionsOfType - 1; ++serial)
        bank.append(
            bankRow(subjectIdFor(QuestionType::MultipleChoice, serial), QString::number(serial)));
    const QList<ImportedQuestion> one{fileRow(2, QuestionType::MultipleChoice, u"新"_s)};
    const QList<ImportedQuestion> two{fileRow(2, QuestionType::MultipleChoice, u"新"_s),
                                      fileRow(3, QuestionType::MultipleChoice, u"又新"_s),
                                      fileRow(4, QuestionType::SingleChoice, u"单"_s)};

    QVERIFY(planImport(one, bank, false).overfullTypes.isEmpty());
    const ImportPlan plan = planImport(two, bank, false);
    QCOMPARE(plan.overfullTypes,
             QStringList{u"多选题已有 9998 道，再加入 2 道将超过 9999 道的上限"_s});
    // An overfull type blocks the import even when no row is refused and bad rows are skipped.
    QVERIFY(!importMayProceed(QuestionFileReading{two, {}}, plan, true));
}

void TestQuestionImport::refusalsStopTheImportUnlessSkipped_data()
{
    QTest::addColumn<QList<RowRefusal>>("refusals");
    QTest::addColumn<bool>("skipBad");
    QTest::addColumn<bool>("proceeds");

    const QList<RowRefusal> row{{3, u"没有答案"_s, std::nullopt}};
    const QList<RowRefusal> file{{0, u"文件为空"_s, std::nullopt}};
    QTest::newRow("clean") << QList<RowRefusal>{} << false << true;
    QTest::newRow("a refused row") << row << false << false;
    QTest::newRow("a refused row skipped") << row << true << true;
    QTest::newRow("the whole file refused, skipping asked") << file << true << false;
}

void TestQuestionImport::refusalsStopTheImportUnlessSkipped()
{
    QFETCH(QList<RowRefusal>, refusals);
    QFETCH(bool, skipBad);
    QFETCH(bool, proceeds);

    const QuestionFileReading reading{{fileRow(2, QuestionType::FillIn, u"填空"_s)}, refusals};
    // With an empty bank the plan adds the single row, so only the refusals and skipBad decide the
    // result.
    const ImportPlan plan = planImport(reading.questions, {}, false);
    QCOMPARE(importMayProceed(reading, plan, skipBad), proceeds);
}

void TestQuestionImport::previewCountsSayWhatImportAdds_data()
{
    QTest::addColumn<QList<RowRefusal>>("refusals");
    QTest::addColumn<int>("duplicates"); // in the file, beyond its two questions
    QTest::addColumn<QString>("bank");   // "empty", "holds them" (the two), "full" (of fill-in)
    QTest::addColumn<QString>("text");

    // This is the part every proceeding case shares: two questions, one single-choice and one
    // fill-in, with all four types listed in a fixed order.
    const QString adds = u"2 道题目（单选题 1 道，多选题 0 道，判断题 0 道，填空题 1 道），"_s;
    const RowRefusal row{4, u"没有答案"_s, std::nullopt};
    const RowRefusal file{0, u"文件是空的"_s, std::nullopt};
    QTest::newRow("clean") << QList<RowRefusal>{} << 0 << u"empty"_s
                           << u"导入将加入 %1跳过重复 0 道。"_s.arg(adds);
    QTest::newRow("duplicates skipped")
        << QList<RowRefusal>{} << 1 << u"empty"_s << u"导入将加入 %1跳过重复 1 道。"_s.arg(adds);
    QTest::newRow("refused rows: nothing without skipping, the rest with it")
        << QList<RowRefusal>{row, {6, u"题目为空"_s, std::nullopt}} << 1 << u"empty"_s
        << u"有错误的题目 2 道：不勾选“跳过有错误的题目”不能导入；勾选后导入将加入 %1跳过重复 1 道。"_s
               .arg(adds);
    QTest::newRow("nothing new") << QList<RowRefusal>{} << 0 << u"holds them"_s
                                 << u"没有可以加入的题目：跳过重复 2 道。"_s;
    QTest::newRow("refused rows and nothing new")
        << QList<RowRefusal>{row} << 0 << u"holds them"_s
        << u"有错误的题目 1 道，其余的题目中没有可以加入的，不能导入。"_s;
    QTest::newRow("the whole file refused")
        << QList<RowRefusal>{file} << 0 << u"empty"_s << u"这个文件不能导入。"_s;
    // The full fill-in type blocks the import even with a refused row present, and its message
    // takes the place of the refusal count.
    QTest::newRow("a type past its capacity, refused rows or not")
        << QList<RowRefusal>{row} << 0 << u"full"_s << u"题库容纳不下这些题目，不能导入。"_s;
}

void TestQuestionImport::previewCountsSayWhatImportAdds()
{
    QFETCH(QList<RowRefusal>, refusals);
    QFETCH(int, duplicates);
    QFETCH(QString, bank);
    QFETCH(QString, text);

    QList<ImportedQuestion> file{fileRow(2, QuestionType::SingleChoice, u"单选"_s),
                                 fileRow(3, QuestionType::FillIn, u"填空"_s)};
    for (int i = 0; i < duplicates; ++i)
        file.append(fileRow(10 + i, QuestionType::FillIn, u"填空"_s));
    // A file refused as a whole has no questions, so the reading matches what a reader would give.
    if (!refusals.isEmpty() && refusals.first().refusesWholeFile())
        file.clear();
    QList<Question> questions;
    if (bank == u"holds them"_s)
        questions = {bankRow(u"10001"_s, u"单选"_s), bankRow(u"40001"_s, u"填空"_s)};
    // Fills the fill-in type up to kMostQuestionsOfType, so the file's one fill-in row overflows
    // it.
    for (int serial = 1; bank == u"full"_s && serial <= kMostQuestionsOfType; ++serial)
        questions.append(
            bankRow(subjectIdFor(QuestionType::FillIn, serial), QString::number(serial)));
    const QuestionFileReading reading{file, refusals};
    QCOMPARE(previewCountsText(reading, planImport(file, questions, false)), text);
}

void TestQuestionImport::previewListsEveryRowAsRead_data()
{
    QTest::addColumn<QuestionFileFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("table rows: added, refused with what they hold, duplicate")
        << QuestionFileFormat::Csv
        << u"题型,章节,题目,选项A,选项B,答案\n"
           "单选题,,题库里的题,甲,乙,A\n"
           "判断题,第一章,键盘是输入设备,,,√\n"
           "单选题,,没有答案的题,甲,乙,\n"
           "问答题,,什么是CPU,,,中央处理器\n"
           "填空题,,1 KB 等于（　）字节。,,,1024\n"
           "填空题,,1 KB 等于（　）字节。,,,1000\n"_s
        << QStringList{
               u"2 =|单选题|题库里的题|A. 甲　B. 乙|A|与题库中已有或文件中前面的题目重复"_s,
               u"3 +|判断题|键盘是输入设备||对|"_s,
               u"4 !|单选题|没有答案的题|A. 甲　B. 乙||没有答案"_s,
               u"5 !|||||无法识别的题型“问答题”"_s,
               u"6 +|填空题|1 KB 等于（　）字节。||1024|"_s,
               u"7 =|填空题|1 KB 等于（　）字节。||1000|与题库中已有或文件中前面的题目重复"_s};
    QTest::newRow("Word text: a question without its answer, a stray line")
        << QuestionFileFormat::WordText
        << u"1. 甲\nA. 一\nB. 二\n2. 乙\n第二行\n答案：错\n丙是对的吗\n"_s
        << QStringList{u"1 !|单选题|甲|A. 一　B. 二||没有答案：题目之后应有一行“答案：…”"_s,
                       u"4 +|判断题|乙\n第二行||错|"_s,
                       u"7 !|||||这一行不属于任何题目：每道题应以题号开头（如“1.”）"_s};
    QTest::newRow("Aiken: options out of order")
        << QuestionFileFormat::Aiken
        << u"甲\nA. 一\nC. 三\nANSWER: A\n\n乙\nA. 一\nB. 二\nANSWER: B\n"_s
        << QStringList{u"1 !|单选题|甲|A. 一　C. 三|A|选项应按A、B、C…的顺序排列，第3行却是选项C"_s,
                       u"6 +|单选题|乙|A. 一　B. 二|B|"_s};
}

void TestQuestionImport::previewListsEveryRowAsRead()
{
    QFETCH(QuestionFileFormat, format);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    const QuestionFileReading reading = codecFor(format)->read(text.toUtf8());
    const QList<Question> bank{bankRow(u"10001"_s, u"题库里的题"_s, {u"甲"_s, u"乙"_s})};
    QCOMPARE(described(importPreviewRows(reading, planImport(reading.questions, bank, false))),
             rows);
}

void TestQuestionImport::readerGivesWhatTheFileHolds_data()
{
    QTest::addColumn<QuestionFileFormat>("format");
    QTest::addColumn<QByteArray>("file");

    // Reads a fixture from the tests directory, giving empty bytes when the file can't be opened.
    const auto fixture = [](const QString& name) {
        QFile file(QStringLiteral(KORV_TESTS_DIR) + u"/exchange/files/"_s + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTest::newRow("table rows, some refused with what they hold")
        << QuestionFileFormat::Csv
        << u"题型,章节,题目,选项A,选项B,答案\n"
           "单选题,第一章,\"两行\n的题目\",甲,\" 乙 \",A\n"
           "单选题,,没有答案的题,甲,乙,\n"
           "问答题,,什么是CPU,,,中央处理器\n"
           "填空题,,1 KB 等于（　）字节。,,,1024\n"_s.toUtf8();
    QTest::newRow("Word text, a stray line")
        << QuestionFileFormat::WordText
        << u"1. 甲\nA. 一\nB. 二\n答案：B\n2. 乙\n第二行\n答案：错\n丙是对的吗\n"_s.toUtf8();
    QTest::newRow("Excel 97-2003") << QuestionFileFormat::Xls << fixture(u"xls_libreoffice.xls"_s);
    QTest::newRow("Excel") << QuestionFileFormat::Xlsx << fixture(u"xlsx_libreoffice.xlsx"_s);
    QTest::newRow("Word, with a picture left out")
        << QuestionFileFormat::Docx << fixture(u"docx_libreoffice.docx"_s);
    // An empty file must still yield a refusal, because the test requires questions or refusals.
    QTest::newRow("empty") << QuestionFileFormat::Gift << QByteArray();
}

void TestQuestionImport::readerGivesWhatTheFileHolds()
{
    QFETCH(QuestionFileFormat, format);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    // The file name holds a space and non-ASCII characters, so both readers must handle such a
    // path.
    const QString path = dir.filePath(u"题目 文件"_s);
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    QCOMPARE(written.write(file), file.size());
    written.close();

    const QuestionFileReading here = readQuestionFile(path, format);
    // The same file is read in this process and through IsolatedResultReader; the questions,
    // refusals and notes must be equal.
    const QuestionFileReading there = IsolatedResultReader::readQuestionFile(path, format);
    // Every case must yield something, so the comparisons below can't pass on two empty readings.
    QVERIFY(!here.questions.isEmpty() || !here.refusals.isEmpty());
    QCOMPARE(there.questions, here.questions);
    QCOMPARE(there.refusals, here.refusals);
    QCOMPARE(there.notes, here.notes);
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestQuestionImport)
#include "tst_questionimport.moc"
