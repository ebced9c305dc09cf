#include "sheet/XlsSheet.h"
#include "tally/SummaryExport.h"
#include "tests/support/Bytes.h"
#include "tests/support/Xlrd.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::sheet;
using namespace korv::tally;

namespace {

const QStringList kHeaders{u"学号"_s,   u"姓名"_s,   u"总分"_s,   u"单选题"_s,  u"多选题"_s,
                           u"是非题"_s, u"填空题"_s, u"试卷号"_s, u"提交时间"_s};

ResultRecord candidate(int i, const QString& name)
{
    return {u"2026%1"_s.arg(i, 4, 10, QChar(u'0')),
            name,
            i * 7 - 3,
            i,
            i * 2,
            -i,
            i * 100000,
            i % 2 ? u"随机组卷"_s : u"第%1套试卷"_s.arg(i),
            u"2026/12/13 09:%1:03"_s.arg(i % 60, 2, 10, QChar(u'0'))};
}

QList<ResultRecord> candidates(int count, const QString& name)
{
    QList<ResultRecord> records;
    for (int i = 1; i <= count; ++i)
        records.append(candidate(i, name + QString::number(i)));
    return records;
}

// A character beyond the BMP: two UTF-16 code units.
const QString kPair = u"𠮷"_s;

// Random names as a lab's register could hold them: CJK within and beyond the BMP,
// Latin letters, digits. The seed fixes them; std::mt19937's output is the same
// everywhere, unlike the standard distributions.
QList<ResultRecord> randomCandidates(std::mt19937& random, int count)
{
    const QStringList pieces{u"李"_s, kPair, u"a"_s, u"Z"_s, u"m"_s, u"0"_s, u"7"_s};
    QList<ResultRecord> records;
    for (int i = 1; i <= count; ++i) {
        QString name;
        for (quint32 n = 1 + random() % 4; n > 0; --n)
            name += pieces[random() % pieces.size()];
        records.append(candidate(i, name));
    }
    return records;
}

} // namespace

// The summary as korvtally writes it, read back by a reader independent of ours.
class TestSummaryExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackCellForCell_data();
    void readsBackCellForCell();
    void secondExportReplacesTheFirst();
    void nothingToExportKeepsTheOldFile();
    void unreplaceableFileIsReported();

private:
    QTemporaryDir m_folder;
};

void TestSummaryExport::readsBackCellForCell_data()
{
    QTest::addColumn<QList<ResultRecord>>("records");
    QTest::newRow("three candidates") << candidates(3, u"张三"_s);
    QTest::newRow("Latin and mixed names") << candidates(2, u"Li Ming 李明"_s);
    // Beyond one string record, so the table goes on in CONTINUE records, one string
    // split between two of them.
    QTest::newRow("a very long name") << QList{candidate(1, QString(6000, u'长'))};
    // A stream of many sectors, FAT of several sectors, string index of many buckets.
    QTest::newRow("2000 candidates") << candidates(2000, u"欧阳"_s);
    // Names beyond the BMP land on CONTINUE boundaries where chance puts them.
    std::mt19937 random(20261213);
    for (int i = 0; i < 16; ++i) {
        const int rows = 200 + static_cast<int>(random() % 1001);
        QTest::addRow("random names %d: %d rows", i, rows) << randomCandidates(random, rows);
    }
}

