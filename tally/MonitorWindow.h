#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace korv::core {
class Clock;
} // namespace korv::core

namespace korv::tally {

class LabMonitor;

// "考场监控": the whole lab at a glance, kept current by the monitor it is given (and
// owns). A desk gone silent stands out in red, an attempt past its time in orange;
// "导出" saves the table as CSV.
class MonitorWindow : public QWidget
{
    Q_OBJECT

public:
    // `exportFolder`: where the save dialog starts.
    MonitorWindow(LabMonitor* monitor, const core::Clock& clock, QString exportFolder,
                  QWidget* parent = nullptr);

private:
    void showRows();
    void exportTable();

    LabMonitor* m_monitor;
    const core::Clock& m_clock;
    QString m_exportFolder;
    QLabel* m_counts;
    QTableWidget* m_table;
    QPushButton* m_export;
};

} // namespace korv::tally
