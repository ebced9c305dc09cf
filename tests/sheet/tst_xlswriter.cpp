#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"
#include "tests/support/Bytes.h"
#include "tests/support/Xlrd.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::sheet;

namespace {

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

QByteArray oneSheetWorkbook(const XlsSheet& sheet)
{
    return biff8Workbook({{u"Sheet1"_s, sheet}});
}

// Every cell of `sheet` as xlrd read it: type, value and number format. Cells the sheet
// lacks read as empty.
void compareCells(const QJsonObject& read, const XlsSheet& sheet)
{
    constexpr int kEmpty = 0;
    constexpr int kBlank = 6;
    const QJsonArray rows = read[u"cells"_s].toArray();
    QCOMPARE(rows.size(), sheet.rowCount());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QJsonArray row = rows[r].toArray();
        QCOMPARE(row.size(), sheet.columnCount());
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const QJsonObject cell = row[c].toObject();
            const auto found = sheet.cells().find({r, c});
            const QString where =
                u"%1 row %2 column %3"_s.arg(read[u"name"_s].toString()).arg(r).arg(c);
            if (found == sheet.cells().end()) {
                QVERIFY2(cell[u"type"_s].toInt() == kEmpty, qPrintable(where));
                continue;
            }
            const XlsSheet::Cell& expected = found->second;
            if (const auto* number = std::get_if<double>(&expected.value)) {
                QVERIFY2(cell[u"type"_s].toInt() == test::kXlrdNumber, qPrintable(where));
                QVERIFY2(cell[u"value"_s].toDouble() == *number, qPrintable(where));
            } else if (const QString& text = std::get<QString>(expected.value); text.isEmpty()) {
                QVERIFY2(cell[u"type"_s].toInt() == kBlank, qPrintable(where));
            } else {
                QVERIFY2(cell[u"type"_s].toInt() == test::kXlrdText, qPrintable(where));
                QVERIFY2(cell[u"value"_s].toString() == text, qPrintable(where));
            }
            const QString format =
                expected.numberFormat.isEmpty() ? u"General"_s : expected.numberFormat;
            QVERIFY2(cell[u"format"_s].toString() == format,
                     qPrintable(where + u": "_s + cell[u"format"_s].toString()));
        }
    }
}

// The records of a workbook stream, each with where its header starts.
struct Biff
{
    quint16 type;
    qsizetype at;
    QByteArray body;
};

QList<Biff> recordsOf(const QByteArray& stream)
{
    QList<Biff> records;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<quint16>(stream.constData() + at);
        const auto size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        records.append({type, at, stream.mid(at + 4, size)});
        at += 4 + size;
    }
    return records;
}

template <typename T> T readAt(const QByteArray& body, qsizetype offset)
{
    return qFromLittleEndian<T>(body.constData() + offset);
}

QString utf16At(const QByteArray& body, qsizetype offset, qsizetype units)
{
    QString text;
    for (qsizetype i = 0; i < units; ++i)
        text += QChar(readAt<quint16>(body, offset + 2 * i));
    return text;
}

constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;

