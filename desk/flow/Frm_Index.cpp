/*
 * The paper choice window: it shows the introduction and an editable list of paper entries. On
 * confirm it turns the typed or chosen text into a 1-based paper through chosenPaperOf. It asks
 * the candidate to confirm, then emits paperChosen. It keeps its own copy of the entries so that a
 * typed number can be shown as the entry it names.
 */
#include "Frm_Index.h"

#include "desk/flow/FlowTexts.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"
#include "ui/WindowStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Frm_Index::Frm_Index(const QString& title, const QString& introduction, const QStringList& entries,
                     const QString& institution, QWidget* parent)
    : QWidget(parent), m_entries(entries), m_papers(new QComboBox)
{
    setObjectName(u"Frm_Index"_s);
    setWindowTitle(title);

    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(u"Label3"_s);
    titleLabel->setFont(titleFont(20));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    auto* tip = new QLabel;
    tip->setObjectName(u"LblTip"_s);
    tip->setFont(interfaceFont(12));
    // setCrText is given the introduction, whose lines are broken by a lone CR.
    setCrText(tip, introduction);

    auto* choose = new QLabel(u"选择题号："_s);
    choose->setObjectName(u"Label1"_s);
    m_papers->setObjectName(u"CboChoose"_s);
    // Editable so that a number can be typed. NoInsert keeps Enter from adding the typed text as a
    // new entry. Index -1 starts the box empty, so the candidate must pick or type.
    m_papers->setEditable(true);
    m_papers->setInsertPolicy(QComboBox::NoInsert);
    m_papers->addItems(entries);
    m_papers->setCurrentIndex(-1);
    m_papers->setMinimumWidth(180);
    auto* enter = new QPushButton(u"确定"_s);
    enter->setObjectName(u"CmdEnter"_s);
    enter->setFont(interfaceFont(12));
    auto* choice = new QHBoxLayout;
    choice->addStretch();
    choice->addWidget(choose);
    choice->addWidget(m_papers);
    choice->addSpacing(16);
    choice->addWidget(enter);
    choice->addStretch();

    auto* institutionLabel = new QLabel(institution);
    institutionLabel->setObjectName(u"Label2"_s);
    institutionLabel->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 12);
    layout->addWidget(titleLabel);
    layout->addSpacing(10);
    layout->addWidget(tip);
    layout->addSpacing(14);
    layout->addLayout(choice);
    layout->addSpacing(8);
    layout->addWidget(institutionLabel);

    connect(enter, &QPushButton::clicked, this, &Frm_Index::confirm);
    // Enter in the box's edit field confirms just as the 确定 button does.
    connect(m_papers->lineEdit(), &QLineEdit::returnPressed, this, &Frm_Index::confirm);

    applyFixedWindowStyle(this);
    placeAtScreenQuarter(this);
    m_papers->setFocus();
}

// For an editable box, currentText is the edit field's text, whether picked from the list or
// typed.
void Frm_Index::confirm()
{
    const QString text = m_papers->currentText();
    // An empty box warns and stays; chosenPaperOf is not asked.
    if (text.isEmpty()) {
        MessageBox::show(this, u"请选择试题号"_s, u"选择试题"_s, QMessageBox::Warning);
        return;
    }
    const int paper = chosenPaperOf(m_entries, text);
    // 0 is chosenPaperOf's answer for text that names no entry; the message gives the text back
    // with the valid range.
    if (paper == 0) {
        MessageBox::show(this, unknownPaperText(text, m_entries.size()), u"选择试题"_s,
                         QMessageBox::Warning);
        return;
    }
    // Asked with the entry, so a typed number shows the paper it stands for.
    if (MessageBox::show(this, paperConfirmationText(m_entries[paper - 1]), u"确认试题号"_s,
                         QMessageBox::Warning,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // paper lies between 1 and the entry count here, so the m_entries lookup above stays in range.
    Q_EMIT paperChosen(paper);
}

void Frm_Index::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv::desk
