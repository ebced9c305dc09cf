#include "ScoreHistogram.h"

#include "ui/Fonts.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

constexpr int kMargin = 8; // between the chart and the edge
constexpr int kGap = 4;    // between a text and what it labels
constexpr int kTick = 4;   // length of a mark on the count axis
constexpr int kMinimumPoints = 6;
constexpr double kBarShare = 0.7; // of a band's width; the rest is the gap between bars
// A label turned down to the left by 45 degrees, hanging from the band's middle.
constexpr double kDiagonal = 0.70710678118654752;

const QColor kAxis = Qt::black;
const QColor kText = Qt::black;
const QColor kGrid(0xD9, 0xD9, 0xD9);

// Marks on the count axis every 1, 2 or 5 times a power of ten, at most five intervals
// up to `highest`: counts are whole, so the intervals are too.
QList<int> countMarks(int highest)
{
    int interval = 1;
    for (int power = 1; interval * 5 < highest; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            interval = factor * power;
            if (interval * 5 >= highest)
                break;
        }
    }
    QList<int> marks;
    for (int value = 0; value <= highest; value += interval)
        marks.append(value);
    return marks;
}

// Where the axes, bars and texts go at one size; all in whole pixels, so the bars and
// axes land on pixels and a picture shows them as sharp as the screen.
struct Layout
{
    QFont font;
    int textHeight = 0;
    int markWidth = 0; // of the widest count on the axis
    int left = 0;      // column of the count axis
    int right = 0;     // last column of the band axis
    int top = 0;       // row the tallest bar reaches
    int baseline = 0;  // row of the band axis; bars stand on the row above it
    bool turned = false;

    double bandWidth(qsizetype bands) const
    {
        return double(right - left) / double(std::max<qsizetype>(bands, 1));
    }
    double bandStart(qsizetype band, qsizetype bands) const
    {
        return left + 1 + double(band) * bandWidth(bands);
    }
};

Layout layOut(const QList<ScoreHistogram::Bar>& bars, const QList<int>& marks, QFont font,
              const QSize& size, QPaintDevice* device, int titleDepth)
{
    Layout layout;
    // Labels too long for their bands turn; where even turned ones would touch, the
    // font shrinks until they no longer touch.
    for (;;) {
        const QFontMetrics metrics(font, device);
        layout.font = font;
        layout.textHeight = metrics.height();
        layout.markWidth = 0;
        for (const int mark : marks)
            layout.markWidth =
                std::max(layout.markWidth, metrics.horizontalAdvance(QString::number(mark)));
        int labelWidth = 0;
        for (const auto& [label, count] : bars)
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));

        layout.left = kMargin + layout.markWidth + kGap + kTick;
        layout.right = size.width() - 1 - kMargin;
        layout.turned = labelWidth > layout.bandWidth(bars.size()) - kGap;
        if (layout.turned && !bars.isEmpty()) {
            // The first label reaches left of its band's middle: the axis moves right
            // until it stays inside the margin. Moving it narrows the bands, so again.
            const int first = metrics.horizontalAdvance(bars.first().first);
            const double reach = kDiagonal * (first + layout.textHeight / 2.0);
            for (int i = 0; i < 3; ++i) {
                const double middle =
                    layout.bandStart(0, bars.size()) + layout.bandWidth(bars.size()) / 2;
                if (middle - reach >= kMargin)
                    break;
                layout.left += static_cast<int>(std::ceil(kMargin + reach - middle));
            }
        }
        const int labelDepth =
            layout.turned
                ? static_cast<int>(std::ceil(kDiagonal * (labelWidth + layout.textHeight)))
                : layout.textHeight;
        layout.top = kMargin + titleDepth + layout.textHeight + kGap;
        layout.baseline = size.height() - 1 - kMargin - labelDepth - kGap;

        const bool crowded =
            layout.turned && kDiagonal * layout.bandWidth(bars.size()) < layout.textHeight + 1;
        if (!crowded || font.pointSize() <= kMinimumPoints)
            return layout;
        font.setPointSize(font.pointSize() - 1);
    }
}

} // namespace

