#include "ImportPreview.h"

#include "exchange/ImportTexts.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

bool hasRowRefusals(const QuestionFileReading& reading)
{
    return std::any_of(reading.refusals.cbegin(), reading.refusals.cend(),
                       [](const RowRefusal& refusal) { return refusal.line > 0; });
}

} // namespace

ImportPreview::ImportPreview(const QString& fileName, QuestionFileReading reading, ImportPlan plan,
                             QWidget* parent)
    : QDialog(parent), m_reading(std::move(reading)), m_plan(std::move(plan))
{
    setObjectName(u"ImportPreview"_s);
    setWindowTitle(u"导入题目"_s);
    setFont(interfaceFont());
    setWindowModality(Qt::WindowModal);
    resize(560, 420);

    auto* layout = new QVBoxLayout(this);
    auto* file = new QLabel(u"文件：%1"_s.arg(fileName));
    file->setWordWrap(true);
    layout->addWidget(file);
    auto* counts = new QLabel(u"将加入 %1。"_s.arg(importCountsText(m_plan)));
    counts->setObjectName(u"ImportCounts"_s);
    counts->setWordWrap(true);
    layout->addWidget(counts);

    auto* problems = new QListWidget;
    problems->setObjectName(u"ImportProblems"_s);
    for (const RowRefusal& refusal : m_reading.refusals)
        problems->addItem(refusalText(refusal));
    for (const QString& overfull : m_plan.overfullTypes)
        problems->addItem(overfull);
    for (const ImportedQuestion& duplicate : m_plan.duplicates)
        problems->addItem(duplicateText(duplicate));
    layout->addWidget(
        new QLabel(problems->count() == 0 ? u"没有发现问题。"_s : u"问题与跳过的题目："_s));
    layout->addWidget(problems, 1);

    m_skipBad = new QCheckBox(u"跳过有错误的题目"_s);
    m_skipBad->setObjectName(u"SkipBad"_s);
    m_skipBad->setEnabled(hasRowRefusals(m_reading));
    layout->addWidget(m_skipBad);

    auto* buttons = new QDialogButtonBox;
    m_import = buttons->addButton(u"导入"_s, QDialogButtonBox::AcceptRole);
    m_import->setObjectName(u"CmdImport"_s);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"CmdCancel"_s);
    layout->addWidget(buttons);

    connect(m_skipBad, &QCheckBox::toggled, this, &ImportPreview::updateImportButton);
    // Closed first, so what adding then shows is not covered by the preview.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accept();
        Q_EMIT importConfirmed(m_skipBad->isChecked());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportPreview::reject);
    updateImportButton();
    (m_import->isEnabled() ? m_import : cancel)->setFocus();
}

void ImportPreview::updateImportButton()
{
    m_import->setEnabled(!m_plan.toAdd.isEmpty() &&
                         importMayProceed(m_reading, m_plan, m_skipBad->isChecked()));
}

} // namespace korv