// Walks the shared string table across its CONTINUE records as a reader must and
// checks what xlrd does not: the counts in the SST record and that every EXTSST bucket
// points at its first string, by stream position and by offset in its record.
void checkStringTable(const QByteArray& stream, quint32 references, const QStringList& unique)
{
    const QList<Biff> records = recordsOf(stream);
    const auto sst =
        std::find_if(records.begin(), records.end(), [](const Biff& r) { return r.type == kSst; });
    QVERIFY(sst != records.end());
    QCOMPARE(readAt<quint32>(sst->body, 0), references);
    QCOMPARE(readAt<quint32>(sst->body, 4), quint32(unique.size()));

    struct Start
    {
        qsizetype position;
        qsizetype inRecord;
    };
    QList<Start> starts;
    QStringList strings;
    auto current = sst;
    qsizetype offset = 8;
    const auto nextRecord = [&] {
        ++current;
        offset = 0;
        return current != records.end() && current->type == kContinue;
    };
    while (strings.size() < unique.size()) {
        if (offset == current->body.size())
            QVERIFY2(nextRecord(), "string table ends early");
        // A string's header never splits across records.
        QVERIFY(offset + 3 <= current->body.size());
        starts.append({current->at + 4 + offset, 4 + offset});
        const quint16 length = readAt<quint16>(current->body, offset);
        quint8 flags = static_cast<quint8>(current->body[offset + 2]);
        QCOMPARE(flags & ~0x01, 0); // neither rich text nor phonetic runs
        offset += 3;
        QString text;
        while (text.size() < length) {
            if (offset == current->body.size()) {
                QVERIFY2(nextRecord(), "string runs past the table");
                flags = static_cast<quint8>(current->body[offset++]);
            }
            const qsizetype width = (flags & 0x01) ? 2 : 1;
            const qsizetype count =
                std::min<qsizetype>(length - text.size(), (current->body.size() - offset) / width);
            QVERIFY(count > 0);
            for (qsizetype i = 0; i < count; ++i, offset += width)
                text += QChar(width == 2 ? readAt<quint16>(current->body, offset)
                                         : quint8(current->body[offset]));
        }
        strings.append(text);
    }
    QCOMPARE(strings, unique);
    QCOMPARE(offset, current->body.size());
    ++current;
    QVERIFY(current != records.end());
    QCOMPARE(current->type, kExtSst);

    const quint16 perBucket = readAt<quint16>(current->body, 0);
    QVERIFY(perBucket >= 8);
    const qsizetype buckets = (unique.size() + perBucket - 1) / perBucket;
    QCOMPARE(current->body.size(), 2 + 8 * buckets);
    for (qsizetype b = 0; b < buckets; ++b) {
        const Start& start = starts[b * perBucket];
        QCOMPARE(qsizetype(readAt<quint32>(current->body, 2 + 8 * b)), start.position);
        QCOMPARE(qsizetype(readAt<quint16>(current->body, 6 + 8 * b)), start.inRecord);
    }
}

// Writes `stream` as the workbook file `name` in `folder` and reads its sheets back
// through xlrd, failing the test when either cannot be done.
void writeAndReadSheets(const QString& folder, const QString& name, const QByteArray& stream,
                        QJsonArray& sheets)
{
    const QString path = QDir(folder).filePath(name);
    QVERIFY(test::writeFile(path, compoundFile(u"Workbook"_s, stream)));
    QJsonObject book;
    test::readWithXlrd(path, book);
    sheets = book[u"sheets"_s].toArray();
}

} // namespace

class TestXlsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnWidthShowsAsAsked_data();
    void columnWidthShowsAsAsked();
    void shownLengthCountsWideCharactersTwice_data();
    void shownLengthCountsWideCharactersTwice();
    void fittedColumns_data();
    void fittedColumns();
    void sheetsKeepTheirLayout();
    void refusesWhatASheetCannotHold_data();
    void refusesWhatASheetCannotHold();
    void containerKeepsTheStream_data();
    void containerKeepsTheStream();
    void keepsSurrogatePairsWhole_data();
    void keepsSurrogatePairsWhole();
    void sheetNames_data();
    void sheetNames();
    void writesEverySheet();
    void stringsSharedBySheetsSpanContinues();

private:
    QTemporaryDir m_folder;
};

void TestXlsWriter::columnWidthShowsAsAsked_data()
{
    QTest::addColumn<double>("characters");
    QTest::addColumn<int>("digitPixels");
    QTest::addColumn<int>("stored"); // 0: only the shown width is checked
    // The summary's columns in the workbook's 宋体 12 pt.
    QTest::newRow("9 in 宋体 12 pt") << 9.0 << test::kSongtiDigitPixels << 2464;
    QTest::newRow("16 in 宋体 12 pt") << 16.0 << test::kSongtiDigitPixels << 4256;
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
    QCOMPARE(test::shownWidth(width, digitPixels), characters);
}

void TestXlsWriter::shownLengthCountsWideCharactersTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("length");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("digits") << u"20260001"_s << 8.0;
    QTest::newRow("Chinese") << u"常见错误答案"_s << 12.0;
    QTest::newRow("mixed") << u"Li Ming 李明"_s << 12.0;
    QTest::newRow("full-width punctuation") << u"（偏难，区分度低）"_s << 18.0;
    QTest::newRow("a character beyond the BMP") << kPair + u"a"_s << 3.0;
    QTest::newRow("the right-answer mark") << u"√"_s << 2.0;
    QTest::newRow("a lone high surrogate") << QString(QChar(0xD842)) << 1.0;
}

void TestXlsWriter::shownLengthCountsWideCharactersTwice()
{
    QFETCH(QString, text);
    QFETCH(double, length);
    QCOMPARE(shownLength(text), length);
}

