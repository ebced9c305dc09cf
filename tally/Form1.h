#pragma once

#include "core/SystemClock.h"
#include "tally/LabRows.h"
#include "tally/ScoreAnalysis.h"
#include "tally/TallyBank.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korv {

class DatabaseKey;

// The grading tool's window: explains what it will do, and on Command1 collects the
// result files into the summary and writes the spreadsheet, both beside the tool.
// Once the spreadsheet is written it shows the spread of the scores, which "保存图表"
// saves as a picture beside it, and stays open until closed. Otherwise it emits
// finished() when the tool should end. "考场监控" opens the invigilator's view of the
// same folder beside it.
namespace tally {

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
    Form1(const QString& jgml, const QString& programFolder, const DatabaseKey& key,
          TallyBank bank = {}, LabLimits monitorLimits = {}, const Clock* clock = nullptr,
          QWidget* parent = nullptr);

Q_SIGNALS:
    void finished();

private:
    void tally();
    void showProgress(qsizetype done, qsizetype total);
    void showDistribution(const ScoreDistribution& distribution);
    void saveChart();
    void openMonitor();

    QString m_jgml;
    QString m_programFolder;
    const DatabaseKey& m_key;
    TallyBank m_bank;
    QLabel* m_label;
    QPushButton* m_button;
    QProgressBar* m_progress;
    QWidget* m_chart = nullptr; // the histogram and its figures, once collected
    LabLimits m_monitorLimits;
    SystemClock m_systemClock;
    const Clock& m_clock;
    QPointer<QWidget> m_monitor; // the invigilator's view, while it is open
};

} // namespace tally

} // namespace korv
