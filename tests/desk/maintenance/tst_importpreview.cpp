/*
 * Builds an ImportPreview from a hand-made QuestionFileReading and the plan planImport makes from
 * it, then inspects its child widgets. These are the ImportRows table, the ImportProblems and
 * ImportNotes labels, the SkipBad check box and the CmdImport button. Accepted questions and
 * refused rows appear together in the table in file-line order, with refused and duplicate rows
 * coloured and explained. Problems with the whole file show above the table and keep the import
 * disabled even when bad rows are skipped, while notes about what was left out leave it enabled.
 * The last test checks how a file dialog filter and a path choose the import format.
 */
#include "desk/maintenance/ImportPreview.h"
#include "desk/maintenance/ImportPreviewModel.h"
#include "desk/maintenance/QuestionFileTransfer.h"
#include "tests/support/Windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::exchange;
using namespace korv::desk;
using namespace korv::test;

namespace {

// Every question made here has the two options 甲 and 乙 and, unless given, the key A. line is the
// file line the row is reported under.
ImportedQuestion fileRow(int line, QuestionType type, const QString& content,
                         const QString& key = u"A"_s)
{
    return {type, QString(), content, {u"甲"_s, u"乙"_s}, key, line};
}

QuestionFileReading rowsOfEveryOutcome()
{
    ImportedQuestion unanswered = fileRow(3, QuestionType::SingleChoice, u"没有答案的题"_s, {});
    return {{fileRow(2, QuestionType::SingleChoice, u"第一行\n第二行"_s),
             fileRow(4, QuestionType::SingleChoice, u"第一行\n第二行"_s)},
            {{3, u"没有答案"_s, unanswered}, {5, u"无法识别的题型“问答题”"_s, std::nullopt}}};
}

} // namespace

class TestImportPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsNotAddedAreMarkedWithTheirReason();
    void whatStopsTheWholeFileIsShownAboveTheRows_data();
    void whatStopsTheWholeFileIsShownAboveTheRows();
    void whatWasLeftOutIsNamedWithoutStoppingTheImport();
    void fileTypesOfferWordDocuments_data();
    void fileTypesOfferWordDocuments();
};

void TestImportPreview::rowsNotAddedAreMarkedWithTheirReason()
{
    const QuestionFileReading reading = rowsOfEveryOutcome();
    // The bank is empty, so the only duplicate is the one inside the file.
    ImportPreview preview(u"题.csv"_s, reading, planImport(reading.questions, {}, false));
    const QAbstractItemModel* rows = child<QTableView>(&preview, u"ImportRows"_s)->model();
    QVERIFY(rows);

    QStringList headers;
    for (int column = 0; column < rows->columnCount(); ++column)
        headers.append(rows->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers,
             (QStringList{u"行号"_s, u"题型"_s, u"题目"_s, u"选项"_s, u"答案"_s, u"说明"_s}));

    QCOMPARE(rows->rowCount(), 4);
    const auto at = [rows](int row, int column, int role = Qt::DisplayRole) {
        return rows->index(row, column).data(role);
    };
    const auto colour = [&at](int row) {
        return at(row, ImportPreviewModel::Content, Qt::BackgroundRole);
    };
    // A text of several lines is one line in its cell, and whole in its tooltip.
    QCOMPARE(at(0, ImportPreviewModel::Content).toString(), u"第一行 第二行"_s);
    QCOMPARE(at(0, ImportPreviewModel::Content, Qt::ToolTipRole).toString(), u"第一行\n第二行"_s);
    QVERIFY(!colour(0).isValid());

    // Refused and duplicate rows each have a colour of their own, on every cell.
    QVERIFY(colour(1).isValid());
    QVERIFY(colour(2).isValid());
    QVERIFY(colour(1) != colour(2));
    QCOMPARE(colour(3), colour(1));
    QCOMPARE(at(1, ImportPreviewModel::Line, Qt::BackgroundRole), colour(1));
    QCOMPARE(at(2, ImportPreviewModel::Key, Qt::BackgroundRole), colour(2));

    QCOMPARE(at(1, ImportPreviewModel::Line).toString(), u"3"_s);
    QCOMPARE(at(1, ImportPreviewModel::Content).toString(), u"没有答案的题"_s);
    QCOMPARE(at(1, ImportPreviewModel::Problem).toString(), u"没有答案"_s);
    // A refused row's tooltip puts the reason first, then a blank line, then the question text.
    QCOMPARE(at(1, ImportPreviewModel::Content, Qt::ToolTipRole).toString(),
             u"没有答案\n\n没有答案的题"_s);
    QCOMPARE(at(2, ImportPreviewModel::Problem).toString(),
             u"与题库中已有或文件中前面的题目重复"_s);
    // A row the reader could make nothing of still says where and why.
    QCOMPARE(at(3, ImportPreviewModel::Line).toString(), u"5"_s);
    QCOMPARE(at(3, ImportPreviewModel::Content, Qt::ToolTipRole).toString(),
             u"无法识别的题型“问答题”"_s);

    // Nothing stops the whole file here, so the problems label does not exist at all.
    QVERIFY(!child<QLabel>(&preview, u"ImportProblems"_s));
    auto* import = child<QPushButton>(&preview, u"CmdImport"_s);
    // Import stays disabled while bad rows exist, until SkipBad is checked.
    QVERIFY(!import->isEnabled());
    child<QCheckBox>(&preview, u"SkipBad"_s)->setChecked(true);
    QVERIFY(import->isEnabled());
}

