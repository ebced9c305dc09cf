#include "exchange/QuestionImport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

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

ImportedQuestion fileRow(int line, QuestionType type, const QString& content,
                         std::array<QString, 5> options = {}, const QString& key = u"A"_s)
{
    return {type, QString(), content, options, key, line};
}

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
    file[1].section = u"第2章 数制"_s;

    const QList<Question> rows = rowsToAppend(planImport(file, bank, false), bank);
    QStringList ids;
    for (const Question& row : rows)
        ids.append(row.subjectid);
    QCOMPARE(ids, (QStringList{u"40010"_s, u"10004"_s, u"30001"_s, u"10005"_s}));
    QCOMPARE(rows[0].Section, defaultSection());
    QCOMPARE(rows[1].Section, u"第2章 数制"_s);
    QCOMPARE(rows[1].Content, u"新单选"_s);
    QCOMPARE(rows[1].SubjectKey, u"A"_s);
    QVERIFY(!rows[1].Choosen);
}

void TestQuestionImport::aTypePastItsCapacityStopsTheImport()
{
    QList<Question> bank;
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
    QVERIFY(!importMayProceed(QuestionFileReading{two, {}}, plan, true));
}

void TestQuestionImport::refusalsStopTheImportUnlessSkipped_data()
{
    QTest::addColumn<QList<RowRefusal>>("refusals");
    QTest::addColumn<bool>("skipBad");
    QTest::addColumn<bool>("proceeds");

    const QList<RowRefusal> row{{3, u"没有答案"_s}};
    const QList<RowRefusal> file{{0, u"文件为空"_s}};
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
    const ImportPlan plan = planImport(reading.questions, {}, false);
    QCOMPARE(importMayProceed(reading, plan, skipBad), proceeds);
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestQuestionImport)
#include "tst_questionimport.moc"