void TestXlsWriter::fittedColumns_data()
{
    QTest::addColumn<QList<XlsSheet::Value>>("column");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("width");
    QTest::newRow("short texts: the narrowest")
        << QList<XlsSheet::Value>{u"A"_s, u"√"_s} << QString() << 6.0;
    QTest::newRow("the longest one and a character")
        << QList<XlsSheet::Value>{u"姓名"_s, u"欧阳明明"_s, u"Li"_s} << QString() << 9.0;
    QTest::newRow("no wider than the most")
        << QList<XlsSheet::Value>{QString(50, u'题')} << QString() << 30.0;
    QTest::newRow("whole numbers") << QList<XlsSheet::Value>{12345678.0, 7.0} << QString() << 9.0;
    // Shown with two decimals, not as the 17 digits stored.
    QTest::newRow("two decimals") << QList<XlsSheet::Value>{1.0 / 3, -123456.0 / 7} << u"0.00"_s
                                  << 10.0;
}

void TestXlsWriter::fittedColumns()
{
    QFETCH(QList<XlsSheet::Value>, column);
    QFETCH(QString, format);
    QFETCH(double, width);
    XlsSheet sheet;
    for (int row = 0; row < column.size(); ++row) {
        if (const auto* text = std::get_if<QString>(&column[row]))
            sheet.setText(row, 1, *text);
        else
            sheet.setNumber(row, 1, std::get<double>(column[row]));
        if (!format.isEmpty())
            sheet.setNumberFormat(row, 1, format);
    }
    sheet.fitColumnWidths(6, 30);
    // A column without cells keeps the default.
    QCOMPARE(sheet.columnWidths(), (std::map<int, double>{{1, width}}));
}

void TestXlsWriter::sheetsKeepTheirLayout()
{
    XlsSheet questions;
    questions.setText(0, 0, u"题号"_s);
    questions.setText(0, 1, u"题目"_s);
    for (int r = 1; r <= 3; ++r) {
        questions.setText(r, 0, u"1000%1"_s.arg(r));
        questions.setText(r, 1, QString(60 * r, u'字'));
        questions.setWrapped(r, 1);
        questions.setNumber(r, 2, r / 3.0);
        questions.setNumberFormat(r, 2, u"0.00"_s);
    }
    // A wrapped cell of a number format: its own XF, apart from the plain wrapped ones.
    questions.setWrapped(3, 2);
    questions.setColumnWidth(1, 40);
    // One line: the row keeps the default height.
    questions.setText(4, 1, u"短题"_s);
    questions.setWrapped(4, 1);
    questions.freeze(1, 0);
    questions.printOnePageWide();
    XlsSheet detail;
    detail.setText(0, 0, u"学号"_s);
    detail.setText(1, 3, u"√"_s);
    detail.freeze(1, 2);
    detail.printOnePageWide();
    XlsSheet plain;
    plain.setText(0, 0, u"人数"_s);
    const QList<NamedSheet> sheets{
        {u"试题分析"_s, questions}, {u"答题明细"_s, detail}, {u"分数分布"_s, plain}};
    const QByteArray stream = biff8Workbook(sheets);
    QJsonArray read;
    writeAndReadSheets(m_folder.path(), u"版式.xls"_s, stream, read);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(read.size(), 3);
    const QList<std::pair<int, int>> frozen{{1, 0}, {1, 2}, {0, 0}};
    for (qsizetype s = 0; s < read.size(); ++s) {
        const QJsonObject sheet = read[s].toObject();
        compareCells(sheet, sheets[s].sheet);
        QCOMPARE(sheet[u"frozen"_s].toBool(), frozen[s].first > 0);
        if (frozen[s].first > 0) {
            QCOMPARE(sheet[u"frozenRows"_s].toInt(), frozen[s].first);
            QCOMPARE(sheet[u"frozenColumns"_s].toInt(), frozen[s].second);
        }
    }
    // Rows as tall as the lines of their wrapped texts, 39 characters a line in a column
    // of 40, at 14.25 points a line: 120 characters take 4 lines, 240 take 7, 360 take 10.
    QCOMPARE(read[0].toObject()[u"heights"_s].toObject(),
             (QJsonObject{{u"1"_s, 4 * 285}, {u"2"_s, 7 * 285}, {u"3"_s, 10 * 285}}));
    QCOMPARE(read[1].toObject()[u"heights"_s].toObject(), QJsonObject{});
    const QJsonArray cells = read[0].toObject()[u"cells"_s].toArray();
    for (int r = 0; r <= 3; ++r) {
        for (int c = 0; c <= 2; ++c) {
            const QJsonObject cell = cells[r].toArray()[c].toObject();
            const bool wrapped = (c == 1 && r > 0) || (r == 3 && c == 2);
            QCOMPARE(cell[u"wrapped"_s].toBool(), wrapped);
            if (r > 0 && c == 2)
                QCOMPARE(cell[u"format"_s].toString(), u"0.00"_s);
        }
    }

    // The print settings, which xlrd does not read: each sheet's WSBOOL, and a SETUP
    // where the sheet asks for one page wide.
    const QList<Biff> records = recordsOf(stream);
    QList<quint16> wsBools;
    QList<QByteArray> setups;
    int sheet = -1;
    for (const Biff& r : records) {
        if (r.type == 0x0809 && readAt<quint16>(r.body, 2) == 0x0010) {
            ++sheet;
            setups.append(QByteArray());
        }
        if (r.type == 0x0081)
            wsBools.append(readAt<quint16>(r.body, 0));
        if (r.type == 0x00A1 && sheet >= 0)
            setups[sheet] = r.body;
    }
    QCOMPARE(wsBools.size(), 3);
    QCOMPARE(setups.size(), 3);
    for (int s = 0; s < 3; ++s) {
        const bool onePageWide = s < 2;
        QCOMPARE(bool(wsBools[s] & 0x0100), onePageWide); // fit to pages
        if (!onePageWide) {
            QVERIFY(setups[s].isEmpty());
            continue;
        }
        QCOMPARE(setups[s].size(), 34);
        QCOMPARE(readAt<quint16>(setups[s], 0), 9); // A4
        QCOMPARE(readAt<quint16>(setups[s], 6), 1); // one page wide
        QCOMPARE(readAt<quint16>(setups[s], 8), 0); // any number tall
        const auto flags = readAt<quint16>(setups[s], 10);
        QCOMPARE(flags & 0x0002, 0); // landscape
        QCOMPARE(flags & 0x0044, 0); // paper and orientation are set
    }
}