void TestImportPreview::whatStopsTheWholeFileIsShownAboveTheRows_data()
{
    QTest::addColumn<QuestionFileReading>("reading");
    QTest::addColumn<bool>("bankFull");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<int>("rows");

    QTest::newRow("the file refused")
        << QuestionFileReading{{}, {{0, u"文件是空的"_s, std::nullopt}}} << false << u"文件是空的"_s
        << 0;
    QTest::newRow("a type the bank cannot take")
        << QuestionFileReading{{fileRow(2, QuestionType::TrueFalse, u"对吗"_s, u"Y"_s)}, {}} << true
        << u"判断题已有 9999 道，再加入 1 道将超过 9999 道的上限"_s << 1;
}

void TestImportPreview::whatStopsTheWholeFileIsShownAboveTheRows()
{
    QFETCH(QuestionFileReading, reading);
    QFETCH(bool, bankFull);
    QFETCH(QString, problems);
    QFETCH(int, rows);

    QList<Question> bank;
    // Only when bankFull, fills the bank with kMostQuestionsOfType true/false questions, one per
    // serial from 1. Because bankFull is tested in the loop condition, the bank stays empty
    // otherwise.
    for (int serial = 1; bankFull && serial <= kMostQuestionsOfType; ++serial) {
        Question question;
        question.subjectid = subjectIdFor(QuestionType::TrueFalse, serial);
        question.Content = QString::number(serial);
        bank.append(question);
    }
    ImportPreview preview(u"题.csv"_s, reading, planImport(reading.questions, bank, false));
    QCOMPARE(child<QLabel>(&preview, u"ImportProblems"_s)->text(), problems);
    QCOMPARE(child<QTableView>(&preview, u"ImportRows"_s)->model()->rowCount(), rows);
    child<QCheckBox>(&preview, u"SkipBad"_s)->setChecked(true);
    // Unlike bad rows, a whole-file problem keeps Import disabled even with SkipBad checked.
    QVERIFY(!child<QPushButton>(&preview, u"CmdImport"_s)->isEnabled());
}

void TestImportPreview::whatWasLeftOutIsNamedWithoutStoppingTheImport()
{
    QuestionFileReading reading{{fileRow(2, QuestionType::SingleChoice, u"看图"_s)}, {}};
    // Notes are joined with line breaks in the ImportNotes label and do not count as problems.
    reading.notes = QStringList{u"第 1 题含有图片，图片未导入"_s, u"第 1 题含有公式，公式未导入"_s};

    ImportPreview preview(u"题.docx"_s, reading, planImport(reading.questions, {}, false));

    QCOMPARE(child<QLabel>(&preview, u"ImportNotes"_s)->text(),
             u"第 1 题含有图片，图片未导入\n第 1 题含有公式，公式未导入"_s);
    QVERIFY(child<QPushButton>(&preview, u"CmdImport"_s)->isEnabled());
}

// A chosen filter decides the format even against the path's extension. The all-files filter goes
// by the extension, whatever its capitals.
void TestImportPreview::fileTypesOfferWordDocuments_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QuestionFileFormat>("format");
    QTest::newRow("chosen") << u"Word 文档 (*.docx)"_s << u"题目"_s << QuestionFileFormat::Docx;
    QTest::newRow("among all question files")
        << u"所有题目文件 (*.xlsx *.xls *.csv *.txt *.docx *.gift)"_s << u"题目.DOCX"_s
        << QuestionFileFormat::Docx;
    QTest::newRow("text chosen for a document")
        << u"Word 文本 (*.txt)"_s << u"题目.docx"_s << QuestionFileFormat::WordText;
}

void TestImportPreview::fileTypesOfferWordDocuments()
{
    QFETCH(QString, filter);
    QFETCH(QString, path);
    QFETCH(QuestionFileFormat, format);
    // questionFileFilters separates its filters with ;; as a file dialog expects, and each case's
    // filter must be one of them.
    QVERIFY(questionFileFilters().split(u";;"_s).contains(filter));
    QCOMPARE(formatOfChoice(filter, path), format);
}

// QTEST_MAIN rather than the GUI-less form, because the preview is a widget.
QTEST_MAIN(TestImportPreview)
#include "tst_importpreview.moc"
