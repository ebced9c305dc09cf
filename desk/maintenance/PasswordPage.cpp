/*
 * A maintainer's own password is changed on a page laid out in twips at fixed size: three password
 * boxes, 确认 and 返回. Enter moves from box to box and then to 确认. 确认 runs changePassword, which
 * first checks whether the maintainer may make this change. It then stores through storePassword,
 * asking once whether an empty new password is meant and storing again if so. Each refusal gets a
 * message and has boxes cleared or focused so the maintainer can try again; success emits done. A
 * bank failure is shown inside storePassword and ends the attempt with nothing more said.
 */
#include "PasswordPage.h"

#include "desk/maintenance/BankFailureBox.h"
#include "desk/maintenance/ChangeRefusalBox.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/maintenance/SelectAllFilter.h"
#include "desk/maintenance/UserAdministration.h"
#include "desk/state/QuestionBank.h"
#include "store/StoreError.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

QFont frameCaptionFont()
{
    // 宋体 where it is installed; the interface's CJK font stands in elsewhere.
    QFont font = interfaceFont(12);
    // Bold at 12 points is kept only for the frame's caption.
    font.setBold(true);
    return font;
}

} // namespace

PasswordPage::PasswordPage(QuestionBank& bank, const SignedInMaintainer& maintainer,
                           QWidget* parent)
    : QWidget(parent), m_bank(bank), m_maintainer(maintainer)
{
    setObjectName(u"Pic1"_s);
    QFont font = interfaceFont(9);
    // Set explicitly, or the frame's bold caption font would still pass through.
    font.setBold(false);
    setFont(font);
    // The page's size is fixed, since every child below is placed at absolute twip coordinates.
    setFixedSize(twipsSize(5000, 3400));

    auto* frame = new QGroupBox(u"密码修改"_s, this);
    frame->setObjectName(u"FrmPwd"_s);
    // Only the caption has it: the boxes and labels inside get the page's font back.
    frame->setFont(frameCaptionFont());
    frame->setGeometry(twipsRect(150, 100, 4700, 2350));

    const QStringList captions = {u"旧口令："_s, u"新口令："_s, u"确认口令："_s};
    const QStringList tips = {u"点击这里输入原密码"_s, u"点击这里输入新密码"_s,
                              u"点击这里再次输入新密码"_s};
    // The rows sit 550 twips apart from 600 down. Labels are named Lbl1_0 … Lbl1_2 and boxes
    // TxtPwd1 … TxtPwd3.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], frame);
        label->setObjectName(u"Lbl1_"_s + QString::number(i));
        label->setFont(font);
        label->setGeometry(twipsRect(400, 600 + i * 550, 1200, 360));
        m_boxes[i] = new QLineEdit(frame);
        m_boxes[i]->setObjectName(u"TxtPwd"_s + QString::number(i + 1));
        m_boxes[i]->setFont(font);
        // Password echo hides all three, including the old password.
        m_boxes[i]->setEchoMode(QLineEdit::Password);
        m_boxes[i]->setToolTip(tips[i]);
        m_boxes[i]->setGeometry(twipsRect(1650, 600 + i * 550, 2700, 360));
        SelectAllFilter::install(m_boxes[i], QEvent::MouseButtonRelease);
    }

    auto* confirm = new QPushButton(u"确认"_s, this);
    confirm->setObjectName(u"CmdPwd"_s);
    // With autoDefault, Enter pressed while the focus is on a button clicks that button. This is
    // how the last Enter, which lands on 确认, confirms.
    confirm->setAutoDefault(true);
    confirm->setGeometry(twipsRect(900, 2750, 1200, 420));
    auto* back = new QPushButton(u"返回"_s, this);
    back->setObjectName(u"CmdUserCancel_3"_s);
    back->setAutoDefault(true);
    back->setGeometry(twipsRect(2700, 2750, 1200, 420));

    connect(m_boxes[0], &QLineEdit::returnPressed, m_boxes[1], qOverload<>(&QWidget::setFocus));
    connect(m_boxes[1], &QLineEdit::returnPressed, m_boxes[2], qOverload<>(&QWidget::setFocus));
    connect(m_boxes[2], &QLineEdit::returnPressed, confirm, qOverload<>(&QWidget::setFocus));
    connect(confirm, &QPushButton::clicked, this, &PasswordPage::changePassword);
    connect(back, &QPushButton::clicked, this, &PasswordPage::done);
    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);
    setTabOrder(m_boxes[2], confirm);
    setTabOrder(confirm, back);
}

void PasswordPage::changePassword()
{
    // A refused change returns before anything reaches the bank; the refusal has already been
    // shown.
    if (refuseMaintainerChange(this, m_maintainer, BankChange::OwnPassword))
        return;
    // The first try never accepts an empty new password. EmptyToConfirm asks the maintainer, and
    // only a Yes stores again with the empty password accepted.
    std::optional<PasswordChange> change = storePassword(false);
    if (change == PasswordChange::EmptyToConfirm) {
        if (MessageBox::show(this, emptyPasswordQuestion(m_maintainer.name), emptyPasswordTitle(),
                             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
            // On No, the focus goes back to the new password so another can be typed; nothing has
            // been stored.
            m_boxes[1]->setFocus();
            return;
        }
        change = storePassword(true);
    }
    // The bank failed and storePassword has already shown why.
    if (!change)
        return;
    switch (*change) {
    case PasswordChange::WrongOldPassword:
        MessageBox::show(this, u"原密码输入错误，请重新输入！"_s, u"密码修改错误提示"_s,
                         QMessageBox::Warning);
        // Only the old password is cleared; the new one, typed twice, is kept.
        m_boxes[0]->clear();
        return;
    case PasswordChange::NewPasswordsDiffer:
        MessageBox::show(this, passwordsDifferText(), u"密码错误提示"_s, QMessageBox::Warning);
        // Both new entries are cleared, since it cannot be told which of them is wrong.
        m_boxes[1]->clear();
        m_boxes[2]->clear();
        return;
    case PasswordChange::EmptyForbidden:
        MessageBox::show(this, administratorNeedsPasswordText(), u"密码错误提示"_s,
                         QMessageBox::Warning);
        m_boxes[1]->setFocus();
        return;
    case PasswordChange::EmptyToConfirm: // not once confirmed
    case PasswordChange::Changed:
        break;
    }
    MessageBox::show(this, u"密码修改成功"_s, u"密码修改完毕"_s, QMessageBox::NoIcon);
    Q_EMIT done();
}

std::optional<PasswordChange> PasswordPage::storePassword(bool emptyConfirmed)
{
    try {
        // The maintainer is found by name, and the three box texts go to the bank as they stand,
        // without trimming.
        return changeOwnPassword(m_bank.database(), m_maintainer.name, m_boxes[0]->text(),
                                 m_boxes[1]->text(), m_boxes[2]->text(), emptyConfirmed);
    } catch (const StoreError& error) {
        // A StoreError is reported here, so the caller only needs to stop on an empty result.
        showBankFailure(this, error);
        return std::nullopt;
    }
}

} // namespace korv::desk
