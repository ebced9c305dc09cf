#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"
#include "tally/SummaryExport.h"
#include "tests/support/Bytes.h"
#include "tests/support/Xlrd.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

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

// A character beyond the BMP: two UTF-16 code units.
const QString kPair = u"𠮷"_s;

// `filler` repeated to `length` code units, with kPair's two units at `at`.
QString withPairAt(qsizetype at, QChar filler, qsizetype length)
{
    return QString(at, filler) + kPair + QString(length - at - 2, filler);
}

// The shared string table's first record holds 8224 bytes: the two counts (8 bytes),
// then each string's 3-byte header and its UTF-16 units. How many units of a string
// that follows `before` fit into it.
qsizetype unitsLeftInFirstRecord(const QStringList& before)
{
    qsizetype bytes = 8224 - 8;
    for (const QString& text : before)
        bytes -= 3 + 2 * text.size();
    return (bytes - 3) / 2;
}

// A CONTINUE record gives 8224 bytes, the first of them the repeated flags byte.
constexpr qsizetype kUnitsPerContinue = (8224 - 1) / 2;
// Excel keeps at most this many code units of a cell's text.
constexpr qsizetype kCellLimit = 32767;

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

// The workbook's default font is 宋体 12 pt: at 96 dpi its digits are 8 pixels wide.
constexpr int kDigitPixels = 8;

