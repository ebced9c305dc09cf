#include "tally/ScoreHistogram.h"
#include "tests/tally/HistogramBars.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::tally;

namespace {

// The bands of totals up to `highest`, ten of equal width, named as the analysis names
// them: "0-8.7", "8.7-17.4", ...
QList<ScoreHistogram::Bar> bands(double highest, const QList<int>& counts)
{
    QList<ScoreHistogram::Bar> bars;
    const qsizetype n = counts.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto bound = [&](qsizetype k) {
            return QString::number(std::round(highest * double(k) / double(n) * 100) / 100);
        };
        bars.append({bound(i) + u'-' + bound(i + 1), counts[i]});
    }
    return bars;
}

// The plot as its axes show it: the count axis is the longest upright run of black, the
// band axis the longest level one.
struct Axes
{
    int left = -1;   // column of the count axis
    int top = -1;    // its first row: where the tallest bar must reach
    int bottom = -1; // its last row
    int row = -1;    // row of the band axis
    int right = -1;  // its last column
};

bool isAxis(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

Axes findAxes(const QImage& image)
{
    Axes axes;
    int longest = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height();) {
            int end = y;
            while (end < image.height() && isAxis(image, x, end))
                ++end;
            if (end - y > longest) {
                longest = end - y;
                axes.left = x;
                axes.top = y;
                axes.bottom = end - 1;
            }
            y = std::max(end, y + 1);
        }
    }
    longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            int end = x;
            while (end < image.width() && isAxis(image, end, y))
                ++end;
            if (end - x > longest && x <= axes.left && axes.left < end) {
                longest = end - x;
                axes.row = y;
                axes.right = end - 1;
            }
            x = std::max(end, x + 1);
        }
    }
    return axes;
}

// A bar is one solid block: every pixel of its rectangle in the colour.
bool isSolid(const QImage& image, const QRect& rect)
{
    const QRgb bar = ScoreHistogram::barColour().rgb();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != bar)
                return false;
    return true;
}

// Whether anything is drawn within `frame` pixels of the image's edge.
bool edgeIsBlank(const QImage& image, int frame)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inFrame =
                x < frame || y < frame || x >= image.width() - frame || y >= image.height() - frame;
            if (inFrame && image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

// Longer than the smallest chart is wide: it must end short of the edge.
const QString kLongTitle = u"二〇二六学年第一学期初二年级信息技术学科期末统一考试（第二考场补考） "
                           "2026年12月14日"_s;

bool hasInk(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

class TestScoreHistogram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barsMatchTheCounts_data();
    void barsMatchTheCounts();
    void widgetShowsWhatThePictureKeeps();
    void titleStandsAboveThePlot_data();
    void titleStandsAboveThePlot();
};

void TestScoreHistogram::barsMatchTheCounts_data()
{
    QTest::addColumn<QList<ScoreHistogram::Bar>>("bars");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    const QList<int> classOfForty{0, 1, 2, 4, 6, 9, 8, 5, 3, 2};
    QTest::newRow("a class at the smallest size")
        << bands(87, classOfForty) << QSize(480, 300) << u"初二期末考试 2026年12月14日"_s;
    QTest::newRow("a class, large")
        << bands(87, classOfForty) << QSize(1200, 700) << u"初二期末考试 2026年12月14日"_s;
    QTest::newRow("everyone in the top band")
        << bands(100, {0, 0, 0, 0, 0, 0, 0, 0, 0, 35}) << QSize(640, 400) << QString();
    QTest::newRow("one candidate")
        << bands(43, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}) << QSize(480, 300) << QString();
    // A sliver beside a full bar, and counts wide enough to widen the scale.
    QTest::newRow("counts far apart")
        << bands(150, {1, 5000, 2, 0, 2500, 0, 0, 0, 13, 4999}) << QSize(480, 300) << QString();
    // Bands of two decimals, as many as the widest labels run.
    QTest::newRow("long labels at the smallest size")
        << bands(116.37, {3, 7, 12, 20, 25, 31, 22, 14, 6, 2}) << QSize(480, 300) << kLongTitle;
    // Turned labels hang down to the left, the first one towards the edge.
    QList<ScoreHistogram::Bar> named = bands(100, {4, 3, 6, 9, 12, 10, 7, 5, 2, 1});
    named.first().first = u"不及格 0-59.99"_s;
    QTest::newRow("a long first label") << named << QSize(480, 300) << QString();
    QTest::newRow("three bands") << bands(60, {3, 0, 7}) << QSize(480, 300) << QString();
    QTest::newRow("no one in any band")
        << bands(0, QList<int>(10, 0)) << QSize(480, 300) << QString();
}

