#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QPainter;

namespace korv::tally {

// The spread of the totals as a bar chart: its title across the top, a bar for each band,
// its label below it and its count above, heights in proportion with the tallest bar
// filling the plot, and a scale of counts on the left. It paints itself, so the window and a saved
// picture show the same chart.
class ScoreHistogram : public QWidget
{
    Q_OBJECT

public:
    // A band's label, as "0-8.7", and how many totals fall into it. The caller names the
    // bands, so the chart draws whatever bands the analysis makes.
    using Bar = QPair<QString, int>;

    explicit ScoreHistogram(QWidget* parent = nullptr);

    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return m_bars; }
    // Empty: no title, and the plot takes its room. One too wide loses its middle to "…",
    // so the day at its end still shows.
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }

    // The chart drawn at `size` on white, as a picture file keeps it. Below the minimum
    // size the labels may crowd.
    QImage toImage(const QSize& size) const;

    // Bars are filled with this, and nothing else is drawn in it.
    static QColor barColour();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint(QPainter& painter, const QSize& size) const;

    QList<Bar> m_bars;
    QString m_title;
};

} // namespace korv::tally