void TestXlsWriter::refusesWhatASheetCannotHold_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("second"); // behind a small sheet
    for (const bool second : {false, true}) {
        const char* where = second ? "second sheet" : "only sheet";
        QTest::addRow("%s: last row", where) << 65535 << 0 << true << second;
        QTest::addRow("%s: row beyond", where) << 65536 << 0 << false << second;
        QTest::addRow("%s: last column", where) << 0 << 255 << true << second;
        QTest::addRow("%s: column beyond", where) << 0 << 256 << false << second;
    }
}

void TestXlsWriter::refusesWhatASheetCannotHold()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, fits);
    QFETCH(bool, second);
    QList<NamedSheet> sheets;
    if (second) {
        XlsSheet small;
        small.setText(0, 0, u"小"_s);
        sheets.append({u"小表"_s, small});
    }
    XlsSheet sheet;
    sheet.setNumber(row, column, 1);
    sheets.append({u"大表"_s, sheet});
    if (fits)
        QVERIFY(!biff8Workbook(sheets).isEmpty());
    else
        QVERIFY_THROWS_EXCEPTION(std::length_error, biff8Workbook(sheets));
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
    QVERIFY(test::writeFile(path, compoundFile(u"Workbook"_s, oneSheetWorkbook(sheet))));

    const QJsonArray cells = test::firstSheetCells(path);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cells.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        const QJsonObject cell = cells[r].toArray()[0].toObject();
        QCOMPARE(cell[u"type"_s].toInt(), test::kXlrdText);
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

