/*
 * Drives the grading tool's window. tally() starts runSummary on a QThread with a fresh stop token
 * and posts progress back as queued calls. tallyDone() runs on the window's thread once the thread
 * finishes, takes the report the thread left in m_report, then shows the chart and the messages or
 * returns to the start. A close or the stop button only requests a stop; the window closes once
 * tallyDone sees the run has ended. The invigilator's view is a separate top-level child window
 * that opens once and is raised on later clicks.
 */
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
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// Plain and any value the switch does not name fall through to NoIcon.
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

// m_key is kept by reference, so the caller's key must outlive the window and any run; m_clock
// binds to the given clock or to this window's own m_systemClock.
tally::Form1::Form1(const QString& jgml, const QString& programFolder, const DatabaseKey& key,
                    TallyBank bank, LabLimits monitorLimits, const Clock* clock, QWidget* parent)
    : QWidget(parent), m_jgml(jgml), m_programFolder(programFolder), m_key(key),
      m_bank(std::move(bank)), m_label(new QLabel), m_button(new QPushButton(u"成绩汇总"_s)),
      m_stopButton(new QPushButton(u"取消"_s)), m_progress(new QProgressBar),
      m_monitorLimits(std::move(monitorLimits)), m_clock(clock ? *clock : m_systemClock)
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

    m_stopButton->setObjectName(u"StopTally"_s);
    m_stopButton->setFont(interfaceFont(12));
    m_stopButton->setMinimumSize(140, 36);
    m_stopButton->setVisible(false);

    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setVisible(false);

    auto* monitor = new QPushButton(u"考场监控"_s);
    monitor->setObjectName(u"Monitor"_s);
    monitor->setFont(interfaceFont(12));
    monitor->setMinimumSize(140, 36);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    buttons->addWidget(m_stopButton);
    buttons->addWidget(monitor);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(480, 320);

    connect(m_button, &QPushButton::clicked, this, &tally::Form1::tally);
    connect(m_stopButton, &QPushButton::clicked, this, &tally::Form1::stopTally);
    connect(monitor, &QPushButton::clicked, this, &tally::Form1::openMonitor);
}

tally::Form1::~Form1()
{
    // With no run in progress there is nothing to stop or wait for.
    if (!m_run)
        return;
    // The run reads nothing of this window but the key and what it was handed, and
    // tells its progress through events that go with the window: it ends on its own.
    m_stop.request_stop();
    // Waiting before delete keeps the thread from outliving the window it captures as this.
    m_run->wait();
    delete m_run;
}

void tally::Form1::closeEvent(QCloseEvent* event)
{
    if (!m_run)
        return QWidget::closeEvent(event);
    // Closed only once the reading has stopped, so no half-made summary is left.
    m_closeWhenDone = true;
    // The request goes through stopTally; tallyDone later sees m_closeWhenDone and calls close()
    // again, which then passes because m_run is null.
    stopTally();
    event->ignore();
}

void tally::Form1::openMonitor()
{
    // m_monitor is a QPointer, and WA_DeleteOnClose deletes the view when it is closed, so after
    // that this test fails and a new view is built.
    if (m_monitor) {
        m_monitor->raise();
        m_monitor->activateWindow();
        return;
    }
    // Checked before building anything, so an empty or blank folder setting only warns.
    if (m_jgml.trimmed().isEmpty()) {
        MessageBox::show(this, noResultFolderText(), u"考场监控"_s, QMessageBox::Warning,
                         QMessageBox::Ok);
        return;
    }
    auto* monitor = new LabMonitor(resultFolderPath(m_jgml), m_key, m_clock, m_monitorLimits);
    // A window of its own that goes with this one.
    m_monitor = new MonitorWindow(monitor, m_clock, m_programFolder, this);
    // Without Qt::Window, a widget parented to this one would be drawn inside it rather than as a
    // separate window.
    m_monitor->setWindowFlag(Qt::Window);
    m_monitor->setAttribute(Qt::WA_DeleteOnClose);
    m_monitor->show();
    // Started only after the window is shown.
    monitor->follow();
}