void TestSummaryExport::readsBackCellForCell()
{
    QFETCH(QList<ResultRecord>, records);
    const QString path = QDir(m_folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, summaryWorkbook(records)), ExportOutcome::Written);

    QJsonObject book;
    test::readWithXlrd(path, book);
    const QJsonArray sheets = book[u"sheets"_s].toArray();
    QVERIFY(!sheets.isEmpty());
    const QJsonObject sheet = sheets.first().toObject();
    QCOMPARE(sheet[u"name"_s].toString(), u"Sheet1"_s);
    // Every column as wide as its longest entry and a character, 6 to 40: the time
    // "2026/12/13 09:05:03" shows whole.
    const QJsonObject widths = sheet[u"widths"_s].toObject();
    QCOMPARE(widths.size(), kHeaders.size());
    QCOMPARE(test::shownWidth(widths[u"8"_s].toInt(), test::kSongtiDigitPixels), 20.0);
    QCOMPARE(test::shownWidth(widths[u"3"_s].toInt(), test::kSongtiDigitPixels), 7.0); // 单选题
    double longestName = shownLength(u"姓名"_s);
    for (const ResultRecord& record : records)
        longestName = std::max(longestName, shownLength(record.姓名));
    QCOMPARE(test::shownWidth(widths[u"1"_s].toInt(), test::kSongtiDigitPixels),
             std::clamp(longestName + 1, 6.0, 40.0));
    // The headings stay in view.
    QVERIFY(sheet[u"frozen"_s].toBool());
    QCOMPARE(sheet[u"frozenRows"_s].toInt(), 1);
    QCOMPARE(sheet[u"frozenColumns"_s].toInt(), 0);

    const QJsonArray cells = sheet[u"cells"_s].toArray();
    QCOMPARE(cells.size(), records.size() + 1);
    for (int c = 0; c < kHeaders.size(); ++c) {
        const QJsonObject cell = cells[0].toArray()[c].toObject();
        QCOMPARE(cell[u"type"_s].toInt(), test::kXlrdText);
        QCOMPARE(cell[u"value"_s].toString(), kHeaders[c]);
        QCOMPARE(cell[u"format"_s].toString(), c == 8 ? u"yyyy-m-d hh:mm:ss"_s : u"General"_s);
    }
    for (int r = 0; r < records.size(); ++r) {
        const ResultRecord& record = records[r];
        const QJsonArray row = cells[r + 1].toArray();
        QCOMPARE(row.size(), kHeaders.size());
        const QStringList texts{record.学号, record.姓名, record.试卷号, record.提交时间};
        const QList<int> textColumns{0, 1, 7, 8};
        for (int i = 0; i < texts.size(); ++i) {
            const QJsonObject cell = row[textColumns[i]].toObject();
            QCOMPARE(cell[u"type"_s].toInt(), test::kXlrdText);
            QCOMPARE(cell[u"value"_s].toString(), texts[i]);
        }
        const QList<int> numbers{record.总分, record.单选题, record.多选题, record.是非题,
                                 record.填空题};
        for (int i = 0; i < numbers.size(); ++i) {
            const QJsonObject cell = row[2 + i].toObject();
            QCOMPARE(cell[u"type"_s].toInt(), test::kXlrdNumber);
            QCOMPARE(cell[u"value"_s].toDouble(), double(numbers[i]));
            QCOMPARE(cell[u"format"_s].toString(), u"General"_s);
        }
    }
}

void TestSummaryExport::secondExportReplacesTheFirst()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, summaryWorkbook(candidates(3, u"甲"_s))), ExportOutcome::Written);
    QCOMPARE(exportSummary(path, summaryWorkbook({candidate(9, u"乙"_s)})), ExportOutcome::Written);

    const QJsonArray cells = test::firstSheetCells(path);
    QCOMPARE(cells.size(), 2);
    QCOMPARE(test::textAt(cells, 1, 1), u"乙"_s);
    // Nothing of the write aside is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"成绩汇总.xls"_s});
}

void TestSummaryExport::nothingToExportKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, summaryWorkbook(candidates(2, u"甲"_s))), ExportOutcome::Written);
    const QByteArray before = test::fileBytes(path);

    QCOMPARE(exportSummary(path, summaryWorkbook({})), ExportOutcome::NothingToExport);
    QCOMPARE(test::fileBytes(path), before);
}

void TestSummaryExport::unreplaceableFileIsReported()
{
    // Here a non-empty folder stands in for a file another program holds open.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QVERIFY(QDir(path).mkpath(u"inside"_s));

    QCOMPARE(exportSummary(path, summaryWorkbook(candidates(2, u"甲"_s))),
             ExportOutcome::CannotReplace);
    QVERIFY(QDir(path).exists(u"inside"_s));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

QTEST_GUILESS_MAIN(TestSummaryExport)
#include "tst_summaryexport.moc"
