/*
 * Shows what importing a question file would do and lets the teacher confirm it. The constructor
 * takes the file reading and the import plan and keeps both, because the import button is
 * recomputed from them whenever the skip box is toggled. It then stacks the file name, the counts,
 * any whole-file problems, the reading notes, the row table, the skip box and the buttons.
 * Pressing 导入 closes the dialog and then emits importConfirmed with the skip choice; nothing is
 * added here.
 */
#include "ImportPreview.h"

#include "desk/maintenance/ImportPreviewModel.h"
#include "exchange/ImportPreviewRows.h"
#include "exchange/ImportTexts.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace korv::store;
using namespace korv::ui;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// What stops the file as a whole: its own refusal, or a type the bank cannot take.
QStringList fileProblems(const QuestionFileReading& reading, const ImportPlan& plan)
{
    // Only refusals that reject the whole file are listed here; refusals that concern single rows
    // are left to the table.
    QStringList problems;
    for (const RowRefusal& refusal : reading.refusals) {
        if (refusal.refusesWholeFile())
            problems.append(refusalText(refusal));
    }
    // The whole-file refusals come first, then the types the plan found overfull. An empty list
    // means no problems label is added.
    return problems + plan.overfullTypes;
}

// Widths by the font rather than by the contents: measuring thousands of rows would
// make a large file slow to show.
QTableView* rowsView(const QuestionFileReading& reading, const ImportPlan& plan, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(u"ImportRows"_s);
    // The rows are built once, here; the model is parented to the view so it goes when the view
    // goes.
    view->setModel(new ImportPreviewModel(importPreviewRows(reading, plan), view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Fixed row heights spare the view from measuring each row's contents, which matters for the
    // same reason as the column widths.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One CJK ideograph's advance is the unit. If 中 is 14 px wide, for example, Content gets 224
    // px and Key 70 px.
    const int em = view->fontMetrics().horizontalAdvance(u'中');
    view->setColumnWidth(ImportPreviewModel::Line, em * 4);
    view->setColumnWidth(ImportPreviewModel::Type, em * 4);
    view->setColumnWidth(ImportPreviewModel::Content, em * 16);
    view->setColumnWidth(ImportPreviewModel::Options, em * 12);
    view->setColumnWidth(ImportPreviewModel::Key, em * 5);
    // Problem, the last column, has no set width and takes whatever width is left.
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

ImportPreview::ImportPreview(const QString& fileName, QuestionFileReading reading, ImportPlan plan,
                             QWidget* parent)
    : QDialog(parent), m_reading(std::move(reading)), m_plan(std::move(plan))
{
    setObjectName(u"ImportPreview"_s);
    setWindowTitle(u"导入题目"_s);
    setFont(interfaceFont());
    // Window-modal blocks only the window it was opened from.
    setWindowModality(Qt::WindowModal);
    resize(860, 520);

    auto* layout = new QVBoxLayout(this);
    auto* file = new QLabel(u"文件：%1"_s.arg(fileName));
    file->setWordWrap(true);
    layout->addWidget(file);
    auto* counts = new QLabel(previewCountsText(m_reading, m_plan));
    counts->setObjectName(u"ImportCounts"_s);
    counts->setWordWrap(true);
    layout->addWidget(counts);

    const QStringList problems = fileProblems(m_reading, m_plan);
    if (!problems.isEmpty()) {
        auto* problemsLabel = new QLabel(problems.join(u'\n'));
        problemsLabel->setObjectName(u"ImportProblems"_s);
        problemsLabel->setWordWrap(true);
        layout->addWidget(problemsLabel);
    }
    // Left out while the file was read, and still no reason not to import the rest.
    if (!m_reading.notes.isEmpty()) {
        auto* notesLabel = new QLabel(m_reading.notes.join(u'\n'));
        notesLabel->setObjectName(u"ImportNotes"_s);
        notesLabel->setWordWrap(true);
        layout->addWidget(notesLabel);
    }
    // Stretch factor 1 gives the table all the height the labels and buttons leave over.
    layout->addWidget(rowsView(m_reading, m_plan, this), 1);

    m_skipBad = new QCheckBox(u"跳过有错误的题目"_s);
    m_skipBad->setObjectName(u"SkipBad"_s);
    // With no refused rows there is nothing to skip, so the box stays disabled.
    m_skipBad->setEnabled(refusedRowCount(m_reading) > 0);
    layout->addWidget(m_skipBad);

    auto* buttons = new QDialogButtonBox;
    m_import = buttons->addButton(u"导入"_s, QDialogButtonBox::AcceptRole);
    m_import->setObjectName(u"CmdImport"_s);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"CmdCancel"_s);
    layout->addWidget(buttons);

    // Ticking or unticking can turn adding from refused to allowed, so the button state is checked
    // again.
    connect(m_skipBad, &QCheckBox::toggled, this, &ImportPreview::updateImportButton);
    // Closed first, so what adding then shows is not covered by the preview.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accept();
        Q_EMIT importConfirmed(m_skipBad->isChecked());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportPreview::reject);
    // This must run before the focus is chosen on the next line, which reads the button's enabled
    // state.
    updateImportButton();
    (m_import->isEnabled() ? m_import : cancel)->setFocus();
}

void ImportPreview::updateImportButton()
{
    // Enabled only when the plan adds at least one question and importMayProceed allows it under
    // the current skip choice.
    m_import->setEnabled(!m_plan.toAdd.isEmpty() &&
                         importMayProceed(m_reading, m_plan, m_skipBad->isChecked()));
}

} // namespace korv::desk