void TestXlsWriter::sheetNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Chinese names") << QStringList{u"试题分析"_s, u"成绩分布"_s} << true;
    QTest::newRow("Latin, spaces and marks")
        << QStringList{u"Sheet1"_s, u"Sheet 2 (final)"_s, u"a'b.c-d#e"_s} << true;
    QTest::newRow("31 units") << QStringList{QString(31, u'表')} << true;
    // BOUNDSHEET counts UTF-16 units, so a pair takes two of the 31.
    QTest::newRow("31 units ending in a pair") << QStringList{QString(29, u'表') + kPair} << true;
    QTest::newRow("one character") << QStringList{u"表"_s} << true;

    QTest::newRow("no sheet") << QStringList{} << false;
    QTest::newRow("empty name") << QStringList{u"试题分析"_s, QString()} << false;
    QTest::newRow("32 units") << QStringList{QString(32, u'a')} << false;
    QTest::newRow("31 characters in 32 units") << QStringList{QString(30, u'表') + kPair} << false;
    for (const QChar c : u":\\/?*[]"_s) {
        QTest::addRow("holds %s", qPrintable(QString(c)))
            << QStringList{u"试题分析"_s, u"成绩"_s + c + u"分布"_s} << false;
    }
    QTest::newRow("same name twice")
        << QStringList{u"试题分析"_s, u"成绩分布"_s, u"试题分析"_s} << false;
    QTest::newRow("same but for case") << QStringList{u"Sheet1"_s, u"SHEET1"_s} << false;
    QTest::newRow("same but for case beyond ASCII") << QStringList{u"Äpfel"_s, u"äpfel"_s} << false;
}

void TestXlsWriter::sheetNames()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QList<NamedSheet> sheets;
    for (const QString& name : names) {
        XlsSheet sheet;
        sheet.setText(0, 0, name);
        sheets.append({name, sheet});
    }
    if (!accepted) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, biff8Workbook(sheets));
        return;
    }
    QJsonArray read;
    writeAndReadSheets(m_folder.path(), u"named.xls"_s, biff8Workbook(sheets), read);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(read.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QCOMPARE(read[i].toObject()[u"name"_s].toString(), names[i]);
        QCOMPARE(test::textAt(read[i].toObject()[u"cells"_s].toArray(), 0, 0), names[i]);
    }
}

void TestXlsWriter::writesEverySheet()
{
    // Texts and formats recur between the sheets, so each sheet must find them in the
    // tables of the workbook, not in tables of its own.
    XlsSheet analysis;
    const QStringList heads{u"题号"_s, u"题型"_s, u"正确率"_s, u"区分度"_s};
    for (int c = 0; c < heads.size(); ++c)
        analysis.setText(0, c, heads[c]);
    for (int r = 1; r <= 6; ++r) {
        analysis.setNumber(r, 0, r);
        analysis.setText(r, 1, r % 2 ? u"单选题"_s : u"多选题"_s);
        analysis.setNumber(r, 2, 1.0 / (r + 2));
        analysis.setNumberFormat(r, 2, u"0.00"_s);
        analysis.setNumber(r, 3, -0.125 * r);
        analysis.setNumberFormat(r, 3, u"0.00"_s);
    }
    analysis.setColumnWidth(1, 12);

    XlsSheet distribution;
    distribution.setText(0, 0, u"分数段"_s);
    distribution.setText(0, 1, u"人数"_s);
    distribution.setText(0, 2, u"占比"_s);
    for (int r = 1; r <= 10; ++r) {
        distribution.setText(r, 0, u"%1-%2"_s.arg(8.7 * (r - 1)).arg(8.7 * r));
        distribution.setNumber(r, 1, r * 3);
        distribution.setNumber(r, 2, r / 55.0);
        distribution.setNumberFormat(r, 2, u"0.0%"_s);
    }
    distribution.setColumnWidth(0, 14);
    distribution.setColumnWidth(2, 9);

    XlsSheet register_;
    register_.setText(0, 0, u"姓名"_s);
    register_.setText(0, 1, u"题型"_s);
    register_.setText(0, 3, u"得分率"_s);
    register_.setText(1, 0, u"张三"_s);
    register_.setText(1, 1, u"单选题"_s);
    register_.setText(1, 2, QString()); // a blank cell
    register_.setNumber(1, 3, 0.875);
    register_.setNumberFormat(1, 3, u"0.00"_s);
    register_.setText(2, 0, u"人数"_s);
    register_.setNumber(2, 4, 3);

    const QList<NamedSheet> sheets{
        {u"试题分析"_s, analysis}, {u"成绩分布"_s, distribution}, {u"考生 名单"_s, register_}};
    const QByteArray stream = biff8Workbook(sheets);
    QJsonArray read;
    writeAndReadSheets(m_folder.path(), u"三张表.xls"_s, stream, read);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(read.size(), sheets.size());
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const QJsonObject sheet = read[s].toObject();
        QCOMPARE(sheet[u"name"_s].toString(), sheets[s].name);
        compareCells(sheet, sheets[s].sheet);
        if (QTest::currentTestFailed())
            return;
        const QJsonObject widths = sheet[u"widths"_s].toObject();
        QCOMPARE(widths.size(), qsizetype(sheets[s].sheet.columnWidths().size()));
        for (const auto& [column, characters] : sheets[s].sheet.columnWidths())
            QCOMPARE(
                test::shownWidth(widths[QString::number(column)].toInt(), test::kSongtiDigitPixels),
                characters);
        // The file opens on the first sheet, and only that one is selected.
        QCOMPARE(sheet[u"selected"_s].toBool(), s == 0);
        QCOMPARE(sheet[u"shown"_s].toBool(), s == 0);
    }
    // Spelled out once more, so the generic comparison cannot hide a shared mistake.
    QCOMPARE(test::textAt(read[2].toObject()[u"cells"_s].toArray(), 1, 1), u"单选题"_s);
    const QJsonObject formatted =
        read[0].toObject()[u"cells"_s].toArray()[1].toArray()[2].toObject();
    QCOMPARE(formatted[u"format"_s].toString(), u"0.00"_s);
    QCOMPARE(formatted[u"value"_s].toDouble(), 1.0 / 3);

    // Each format once in the globals, which end before the first sheet begins.
    const QList<Biff> records = recordsOf(stream);
    QStringList formats;
    for (const Biff& r : records) {
        if (r.type == 0x041E) // FORMAT: index, then a string of UTF-16 units
            formats.append(utf16At(r.body, 5, readAt<quint16>(r.body, 2)));
        if (r.type == 0x0809 && readAt<quint16>(r.body, 2) == 0x0010)
            break;
    }
    QCOMPARE(formats, (QStringList{u"0.00"_s, u"0.0%"_s}));
    checkStringTable(stream, 10 + 13 + 6,
                     {u"题号"_s,      u"题型"_s,      u"正确率"_s,    u"区分度"_s,
                      u"单选题"_s,    u"多选题"_s,    u"分数段"_s,    u"人数"_s,
                      u"占比"_s,      u"0-8.7"_s,     u"8.7-17.4"_s,  u"17.4-26.1"_s,
                      u"26.1-34.8"_s, u"34.8-43.5"_s, u"43.5-52.2"_s, u"52.2-60.9"_s,
                      u"60.9-69.6"_s, u"69.6-78.3"_s, u"78.3-87"_s,   u"姓名"_s,
                      u"得分率"_s,    u"张三"_s});
}

