#include "tally/Biff8Workbook.h"
#include "tally/CompoundFile.h"
#include "tally/SummaryExport.h"
#include "tally/XlsSheet.h"
#include "tests/support/Bytes.h"
#include "tests/tally/Xlrd.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;

namespace {

// xlrd's cell types
constexpr int kText = 1;
constexpr int kNumber = 2;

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

QJsonArray firstSheetCells(const QString& path)
{
    QJsonObject book;
    test::readWithXlrd(path, book);
    return book[u"sheets"_s].toArray().first().toObject()[u"cells"_s].toArray();
}

QString textAt(const QJsonArray& cells, int row, int column)
{
    return cells[row].toArray()[column].toObject()[u"value"_s].toString();
}

} // namespace

class TestXlsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackCellForCell_data();
    void readsBackCellForCell();
    void refusesWhatASheetCannotHold_data();
    void refusesWhatASheetCannotHold();
    void containerKeepsTheStream_data();
    void containerKeepsTheStream();
    void secondExportReplacesTheFirst();
    void nothingToExportKeepsTheOldFile();
    void unreplaceableFileIsReported();

private:
    QTemporaryDir m_folder;
};

void TestXlsWriter::readsBackCellForCell_data()
{
    QTest::addColumn<QList<ResultRecord>>("records");
    QTest::newRow("three candidates") << candidates(3, u"张三"_s);
    QTest::newRow("Latin and mixed names") << candidates(2, u"Li Ming 李明"_s);
    // Beyond one string record, so the table goes on in CONTINUE records, one string
    // split between two of them.
    QTest::newRow("a very long name") << QList{candidate(1, QString(6000, u'长'))};
    // A stream of many sectors, FAT of several sectors, string index of many buckets.
    QTest::newRow("2000 candidates") << candidates(2000, u"欧阳"_s);
}

void TestXlsWriter::readsBackCellForCell()
{
    QFETCH(QList<ResultRecord>, records);
    const QString path = QDir(m_folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, records), ExportOutcome::Written);

    QJsonObject book;
    test::readWithXlrd(path, book);
    const QJsonArray sheets = book[u"sheets"_s].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets.first().toObject();
    const QJsonObject widths = sheet[u"widths"_s].toObject();
    QCOMPARE(widths.size(), 3);
    QCOMPARE(widths[u"0"_s].toInt(), 9 * 256);
    QCOMPARE(widths[u"7"_s].toInt(), 9 * 256);
    QCOMPARE(widths[u"8"_s].toInt(), 16 * 256);

    const QJsonArray cells = sheet[u"cells"_s].toArray();
    QCOMPARE(cells.size(), records.size() + 1);
    for (int c = 0; c < kHeaders.size(); ++c) {
        const QJsonObject cell = cells[0].toArray()[c].toObject();
        QCOMPARE(cell[u"type"_s].toInt(), kText);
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
            QCOMPARE(cell[u"type"_s].toInt(), kText);
            QCOMPARE(cell[u"value"_s].toString(), texts[i]);
        }
        const QList<int> numbers{record.总分, record.单选题, record.多选题, record.是非题,
                                 record.填空题};
        for (int i = 0; i < numbers.size(); ++i) {
            const QJsonObject cell = row[2 + i].toObject();
            QCOMPARE(cell[u"type"_s].toInt(), kNumber);
            QCOMPARE(cell[u"value"_s].toDouble(), double(numbers[i]));
            QCOMPARE(cell[u"format"_s].toString(), u"General"_s);
        }
    }
}

void TestXlsWriter::refusesWhatASheetCannotHold_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("fits");
    QTest::newRow("last row") << 65535 << 0 << true;
    QTest::newRow("row beyond") << 65536 << 0 << false;
    QTest::newRow("last column") << 0 << 255 << true;
    QTest::newRow("column beyond") << 0 << 256 << false;
}

void TestXlsWriter::refusesWhatASheetCannotHold()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, fits);
    XlsSheet sheet;
    sheet.setNumber(row, column, 1);
    if (fits)
        QVERIFY(!biff8Workbook(sheet, u"Sheet1"_s).isEmpty());
    else
        QVERIFY_THROWS_EXCEPTION(std::length_error, biff8Workbook(sheet, u"Sheet1"_s));
}

void TestXlsWriter::containerKeepsTheStream_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("padded to 4096") << 100;
    QTest::newRow("exactly 4096") << 4096;
    // One FAT sector maps 128 sectors: stream, directory and the FAT itself.
    QTest::newRow("last size for one FAT sector") << 126 * 512;
    QTest::newRow("first size for two") << 126 * 512 + 1;
    QTest::newRow("several FAT sectors") << 700 * 512 + 17;
}

void TestXlsWriter::containerKeepsTheStream()
{
    QFETCH(int, size);
    const QByteArray stream = test::randomBytes(size);
    const QString path = QDir(m_folder.path()).filePath(u"container.bin"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(compoundFile(u"Workbook"_s, stream));
    file.close();

    // xlrd's own container reader, which checks the chains against the FAT.
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                         u"import sys; from xlrd import compdoc; "
                                         "d = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), "
                                         "logfile=sys.stderr); sys.stdout.buffer.write("
                                         "d.get_named_stream('Workbook'))"_s,
                                         path});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(python.readAllStandardError(), QByteArray());
    const QByteArray read = python.readAllStandardOutput();
    QCOMPARE(read.left(size), stream);
    QCOMPARE(read.mid(size), QByteArray(std::max(0, 4096 - size), '\0'));
}

void TestXlsWriter::secondExportReplacesTheFirst()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, candidates(3, u"甲"_s)), ExportOutcome::Written);
    QCOMPARE(exportSummary(path, {candidate(9, u"乙"_s)}), ExportOutcome::Written);

    const QJsonArray cells = firstSheetCells(path);
    QCOMPARE(cells.size(), 2);
    QCOMPARE(textAt(cells, 1, 1), u"乙"_s);
    // Nothing of the write aside is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"成绩汇总.xls"_s});
}

void TestXlsWriter::nothingToExportKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QCOMPARE(exportSummary(path, candidates(2, u"甲"_s)), ExportOutcome::Written);
    const QByteArray before = test::fileBytes(path);

    QCOMPARE(exportSummary(path, {}), ExportOutcome::NothingToExport);
    QCOMPARE(test::fileBytes(path), before);
}

void TestXlsWriter::unreplaceableFileIsReported()
{
    // Here a non-empty folder stands in for a file another program holds open.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"成绩汇总.xls"_s);
    QVERIFY(QDir(path).mkpath(u"inside"_s));

    QCOMPARE(exportSummary(path, candidates(2, u"甲"_s)), ExportOutcome::CannotReplace);
    QVERIFY(QDir(path).exists(u"inside"_s));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "tst_xlswriter.moc"
