/*
 * The examination's sign-in window: the candidate types a student number and a name. On sign-in
 * they are checked with signInProblem, the candidate is asked to confirm them, and signInConfirmed
 * carries both as typed. Quitting is passed on unchanged as quitRequested. A close from the window
 * frame goes to ignoreWindowSystemClose.
 */
#include "Frm_Start.h"

#include "desk/flow/FlowTexts.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"
#include "ui/WindowStyle.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Frm_Start::Frm_Start(const QString& title, const QString& institution, QWidget* parent)
    : QWidget(parent), m_number(new QLineEdit), m_name(new QLineEdit)
{
    setObjectName(u"Frm_Start"_s);
    setWindowTitle(title);
    setWindowIcon(QIcon());

    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(u"Label2"_s);
    titleLabel->setFont(titleFont(20));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    auto* instruction = new QLabel(u"进入考试前，请先正确输入你的学号和姓名"_s);
    instruction->setObjectName(u"Label5"_s);
    instruction->setAlignment(Qt::AlignCenter);

    m_number->setObjectName(u"Text1"_s);
    m_name->setObjectName(u"Text2"_s);
    auto* numberLabel = new QLabel(u"学号："_s);
    numberLabel->setObjectName(u"Label3"_s);
    auto* nameLabel = new QLabel(u"姓名："_s);
    nameLabel->setObjectName(u"Label4"_s);
    auto* fields = new QFormLayout;
    fields->addRow(numberLabel, m_number);
    fields->addRow(nameLabel, m_name);
    // The side margins narrow the two fields inside the fixed 520-pixel width.
    fields->setContentsMargins(60, 8, 60, 8);

    auto* signInButton = new QPushButton(u"登录"_s);
    signInButton->setObjectName(u"CmdStart"_s);
    signInButton->setDefault(true);
    auto* quitButton = new QPushButton(u"退出"_s);
    quitButton->setObjectName(u"Command1"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(signInButton);
    buttons->addSpacing(24);
    buttons->addWidget(quitButton);
    buttons->addStretch();

    auto* institutionLabel = new QLabel(institution);
    institutionLabel->setObjectName(u"Label1"_s);
    institutionLabel->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->addWidget(titleLabel);
    layout->addSpacing(12);
    layout->addWidget(instruction);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(institutionLabel);
    setFixedWidth(520);

    connect(signInButton, &QPushButton::clicked, this, &Frm_Start::signIn);
    // The quit button is wired straight to the signal, so quitting asks nothing here.
    connect(quitButton, &QPushButton::clicked, this, &Frm_Start::quitRequested);
    // Enter in the number moves on to the name, in the name it signs in.
    connect(m_number, &QLineEdit::returnPressed, m_name, qOverload<>(&QWidget::setFocus));
    connect(m_name, &QLineEdit::returnPressed, this, &Frm_Start::signIn);

    applyFixedWindowStyle(this);
    placeAtScreenQuarter(this);
    m_number->setFocus();
}

// Each refusal returns and leaves both fields as typed, so the candidate can correct them.
void Frm_Start::signIn()
{
    // Only empty fields or text that cannot name the result file are refused; surrounding blanks
    // pass.
    if (const auto problem = signInProblem(m_number->text(), m_name->text())) {
        MessageBox::show(this, *problem, u"键入学号和姓名，登录考试"_s, QMessageBox::Warning);
        return;
    }
    // A No, or any other answer, keeps the candidate at the sign-in without emitting.
    if (MessageBox::show(this, u"请核对键入的学号和姓名，确认是正确的吗？"_s, u"确认试题"_s,
                         QMessageBox::Warning,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The fields are read again and sent untrimmed, as they were checked.
    Q_EMIT signInConfirmed(m_number->text(), m_name->text());
}

// The window frame's close is handed to ignoreWindowSystemClose instead of the default handling.
void Frm_Start::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv::desk
