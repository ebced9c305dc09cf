#pragma once

#include "core/SystemClock.h"
#include "tally/LabRows.h"
#include "tally/ScoreAnalysis.h"
#include "tally/TallyBank.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <stop_token>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::tally {

struct SummaryRunReport;

// The grading tool's window: explains what it will do, and on Command1 collects the
// result files into the summary and writes the spreadsheet, both beside the tool.
// The files are read on a thread of their own, so the window keeps answering and
// "取消" can stop the reading, leaving the summary as it was. Once the spreadsheet is
// written it shows the spread of the scores, which "保存图表" saves as a picture beside
// it, and stays open until closed. Otherwise it emits finished() when the tool should end.
// "考场监控" opens the invigilator's view of the same folder beside it.
// The grading tool's one window; its own namespace keeps it apart from the
// settings tool's window of the same name.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // `bank`: what the bank beside the tool tells besides `jgml`: the question texts for
    // the analysis, the exam's title and the paper's full marks for the chart;
    // `monitorLimits`: what the invigilator's view judges running attempts by; `clock`:
    // the system's when none is given, for the chart's date and the invigilator's view.
    Form1(const QString& jgml, const QString& programFolder, const store::DatabaseKey& key,
          TallyBank bank = {}, LabLimits monitorLimits = {}, const core::Clock* clock = nullptr,
          QWidget* parent = nullptr);
    // A run still reading is stopped and waited for.
    ~Form1() override;

Q_SIGNALS:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tally();
    void stopTally();
    void tallyDone();
    void showProgress(qsizetype done, qsizetype total);
    void showDistribution(const ScoreDistribution& distribution);
    void saveChart();
    void openMonitor();

    QString m_jgml;
    QString m_programFolder;
    const store::DatabaseKey& m_key;
    TallyBank m_bank;
    QLabel* m_label;
    QPushButton* m_button;
    QPushButton* m_stopButton;
    QProgressBar* m_progress;
    QThread* m_run = nullptr; // while a summary is made
    std::stop_source m_stop;
    std::unique_ptr<SummaryRunReport> m_report; // the run's, once it is over
    bool m_closeWhenDone = false;
    QWidget* m_chart = nullptr; // the histogram and its figures, once collected
    LabLimits m_monitorLimits;
    core::SystemClock m_systemClock;
    const core::Clock& m_clock;
    QPointer<QWidget> m_monitor; // the invigilator's view, while it is open
};

} // namespace korv::tally