ScoreHistogram::ScoreHistogram(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"ScoreHistogram"_s);
    setFont(interfaceFont(9));
    setMinimumSize(480, 300);
}

void ScoreHistogram::setBars(const QList<Bar>& bars)
{
    m_bars = bars;
    update();
}

void ScoreHistogram::setTitle(const QString& title)
{
    m_title = title;
    update();
}

QImage ScoreHistogram::toImage(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paint(painter, size);
    return image;
}

QColor ScoreHistogram::barColour()
{
    return QColor(0x44, 0x72, 0xC4);
}

QSize ScoreHistogram::sizeHint() const
{
    return {640, 400};
}

void ScoreHistogram::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paint(painter, size());
}

void ScoreHistogram::paint(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    int highest = 0;
    for (const auto& [label, count] : m_bars)
        highest = std::max(highest, count);
    const QList<int> marks = countMarks(highest);

    QFont titleFont = font();
    titleFont.setPointSize(font().pointSize() + 3);
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont, painter.device());
    const int titleDepth = m_title.isEmpty() ? 0 : titleMetrics.height() + kGap;
    if (!m_title.isEmpty()) {
        const QRect line(kMargin, kMargin, size.width() - 2 * kMargin, titleMetrics.height());
        painter.setFont(titleFont);
        painter.setPen(kText);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideMiddle, line.width()));
    }

    const Layout layout = layOut(m_bars, marks, font(), size, painter.device(), titleDepth);
    const int plotHeight = layout.baseline - layout.top;
    const auto rowOf = [&](int count) {
        return highest == 0
                   ? layout.baseline
                   : layout.baseline -
                         static_cast<int>(std::lround(double(count) * plotHeight / highest));
    };

    painter.setFont(layout.font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // The scale first, so the bars cover its lines.
    for (const int mark : marks) {
        const int y = rowOf(mark);
        if (mark > 0) {
            painter.setPen(kGrid);
            painter.drawLine(layout.left + 1, y, layout.right, y);
            painter.setPen(kAxis);
            painter.drawLine(layout.left - kTick, y, layout.left - 1, y);
        }
        painter.setPen(kText);
        painter.drawText(QRect(layout.left - kTick - kGap - layout.markWidth,
                               y - layout.textHeight / 2, layout.markWidth, layout.textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
    }

    const qsizetype bands = m_bars.size();
    const double bandWidth = layout.bandWidth(bands);
    const int barWidth = std::max(1, static_cast<int>(std::lround(bandWidth * kBarShare)));
    for (qsizetype i = 0; i < bands; ++i) {
        const auto& [label, count] = m_bars[i];
        const double start = layout.bandStart(i, bands);
        const int x = static_cast<int>(std::lround(start + (bandWidth - barWidth) / 2));
        // A band of a few in a class of many still shows a sliver.
        const int height = count > 0 ? std::max(1, layout.baseline - rowOf(count)) : 0;
        if (height > 0)
            painter.fillRect(QRect(x, layout.baseline - height, barWidth, height), barColour());

        painter.setPen(kText);
        const QRect band(static_cast<int>(std::lround(start)), 0,
                         static_cast<int>(std::lround(bandWidth)), layout.textHeight);
        painter.drawText(band.translated(0, layout.baseline - height - kGap - layout.textHeight),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip,
                         QString::number(count));

        if (!layout.turned) {
            painter.drawText(band.translated(0, layout.baseline + 1 + kGap),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, label);
            continue;
        }
        // Turned, the label ends just under the middle of its band and reads upwards.
        const double middle = x + barWidth / 2.0;
        const int width = QFontMetrics(layout.font, painter.device()).horizontalAdvance(label);
        painter.save();
        painter.translate(middle, layout.baseline + 1 + kGap + kDiagonal * layout.textHeight / 2);
        painter.rotate(-45);
        painter.drawText(QRectF(-width, -layout.textHeight / 2.0, width, layout.textHeight),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, label);
        painter.restore();
    }

    painter.setPen(kAxis);
    painter.drawLine(layout.left, layout.top, layout.left, layout.baseline);
    painter.drawLine(layout.left, layout.baseline, layout.right, layout.baseline);
}

} // namespace korv::tally
