/*
 * A modal dialog that picks one paper to print from the given entries. The constructor fills a
 * combo box, labels it with a mnemonic buddy and adds 确定 and 取消. 确定 closes the dialog and then
 * emits printChosen with the 1-based paper number; 取消 only rejects.
 */
#include "Frm_Print.h"

#include "ui/Fonts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace korv::store;
using namespace korv::ui;
using namespace korv::transfer;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Frm_Print::Frm_Print(const QStringList& papers, QWidget* parent)
    : QDialog(parent), m_paper(new QComboBox)
{
    setObjectName(u"Frm_Print"_s);
    setWindowTitle(u"打印试卷"_s);
    setFont(interfaceFont());
    // Window-modal: it blocks the window it belongs to, not the whole application.
    setWindowModality(Qt::WindowModal);

    m_paper->setObjectName(u"CboPaper"_s);
    m_paper->addItems(papers);
    auto* choice = new QFormLayout;
    auto* paperLabel = new QLabel(u"试卷(&P)："_s);
    paperLabel->setBuddy(m_paper);
    choice->addRow(paperLabel, m_paper);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"CmdOK"_s);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"CmdCancel"_s);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        u"同一份试卷存为两个文件：“-试卷”发给考生，“-答案”在试卷之后另附参考答案，为教师用卷。"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(choice);
    layout->addWidget(buttons);

    // Closed first, so the file dialog and the message that follow are not behind it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accept();
        // The combo index plus one: the first entry gives paper 1. An empty list has index -1,
        // which would give 0.
        Q_EMIT printChosen({m_paper->currentIndex() + 1});
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &Frm_Print::reject);
    m_paper->setFocus();
}

} // namespace korv::desk