// The width in characters that Excel's column-width dialog shows for a COLINFO width
// (1/256 of a digit, padding included), by Excel's own conversion: the column is drawn
// so many whole pixels wide, less the padding, shown to two decimals.
double shownWidth(int stored, int digitPixels)
{
    const int padding = 2 * std::max((digitPixels + 3) / 4, 2) + 1;
    const int pixels = (stored + 128 / digitPixels) * digitPixels / 256;
    return std::trunc(double(pixels - padding) / digitPixels * 100 + 0.5) / 100;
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
    void columnWidthShowsAsAsked_data();
    void columnWidthShowsAsAsked();
    void refusesWhatASheetCannotHold_data();
    void refusesWhatASheetCannotHold();
    void containerKeepsTheStream_data();
    void containerKeepsTheStream();
    void keepsSurrogatePairsWhole_data();
    void keepsSurrogatePairsWhole();
    void sheetNameKeepsSurrogatePairsWhole_data();
    void sheetNameKeepsSurrogatePairsWhole();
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
    // Names beyond the BMP land on CONTINUE boundaries where chance puts them.
    std::mt19937 random(20261213);
    for (int i = 0; i < 16; ++i) {
        const int rows = 200 + static_cast<int>(random() % 1001);
        QTest::addRow("random names %d: %d rows", i, rows) << randomCandidates(random, rows);
    }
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
    QCOMPARE(shownWidth(widths[u"0"_s].toInt(), kDigitPixels), 9.0);
    QCOMPARE(shownWidth(widths[u"7"_s].toInt(), kDigitPixels), 9.0);
    QCOMPARE(shownWidth(widths[u"8"_s].toInt(), kDigitPixels), 16.0);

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

void TestXlsWriter::columnWidthShowsAsAsked_data()
{
    QTest::addColumn<double>("characters");
    QTest::addColumn<int>("digitPixels");
    QTest::addColumn<int>("stored"); // 0: only the shown width is checked
    // The summary's columns in the workbook's 宋体 12 pt.
    QTest::newRow("9 in 宋体 12 pt") << 9.0 << kDigitPixels << 2464;
    QTest::newRow("16 in 宋体 12 pt") << 16.0 << kDigitPixels << 4256;
    // Excel's own default column of Calibri 11 pt, which it stores as 9.140625.
    QTest::newRow("8.43 in Calibri 11 pt") << 8.43 << 7 << 2340;
    // Digits of 9 pixels and more get wider margins.
    QTest::newRow("10 with 10-pixel digits") << 10.0 << 10 << 2739;
    for (const int digit : {6, 7, 8, 9, 11, 12})
        for (const double characters : {1.0, 9.0, 16.0, 100.0, 255.0})
            QTest::addRow("%g with %d-pixel digits", characters, digit) << characters << digit << 0;
}

void TestXlsWriter::columnWidthShowsAsAsked()
{
    QFETCH(double, characters);
    QFETCH(int, digitPixels);
    QFETCH(int, stored);
    const quint16 width = storedColumnWidth(characters, digitPixels);
    if (stored != 0)
        QCOMPARE(width, stored);
    QCOMPARE(shownWidth(width, digitPixels), characters);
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

// Each text goes into column 0, a row each; `expected` is what a reader must find there.
void TestXlsWriter::keepsSurrogatePairsWhole_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    // An empty `expected`: every text reads back as written.
    const auto add = [](const char* name, const QStringList& texts, const QStringList& expected) {
        QTest::newRow(name) << texts << (expected.isEmpty() ? texts : expected);
    };

    // The first string runs from the SST record into a CONTINUE.
    const qsizetype first = unitsLeftInFirstRecord({});
    for (const QChar filler : {QChar(u'a'), QChar(u'李')}) {
        const bool latin = filler == u'a';
        const QStringList after{u"Li Ming"_s, u"李明"_s};
        add(latin ? "Latin: pair ends the SST record" : "CJK: pair ends the SST record",
            QStringList{withPairAt(first - 2, filler, first + 10)} + after, {});
        add(latin ? "Latin: pair across the SST record's end"
                  : "CJK: pair across the SST record's end",
            QStringList{withPairAt(first - 1, filler, first + 10)} + after, {});
        add(latin ? "Latin: pair begins the CONTINUE" : "CJK: pair begins the CONTINUE",
            QStringList{withPairAt(first, filler, first + 10)} + after, {});
    }
    // A string after a Latin one, so the pair's place in the record shifts.
    const QStringList latinBefore{u"Wang Fang 2026"_s};
    const qsizetype second = unitsLeftInFirstRecord(latinBefore);
    add("after a Latin string: pair across the SST record's end",
        latinBefore + QStringList{withPairAt(second - 1, u'张', second + 5), u"x"_s}, {});
    add("after a Latin string: pair ends the SST record",
        latinBefore + QStringList{withPairAt(second - 2, u'张', second + 5), u"x"_s}, {});

    // From one CONTINUE into the next.
    const qsizetype twice = first + kUnitsPerContinue;
    add("pair ends a CONTINUE", {withPairAt(twice - 2, u'长', twice + 3)}, {});
    add("pair across two CONTINUEs", {withPairAt(twice - 1, u'长', twice + 3)}, {});
    add("pair begins the next CONTINUE", {withPairAt(twice, u'长', twice + 3)}, {});

    // A string that starts with a pair, after strings that leave 7, 6 or 5 bytes in the
    // record: its header and first character go together, or both into the CONTINUE.
    const QStringList leaves7{QString(4103, u'a')};
    const QStringList leaves6{QString(2000, u'a'), QString(2102, u'李')};
    const QStringList leaves5{QString(4104, u'a')};
    for (const auto& [name, before] :
         {std::pair{"first character a pair, 7 bytes left", leaves7},
          std::pair{"first character a pair, 6 bytes left", leaves6},
          std::pair{"first character a pair, 5 bytes left", leaves5}}) {
        add(name, before + QStringList{kPair + u"李 Li"_s, u"after"_s}, {});
    }

    // A cell keeps at most 32767 units: the cut goes before a pair it would halve. The
    // first row keeps the long text from being the first string, so the cell must find
    // its shortened string in the table.
    for (const QChar filler : {QChar(u'a'), QChar(u'李')}) {
        const bool latin = filler == u'a';
        const QString ends = withPairAt(kCellLimit - 2, filler, kCellLimit + 40);
        const QString across = withPairAt(kCellLimit - 1, filler, kCellLimit + 40);
        const QString beyond = withPairAt(kCellLimit, filler, kCellLimit + 40);
        add(latin ? "Latin: pair ends the cell limit" : "CJK: pair ends the cell limit",
            {u"首"_s, ends, u"Z"_s}, {u"首"_s, ends.left(kCellLimit), u"Z"_s});
        add(latin ? "Latin: pair across the cell limit" : "CJK: pair across the cell limit",
            {u"首"_s, across, u"Z"_s}, {u"首"_s, across.left(kCellLimit - 1), u"Z"_s});
        add(latin ? "Latin: pair beyond the cell limit" : "CJK: pair beyond the cell limit",
            {u"首"_s, beyond, u"Z"_s}, {u"首"_s, QString(kCellLimit, filler), u"Z"_s});
    }
}

void TestXlsWriter::keepsSurrogatePairsWhole()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    XlsSheet sheet;
    for (int r = 0; r < texts.size(); ++r)
        sheet.setText(r, 0, texts[r]);
    const QString path = QDir(m_folder.path()).filePath(u"pairs.xls"_s);
    QVERIFY(test::writeFile(path, compoundFile(u"Workbook"_s, biff8Workbook(sheet, u"Sheet1"_s))));

    const QJsonArray cells = firstSheetCells(path);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cells.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        const QJsonObject cell = cells[r].toArray()[0].toObject();
        QCOMPARE(cell[u"type"_s].toInt(), kText);
        // QCOMPARE would print 32767 characters; the first difference says more.
        const QString read = cell[u"value"_s].toString();
        qsizetype differs = 0;
        while (differs < std::min(read.size(), expected[r].size()) &&
               read[differs] == expected[r][differs])
            ++differs;
        QVERIFY2(read == expected[r],
                 qPrintable(u"row %1: %2 units read, %3 expected, first difference at %4"_s.arg(r)
                                .arg(read.size())
                                .arg(expected[r].size())
                                .arg(differs)));
    }
}

void TestXlsWriter::sheetNameKeepsSurrogatePairsWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString ends = QString(29, u'表') + kPair + u"x"_s;
    const QString across = QString(30, u'表') + kPair;
    const QString beyond = QString(31, u'a') + kPair;
    QTest::newRow("pair ends the 31 units") << ends << ends.left(31);
    QTest::newRow("pair across the 31 units") << across << QString(30, u'表');
    QTest::newRow("pair beyond the 31 units") << beyond << QString(31, u'a');
}

void TestXlsWriter::sheetNameKeepsSurrogatePairsWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    XlsSheet sheet;
    sheet.setText(0, 0, u"李𠮷"_s);
    const QString path = QDir(m_folder.path()).filePath(u"named.xls"_s);
    QVERIFY(test::writeFile(path, compoundFile(u"Workbook"_s, biff8Workbook(sheet, name))));

    QJsonObject book;
    test::readWithXlrd(path, book);
    if (QTest::currentTestFailed())
        return;
    const QJsonObject read = book[u"sheets"_s].toArray().first().toObject();
    QCOMPARE(read[u"name"_s].toString(), expected);
    QCOMPARE(read[u"cells"_s].toArray()[0].toArray()[0].toObject()[u"value"_s].toString(),
             u"李𠮷"_s);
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
