#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace korv::test {

// What python3-xlrd, a reader independent of ours, makes of an .xls file (see
// dump_xls.py). Debian's own python3, since another one on PATH lacks xlrd. Fails
// the test when that reader is missing or refuses the file.
inline void readWithXlrd(const QString& path, QJsonObject& book)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFile::exists(python), "Debian's python3 is missing: run scripts/bootstrap");
    QProcess process;
    process.start(python, {QStringLiteral(KORV_TESTS_DIR "/support/dump_xls.py"), path});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QJsonParseError error;
    book = QJsonDocument::fromJson(process.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
}

// xlrd's cell types
constexpr int kXlrdText = 1;
constexpr int kXlrdNumber = 2;

inline QJsonArray firstSheetCells(const QString& path)
{
    QJsonObject book;
    readWithXlrd(path, book);
    return book[QStringLiteral("sheets")]
        .toArray()
        .first()
        .toObject()[QStringLiteral("cells")]
        .toArray();
}

inline QString textAt(const QJsonArray& cells, int row, int column)
{
    return cells[row].toArray()[column].toObject()[QStringLiteral("value")].toString();
}

// The workbooks' default font is 宋体 12 pt: at 96 dpi its digits are 8 pixels wide.
constexpr int kSongtiDigitPixels = 8;

// The width in characters that Excel's column-width dialog shows for a COLINFO width
// (1/256 of a digit, padding included), by Excel's own conversion: the column is drawn
// so many whole pixels wide, less the padding, shown to two decimals.
inline double shownWidth(int stored, int digitPixels)
{
    const int padding = 2 * std::max((digitPixels + 3) / 4, 2) + 1;
    const int pixels = (stored + 128 / digitPixels) * digitPixels / 256;
    return std::trunc(double(pixels - padding) / digitPixels * 100 + 0.5) / 100;
}

} // namespace korv::test
