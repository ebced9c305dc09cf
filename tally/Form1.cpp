#include "Form1.h"

#include "store/ResultFolder.h"
#include "tally/LabMonitor.h"
#include "tally/MonitorWindow.h"
#include "tally/ScoreHistogram.h"
#include "tally/SummaryOutputs.h"
#include "tally/SummaryRun.h"
#include "tally/TallyTexts.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

QMessageBox::Icon iconOf(SummaryMessage::Kind kind)
{
    switch (kind) {
    case SummaryMessage::Kind::Warning:
        return QMessageBox::Warning;
    case SummaryMessage::Kind::Critical:
        return QMessageBox::Critical;
    case SummaryMessage::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

tally::Form1::Form1(const QString& jgml, const QString& programFolder, const DatabaseKey& key,
                    TallyBank bank, LabLimits monitorLimits, const Clock* clock, QWidget* parent)
    : QWidget(parent), m_jgml(jgml), m_programFolder(programFolder), m_key(key),
      m_bank(std::move(bank)), m_label(new QLabel), m_button(new QPushButton(u"成绩汇总"_s)),
      m_progress(new QProgressBar), m_monitorLimits(std::move(monitorLimits)),
      m_clock(clock ? *clock : m_systemClock)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Form1"_s);

    m_label->setObjectName(u"Label1"_s);
    m_label->setFont(interfaceFont(12));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCrText(m_label, introductionText(jgml, programFolder));

    m_button->setObjectName(u"Command1"_s);
    m_button->setFont(interfaceFont(12));
    m_button->setDefault(true);
    m_button->setMinimumSize(140, 36);

    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setVisible(false);

    auto* monitor = new QPushButton(u"考场监控"_s);
    monitor->setObjectName(u"Monitor"_s);
    monitor->setFont(interfaceFont(12));
    monitor->setMinimumSize(140, 36);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    buttons->addWidget(monitor);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(480, 320);

    connect(m_button, &QPushButton::clicked, this, &tally::Form1::tally);
    connect(monitor, &QPushButton::clicked, this, &tally::Form1::openMonitor);
}

void tally::Form1::openMonitor()
{
    if (m_monitor) {
        m_monitor->raise();
        m_monitor->activateWindow();
        return;
    }
    if (m_jgml.trimmed().isEmpty()) {
        MessageBox::show(this, noResultFolderText(), u"考场监控"_s, QMessageBox::Warning,
                         QMessageBox::Ok);
        return;
    }
    auto* monitor = new LabMonitor(resultFolderPath(m_jgml), m_key, m_clock, m_monitorLimits);
    // A window of its own that goes with this one.
    m_monitor = new MonitorWindow(monitor, m_clock, m_programFolder, this);
    m_monitor->setWindowFlag(Qt::Window);
    m_monitor->setAttribute(Qt::WA_DeleteOnClose);
    m_monitor->show();
    monitor->follow();
}

void tally::Form1::showProgress(qsizetype done, qsizetype total)
{
    // A repaint per few hundred files keeps the bar moving without slowing the work.
    if (done != total && done % 200 != 0)
        return;
    m_progress->setMaximum(static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void tally::Form1::tally()
{
    m_button->setEnabled(false);
    if (m_jgml.trimmed().isEmpty()) {
        MessageBox::show(this, noResultFolderText(), u"korvtally"_s, QMessageBox::Warning,
                         QMessageBox::Ok);
        Q_EMIT finished();
        return;
    }
    m_progress->setVisible(true);
    const SummaryRunReport report =
        runSummary({m_jgml, m_programFolder, m_bank.questionTexts, m_bank.fullMarks}, m_key,
                   [this](qsizetype done, qsizetype total) { showProgress(done, total); });
    // The chart first, so the closing message stands over what it speaks of.
    if (report.written)
        showDistribution(report.distribution);
    for (const SummaryMessage& message : report.messages)
        MessageBox::show(this, message.text, message.title, iconOf(message.kind), QMessageBox::Ok);
    if (!report.written)
        Q_EMIT finished();
}

void tally::Form1::showDistribution(const ScoreDistribution& distribution)
{
    QList<ScoreHistogram::Bar> bars;
    for (const ScoreBand& band : distribution.bands)
        bars.append({bandLabel(band), band.count});
    auto* histogram = new ScoreHistogram;
    histogram->setTitle(chartTitleText(m_bank.title, m_clock.now().date()));
    histogram->setBars(bars);
    auto* figures = new QLabel;
    figures->setObjectName(u"Figures"_s);
    figures->setFont(interfaceFont(12));
    figures->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setCrText(figures, distributionFiguresText(distribution));

    // White throughout, so the saved picture is one piece beside the chart's own white.
    m_chart = new QWidget;
    m_chart->setObjectName(u"Chart"_s);
    QPalette white = m_chart->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_chart->setPalette(white);
    m_chart->setAutoFillBackground(true);
    auto* chartLayout = new QHBoxLayout(m_chart);
    chartLayout->setContentsMargins(12, 12, 24, 12);
    chartLayout->setSpacing(16);
    chartLayout->addWidget(histogram, 1);
    chartLayout->addWidget(figures);

    auto* save = new QPushButton(u"保存图表"_s);
    save->setObjectName(u"SaveChart"_s);
    save->setFont(interfaceFont(12));
    save->setMinimumSize(140, 36);
    connect(save, &QPushButton::clicked, this, &tally::Form1::saveChart);

    m_label->hide();
    m_progress->hide();
    m_button->hide();
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, m_chart, 1);
    layout->addWidget(save, 0, Qt::AlignHCenter);
    save->setDefault(true);
    save->setFocus();
    resize(std::max(width(), 760), std::max(height(), 460));
}

void tally::Form1::saveChart()
{
    const QString path = QDir(m_programFolder).filePath(u"成绩分布图.png"_s);
    QByteArray picture;
    QBuffer buffer(&picture);
    const bool saved = buffer.open(QIODevice::WriteOnly) && m_chart->grab().save(&buffer, "PNG") &&
                       writeWholeFile(path, picture);
    if (saved)
        MessageBox::show(this, chartSavedText(path), u"korvtally"_s, QMessageBox::Information,
                         QMessageBox::Ok);
    else
        MessageBox::show(this, chartNotSavedText(path), u"korvtally"_s, QMessageBox::Critical,
                         QMessageBox::Ok);
}

} // namespace korv