void TestScoreHistogram::barsMatchTheCounts()
{
    QFETCH(QList<ScoreHistogram::Bar>, bars);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    ScoreHistogram histogram;
    histogram.setTitle(title);
    histogram.setBars(bars);
    const QImage image = histogram.toImage(size).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), size);

    const Axes axes = findAxes(image);
    QVERIFY(axes.left > 0);
    // The axes meet at the plot's lower left corner.
    QCOMPARE(axes.row, axes.bottom);
    QVERIFY(axes.right > axes.left + size.width() / 2);
    const int plotHeight = axes.bottom - axes.top;
    QVERIFY(plotHeight > size.height() / 2);
    // Nothing runs off the picture: labels, counts and marks stay clear of its edge.
    QVERIFY(edgeIsBlank(image, 2));

    int highest = 0;
    QList<qsizetype> filled;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        highest = std::max(highest, bars[i].second);
        if (bars[i].second > 0)
            filled.append(i);
    }
    const QList<QRect> found = test::findBars(image);
    QCOMPARE(found.size(), filled.size());
    const double bandWidth = double(axes.right - axes.left) / double(bars.size());
    for (qsizetype b = 0; b < found.size(); ++b) {
        const QRect& bar = found[b];
        const int count = bars[filled[b]].second;
        const QString what =
            u"bar of band %1 (%2), %3 high"_s.arg(filled[b]).arg(count).arg(bar.height());
        QVERIFY2(isSolid(image, bar), qPrintable(what));
        // Inside its own band, so an empty band shows as a gap where it belongs.
        const double start = axes.left + 1 + double(filled[b]) * bandWidth;
        QVERIFY2(bar.left() >= start && bar.right() < start + bandWidth, qPrintable(what));
        // Standing on the band axis.
        QVERIFY2(bar.bottom() == axes.row - 1, qPrintable(what));
        // In proportion, with the rows of the axis to the tallest bar's top as the scale.
        QVERIFY2(std::abs(bar.height() - double(count) * plotHeight / highest) <= 1.0,
                 qPrintable(what));
        if (count == highest)
            QVERIFY2(bar.top() == axes.top, qPrintable(what));
    }
}

void TestScoreHistogram::widgetShowsWhatThePictureKeeps()
{
    ScoreHistogram histogram;
    histogram.setBars(bands(87, {0, 1, 2, 4, 6, 9, 8, 5, 3, 2}));
    histogram.resize(histogram.minimumSize());
    histogram.show();
    QVERIFY(QTest::qWaitForWindowExposed(&histogram));
    const QImage shown = histogram.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(480, 300));
    QCOMPARE(shown, histogram.toImage(shown.size()).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(test::findBars(shown).size(), 9);

    // New counts show without anything else asked of the widget.
    histogram.setBars(bands(87, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
    QTRY_COMPARE(
        test::findBars(histogram.grab().toImage().convertToFormat(QImage::Format_RGB32)).size(), 1);
}

void TestScoreHistogram::titleStandsAboveThePlot_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title and day") << u"初二期末考试 2026年12月14日"_s << QSize(480, 300);
    QTest::newRow("large") << u"期末考试 2027年1月8日"_s << QSize(1200, 700);
    QTest::newRow("too long for the width") << kLongTitle << QSize(480, 300);
}

void TestScoreHistogram::titleStandsAboveThePlot()
{
    QFETCH(QString, title);
    QFETCH(QSize, size);
    // The tallest bar far left, so nothing but the title sits above the plot's middle.
    const QList<ScoreHistogram::Bar> bars = bands(100, {9, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ScoreHistogram plain;
    plain.setBars(bars);
    ScoreHistogram titled;
    titled.setBars(bars);
    titled.setTitle(title);
    QCOMPARE(titled.title(), title);
    const QImage without = plain.toImage(size).convertToFormat(QImage::Format_RGB32);
    const QImage with = titled.toImage(size).convertToFormat(QImage::Format_RGB32);

    const Axes axesWithout = findAxes(without);
    const Axes axesWith = findAxes(with);
    // The plot makes room for the title rather than running under it.
    QVERIFY(axesWith.top > axesWithout.top);
    QCOMPARE(axesWith.row, axesWithout.row);
    const QRect middleAbove(size.width() / 2 - 10, 0, 20, axesWith.top);
    QVERIFY(hasInk(with, middleAbove));
    QVERIFY(!hasInk(without, middleAbove));
    QVERIFY(edgeIsBlank(with, 2));
}

QTEST_MAIN(TestScoreHistogram)
#include "tst_scorehistogram.moc"
