/*
 * The password window before an examination starts. It shows the confirmation text it is given and
 * keeps the expected password (mima). It emits passwordAccepted only when passwordMatches accepts
 * the typed text. The 重新登录 button is forwarded to signInAgain.
 */
#include "Frm_mima.h"

#include "desk/flow/FlowTexts.h"
#include "ui/CrText.h"
#include "ui/MessageBox.h"
#include "ui/WindowStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

// mima is stored as given and compared untrimmed; only the typed side is trimmed.
Frm_mima::Frm_mima(const QString& confirmation, const QString& mima, QWidget* parent)
    : QWidget(parent), m_mima(mima), m_password(new QLineEdit)
{
    setObjectName(u"Frm_mima"_s);
    // No caption of its own: an empty title rather than the program's name.
    setWindowTitle(u" "_s);

    auto* text = new QLabel;
    text->setObjectName(u"Label1"_s);
    // The label keeps its own font family and only gets a size of 10.5 points, which needs
    // setPointSizeF.
    QFont font = text->font();
    font.setPointSizeF(10.5);
    text->setFont(font);
    setCrText(text, confirmation);

    auto* passwordLabel = new QLabel(u"开考密码："_s);
    passwordLabel->setObjectName(u"Label2"_s);
    m_password->setObjectName(u"Text1"_s);
    auto* start = new QPushButton(u"开始考试"_s);
    start->setObjectName(u"Command1"_s);
    auto* again = new QPushButton(u"重新登录"_s);
    again->setObjectName(u"Command2"_s);

    auto* password = new QHBoxLayout;
    password->addStretch();
    password->addWidget(passwordLabel);
    password->addWidget(m_password);
    password->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addSpacing(24);
    buttons->addWidget(again);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->addWidget(text);
    layout->addSpacing(12);
    layout->addLayout(password);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(start, &QPushButton::clicked, this, &Frm_mima::startExamination);
    // Enter in the password field tries the password just as the 开始考试 button does.
    connect(m_password, &QLineEdit::returnPressed, this, &Frm_mima::startExamination);
    connect(again, &QPushButton::clicked, this, &Frm_mima::signInAgain);
    m_password->setFocus();
}

void Frm_mima::startExamination()
{
    // A wrong password shows a message and stays, leaving the field as typed.
    if (!passwordMatches(m_mima, m_password->text())) {
        MessageBox::show(this, u"密码输入错误，请重新驶入！"_s, QString(), QMessageBox::NoIcon);
        return;
    }
    Q_EMIT passwordAccepted();
}

// The window frame's close is handed to ignoreWindowSystemClose like the other flow windows.
void Frm_mima::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

} // namespace korv::desk