void tally::Form1::showProgress(qsizetype done, qsizetype total)
{
    // Both values are narrowed from qsizetype to int, as QProgressBar takes them.
    m_progress->setMaximum(static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
}

void tally::Form1::tally()
{
    // With no result folder the run cannot start; the button is disabled and finished() is emitted
    // at once, leaving no way to try again in this window.
    if (m_jgml.trimmed().isEmpty()) {
        m_button->setEnabled(false);
        MessageBox::show(this, noResultFolderText(), u"korvtally"_s, QMessageBox::Warning,
                         QMessageBox::Ok);
        Q_EMIT finished();
        return;
    }
    m_button->hide();
    m_stopButton->show();
    m_stopButton->setEnabled(true);
    m_stopButton->setFocus();
    m_progress->setValue(0);
    m_progress->setVisible(true);
    // A new source for each run, so a stop requested for the last run does not cancel this one.
    m_stop = std::stop_source();
    // Copied into the lambda by value, so the thread holds no reference to the bank or folder
    // fields while it reads.
    SummaryRequest request{m_jgml, m_programFolder, m_bank.questionTexts, m_bank.fullMarks,
                           m_stop.get_token()};
    // Progress arrives only when done is a multiple of 200 or equals total: of 450 files, the bar
    // moves at 200, 400 and 450.
    m_run = QThread::create([this, request = std::move(request)] {
        auto report = std::make_unique<SummaryRunReport>(
            runSummary(request, m_key, [this](qsizetype done, qsizetype total) {
                // A word per few hundred files keeps the bar moving without slowing the work.
                if (done == total || done % 200 == 0)
                    QMetaObject::invokeMethod(
                        this, [this, done, total] { showProgress(done, total); },
                        Qt::QueuedConnection);
            }));
        // Handed over before the thread says it finished, which reaches the window after.
        m_report = std::move(report);
    });
    // Connected before start(), so even a run that ends at once reaches tallyDone.
    connect(m_run, &QThread::finished, this, &tally::Form1::tallyDone);
    m_run->start();
}

void tally::Form1::stopTally()
{
    // The button is disabled so a second press cannot pile up requests; it stays hidden until the
    // next run shows and re-enables it.
    m_stop.request_stop();
    m_stopButton->setEnabled(false);
}

void tally::Form1::tallyDone()
{
    // finished is emitted as the thread ends, so the wait returns promptly; it ensures the
    // thread's code has returned before the delete.
    m_run->wait();
    delete m_run;
    m_run = nullptr;
    // Moved out so m_report is empty again for the next run.
    const std::unique_ptr<SummaryRunReport> report = std::move(m_report);
    m_stopButton->hide();
    if (m_closeWhenDone) {
        close();
        return;
    }
    // A stopped run shows no chart or messages and brings back the start button for another try.
    if (report->stopped) {
        m_progress->hide();
        m_button->show();
        m_button->setFocus();
        return;
    }
    // The chart first, so the closing message stands over what it speaks of.
    if (report->written)
        showDistribution(report->distribution);
    for (const SummaryMessage& message : report->messages)
        MessageBox::show(this, message.text, message.title, iconOf(message.kind), QMessageBox::Ok);
    // Only when no spreadsheet was written does the tool end; otherwise the window stays open with
    // the chart.
    if (!report->written)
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
    // Setting the palette alone is not enough: setAutoFillBackground makes the widget paint that
    // white behind its children.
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
    // The cast relies on the constructor's QVBoxLayout; index 0 puts the chart above the hidden
    // label and progress bar, and the save button goes below the button row.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, m_chart, 1);
    layout->addWidget(save, 0, Qt::AlignHCenter);
    save->setDefault(true);
    save->setFocus();
    // Grows the window to at least 760×460 but never shrinks a larger one.
    resize(std::max(width(), 760), std::max(height(), 460));
}

void tally::Form1::saveChart()
{
    const QString path = QDir(m_programFolder).filePath(u"成绩分布图.png"_s);
    QByteArray picture;
    QBuffer buffer(&picture);
    // The && chain stops at the first failure, so nothing is grabbed when the buffer cannot open
    // and nothing is written when PNG encoding fails; any failure reports chartNotSavedText.
    const bool saved = buffer.open(QIODevice::WriteOnly) && m_chart->grab().save(&buffer, "PNG") &&
                       writeWholeFile(path, picture);
    if (saved)
        MessageBox::show(this, chartSavedText(path), u"korvtally"_s, QMessageBox::Information,
                         QMessageBox::Ok);
    else
        MessageBox::show(this, chartNotSavedText(path), u"korvtally"_s, QMessageBox::Critical,
                         QMessageBox::Ok);
}

} // namespace korv::tally
