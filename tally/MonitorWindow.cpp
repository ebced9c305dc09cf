/*
 * Builds the window on top of a LabMonitor it takes over: a folder line, a count line, a read-only
 * table and an export button. Each refreshed signal from the monitor calls showRows, which
 * rewrites the count line and the table cells in place from the monitor's last rows and recolours
 * every row by its state. exportTable saves those same rows as CSV to a path the user picks,
 * proposing a name stamped with the given clock's time.
 */
#include "MonitorWindow.h"

#include "core/Clock.h"
#include "tally/LabMonitor.h"
#include "tally/LabTexts.h"
#include "tally/SummaryOutputs.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// The position of 状态 in labColumnTitles; it must change together with that list.
constexpr int kStateColumn = 3;

struct RowColours
{
    QBrush background;
    QBrush text;
    bool boldState = false;
};

// Answering and Finished get default brushes, which clear the item's colour roles, so a row whose
// state changes back loses its old colours.
RowColours coloursOf(LabState state)
{
    switch (state) {
    case LabState::Silent:
        return {QColor(255, 205, 205), QColor(160, 0, 0), true};
    case LabState::Overtime:
        return {QColor(255, 220, 160), QColor(150, 70, 0), true};
    case LabState::Unreadable:
        return {QColor(255, 240, 190), {}, false};
    case LabState::Answering:
    case LabState::Finished:
        break;
    }
    return {};
}

// Precondition: every cell of the row already has an item; showRows creates them first. Each
// refresh paints the whole row again, so the colours follow the state.
void paintRow(QTableWidget* table, int row, LabState state)
{
    const RowColours colours = coloursOf(state);
    for (int column = 0; column < table->columnCount(); ++column) {
        QTableWidgetItem* item = table->item(row, column);
        item->setBackground(colours.background);
        item->setForeground(colours.text);
        QFont font = item->font();
        font.setBold(colours.boldState && column == kStateColumn);
        item->setFont(font);
    }
}

// Sized to its contents, each column keeps room around its title, so an empty table
// is laid out as a full one will be rather than pressed into a corner.
class RoomyHeader : public QHeaderView
{
public:
    explicit RoomyHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        // Adds the width of two '中' characters, one on each side of the title.
        size.rwidth() += 2 * fontMetrics().horizontalAdvance(u'中');
        return size;
    }
};

} // namespace

MonitorWindow::MonitorWindow(LabMonitor* monitor, const Clock& clock, QString exportFolder,
                             QWidget* parent)
    : QWidget(parent), m_monitor(monitor), m_clock(clock), m_exportFolder(std::move(exportFolder)),
      m_counts(new QLabel), m_table(new QTableWidget), m_export(new QPushButton(u"导出"_s))
{
    // The monitor is deleted with the window, and its destructor stops its looking thread.
    m_monitor->setParent(this);
    setObjectName(u"Frm_Monitor"_s);
    setWindowTitle(u"考场监控"_s);

    auto* folder =
        new QLabel(u"考试结果文件夹：%1"_s.arg(QDir::toNativeSeparators(m_monitor->folder())));
    folder->setObjectName(u"Folder"_s);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_counts->setObjectName(u"Counts"_s);
    m_counts->setFont(interfaceFont(12));

    const QStringList titles = labColumnTitles();
    m_table->setObjectName(u"Table"_s);
    m_table->setColumnCount(int(titles.size()));
    // Installed before the labels and resize modes are set, so they apply to this header.
    m_table->setHorizontalHeader(new RoomyHeader(m_table));
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setFont(interfaceFont(11));
    // Only shown, never edited: Tab goes straight to "导出".
    m_table->setFocusPolicy(Qt::NoFocus);

    m_export->setObjectName(u"Export"_s);
    m_export->setFont(interfaceFont(12));
    m_export->setMinimumSize(120, 32);
    connect(m_export, &QPushButton::clicked, this, &MonitorWindow::exportTable);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folder);
    layout->addWidget(m_counts);
    layout->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    layout->addLayout(buttons);
    resize(960, 560);

    connect(m_monitor, &LabMonitor::refreshed, this, &MonitorWindow::showRows);
    // Before any look the monitor's view has folderFound false, so the window first shows the
    // missing-folder text rather than an empty count line.
    showRows();
}

void MonitorWindow::showRows()
{
    const QList<LabRow>& rows = m_monitor->rows();
    m_counts->setText(m_monitor->folderFound() ? labCountsText(countStates(rows))
                                               : labFolderMissingText(m_monitor->folder()));
    // Shrinking drops the surplus rows with their items; rows kept have their items reused rather
    // than rebuilt.
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = labCells(rows[r]);
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = m_table->item(r, c);
            // Rows added by setRowCount start without items.
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
        paintRow(m_table, r, rows[r].state);
    }
}

void MonitorWindow::exportTable()
{
    // The time is stamped to the minute, so two exports in the same minute propose the same name.
    const QString proposed =
        QDir(m_exportFolder)
            .filePath(u"考场监控_%1.csv"_s.arg(m_clock.now().toString(u"yyyyMMdd_HHmm"_s)));
    QString path = FileDialog::saveFileName(this, u"导出考场监控表"_s, u"CSV 文件 (*.csv)"_s,
                                            nullptr, proposed);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Only a name with no suffix at all gets ".csv"; a name like "a.txt" is kept as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".csv"_s;
    // The rows saved are the monitor's current ones, which may be newer than the table if a look
    // arrived after it was painted.
    if (writeWholeFile(path, labCsv(m_monitor->rows())))
        MessageBox::show(this, labSavedText(path), u"考场监控"_s, QMessageBox::Information,
                         QMessageBox::Ok);
    else
        MessageBox::show(this, labNotSavedText(path), u"考场监控"_s, QMessageBox::Critical,
                         QMessageBox::Ok);
}

} // namespace korv::tally