void TestXlsWriter::stringsSharedBySheetsSpanContinues()
{
    // Names of each sheet's own, paper names every sheet shares, and now and then a text
    // longer than a record, so strings of every sheet land on CONTINUE boundaries.
    QList<NamedSheet> sheets;
    QStringList unique;
    quint32 references = 0;
    const auto add = [&](XlsSheet& sheet, int row, int column, const QString& text) {
        sheet.setText(row, column, text);
        if (!unique.contains(text))
            unique.append(text);
        ++references;
    };
    const QStringList names{u"第一考场"_s, u"第二考场"_s, u"第三考场"_s};
    for (qsizetype s = 0; s < names.size(); ++s) {
        XlsSheet sheet;
        for (int r = 0; r < 700; ++r) {
            add(sheet, r, 0, u"%1考生%2"_s.arg(names[s]).arg(r));
            add(sheet, r, 1, u"第%1套试卷"_s.arg(r % 40));
            sheet.setNumber(r, 2, r * 0.5);
            sheet.setNumberFormat(r, 2, u"0.00"_s);
            if (r % 150 == 149)
                add(sheet, r, 3, QString(5000 + 37 * r, QChar(char16_t(u'长' + s))));
        }
        sheets.append({names[s], sheet});
    }
    // `unique` is in the order of first use, the order the table must keep.
    const QByteArray stream = biff8Workbook(sheets);
    const QList<Biff> records = recordsOf(stream);
    QVERIFY(std::count_if(records.begin(), records.end(),
                          [](const Biff& r) { return r.type == kContinue; }) >= 8);
    checkStringTable(stream, references, unique);

    QJsonArray read;
    writeAndReadSheets(m_folder.path(), u"考场.xls"_s, stream, read);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(read.size(), sheets.size());
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        QCOMPARE(read[s].toObject()[u"name"_s].toString(), names[s]);
        compareCells(read[s].toObject(), sheets[s].sheet);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "tst_xlswriter.moc"
