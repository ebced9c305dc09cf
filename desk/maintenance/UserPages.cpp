/*
 * Builds three tabs for adding, deleting and re-roling maintainers, and turns their buttons into
 * calls of the UserAdministration functions against the question bank's database. Every switch of
 * tab, and every change that reports the bank changed, runs refresh: it reads the names again,
 * refills both name lists and sets the descriptions and buttons for the first maintainer. Any
 * StoreError is caught at the page and shown with showBankFailure, so no action lets it escape.
 * Who is signed in is read from the shared SignedInMaintainer reference each time a change runs.
 */
#include "UserPages.h"

#include "desk/maintenance/BankFailureBox.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/maintenance/SelectAllFilter.h"
#include "desk/maintenance/UserAdministration.h"
#include "desk/maintenance/UserNameCombo.h"
#include "desk/state/QuestionBank.h"
#include "store/StoreError.h"
#include "store/UserTable.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// 300 twips in from the left and top edges of the screen.
QPoint passwordBoxCorner()
{
    // With no primary screen the corner is measured from (0, 0).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    return origin + QPoint(twips(300), twips(300));
}

std::array<bool, 3> checkedOf(const std::array<QRadioButton*, 3>& buttons)
{
    // Index i here is role kMaintainerRoles[i], the order roleToAdd and roleToChange expect.
    return {buttons[0]->isChecked(), buttons[1]->isChecked(), buttons[2]->isChecked()};
}

std::array<QRadioButton*, 3> roleButtons(QWidget* page, const QString& name, int top)
{
    std::array<QRadioButton*, 3> buttons{};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(roleName(kMaintainerRoles[i]), page);
        buttons[i]->setObjectName(name + u'_' + QString::number(i));
        // Left edges fall at 300, 1750 and 3200 twips; each button is 1400 wide, leaving 50 twips
        // between them.
        buttons[i]->setGeometry(twipsRect(300 + i * 1450, top, 1400, 300));
    }
    return buttons;
}

// Every control of a page, the role buttons included, in the order the page reads from
// the top: a role chosen by the arrow keys must not send Tab back to the start.
void tabInReadingOrder(std::initializer_list<QWidget*> controls)
{
    // Each control follows the one before it; the first gets no predecessor.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QLabel* descriptionLabel(QWidget* page, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

UserPages::UserPages(QuestionBank& bank, const SignedInMaintainer& maintainer, QWidget* parent)
    : QTabWidget(parent), m_bank(bank), m_maintainer(maintainer)
{
    setObjectName(u"SST2"_s);
    setFont(interfaceFont(9));
    setFixedSize(twipsSize(5000, 3600));
    addTab(addPage(), u"增加用户"_s);
    addTab(deletePage(), u"删除用户"_s);
    addTab(rolePage(), u"修改用户权限"_s);
    // Connected only after all three tabs exist, since adding the first tab can change the current
    // index, and refresh touches controls of every page.
    connect(this, &QTabWidget::currentChanged, this, &UserPages::refresh);
}

QWidget* UserPages::addPage()
{
    auto* page = new QWidget;
    m_newName = new QLineEdit(newUserNamePrompt(), page);
    m_newName->setObjectName(u"TxtName"_s);
    m_newName->setGeometry(twipsRect(300, 300, 3600, 360));
    auto* faculty = new QLabel(u"新增用户权限选择"_s, page);
    faculty->setObjectName(u"LblFaculty"_s);
    faculty->setGeometry(twipsRect(300, 900, 3600, 300));
    m_addRoles = roleButtons(page, u"OptAdd"_s, 1300);
    // The add page starts on the first role; the role page presets none.
    m_addRoles[0]->setChecked(true);
    m_add = new QPushButton(u"确认"_s, page);
    m_add->setObjectName(u"CmdAddUser"_s);
    m_add->setGeometry(twipsRect(900, 2250, 1200, 420));
    QPushButton* back = backButton(page, 0);

    SelectAllFilter::install(m_newName, QEvent::MouseButtonRelease);
    // Return only moves focus to the confirm button, so adding still needs a click or a second key
    // press.
    connect(m_newName, &QLineEdit::returnPressed, m_add, qOverload<>(&QWidget::setFocus));
    connect(m_add, &QPushButton::clicked, this, &UserPages::addMaintainer);
    tabInReadingOrder({m_newName, m_addRoles[0], m_addRoles[1], m_addRoles[2], m_add, back});
    return page;
}

QWidget* UserPages::deletePage()
{
    auto* page = new QWidget;
    m_deleteNames = new UserNameCombo(page);
    m_deleteNames->setObjectName(u"CboName1"_s);
    // Shows Guest until the first refresh fills the list.
    m_deleteNames->setEditText(guestName());
    m_deleteNames->setGeometry(twipsRect(300, 300, 3600, 360));
    m_deleteDescription = descriptionLabel(page, u"LblDes_0"_s, u"请选择要删除的用户名"_s);
    m_deleteDescription->setGeometry(twipsRect(300, 900, 4300, 900));
    m_delete = new QPushButton(u"确认"_s, page);
    m_delete->setObjectName(u"CmdDelUser"_s);
    m_delete->setGeometry(twipsRect(900, 2250, 1200, 420));
    QPushButton* back = backButton(page, 1);

    connect(m_deleteNames, &UserNameCombo::choiceChanged, this, &UserPages::describeDeleteChoice);
    connect(m_delete, &QPushButton::clicked, this, &UserPages::deleteMaintainer);
    tabInReadingOrder({m_deleteNames, m_delete, back});
    return page;
}

QWidget* UserPages::rolePage()
{
    auto* page = new QWidget;
    m_roleDescription = descriptionLabel(page, u"LblDes_1"_s, u"请选择要修改权限的用户"_s);
    m_roleDescription->setGeometry(twipsRect(300, 150, 4300, 750));
    m_roleNames = new UserNameCombo(page);
    m_roleNames->setObjectName(u"CboName2"_s);
    m_roleNames->setEditText(guestName());
    m_roleNames->setGeometry(twipsRect(300, 1000, 3600, 360));
    // Radio buttons start unchecked, so no role is preset here.
    m_newRoles = roleButtons(page, u"OptFaculty"_s, 1600);
    m_changeRole = new QPushButton(u"确认"_s, page);
    m_changeRole->setObjectName(u"CmdFaculty"_s);
    m_changeRole->setGeometry(twipsRect(900, 2250, 1200, 420));
    QPushButton* back = backButton(page, 2);

    connect(m_roleNames, &UserNameCombo::choiceChanged, this, &UserPages::describeRoleChoice);
    connect(m_changeRole, &QPushButton::clicked, this, &UserPages::changeRole);
    tabInReadingOrder(
        {m_roleNames, m_newRoles[0], m_newRoles[1], m_newRoles[2], m_changeRole, back});
    return page;
}

QPushButton* UserPages::backButton(QWidget* page, int index)
{
    auto* back = new QPushButton(u"返回"_s, page);
    // The page index in the name tells the three back buttons apart; all of them emit done.
    back->setObjectName(u"CmdUserCancel_"_s + QString::number(index));
    back->setGeometry(twipsRect(2700, 2250, 1200, 420));
    connect(back, &QPushButton::clicked, this, &UserPages::done);
    return back;
}

void UserPages::showTab(int tab)
{
    {
        // One refresh below, not a second one for the change of tab.
        const QSignalBlocker blocker(this);
        setCurrentIndex(tab);
    }
    // Refresh comes after the tab is set, so its list reads apply to the page now shown.
    refresh();
    // The page opens ready for its first entry, as it reads from the top.
    QWidget* first = std::array<QWidget*, 3>{m_newName, m_deleteNames, m_roleNames}.at(
        static_cast<std::size_t>(tab));
    first->setFocus();
    if (first == m_newName)
        m_newName->selectAll();
}

void UserPages::refresh()
{
    QStringList names;
    try {
        names = listUserNames(m_bank.database());
    } catch (const StoreError& error) {
        // The failure is shown and the lists are refilled empty, which takes the branch below.
        showBankFailure(this, error);
    }
    m_deleteNames->refill(names);
    m_roleNames->refill(names);
    setCrText(m_deleteDescription, guestCannotBeDeletedText());
    setCrText(m_roleDescription, guestRoleCannotChangeText());
    m_newName->setText(newUserNamePrompt());
    // An empty list, from an empty table or a failed read, switches off every action that needs a
    // chosen maintainer.
    if (names.isEmpty()) {
        m_delete->setEnabled(false);
        m_changeRole->setEnabled(false);
        for (QRadioButton* button : m_newRoles)
            button->setEnabled(false);
        return;
    }
    // Nothing is chosen after a refill, so both lists describe the first
    // maintainer; that also switches off the buttons that must not act on Guest.
    describeDeleteChoice();
    describeRoleChoice();
}

std::optional<UserRecord> UserPages::chosenUser(const UserNameCombo* names)
{
    // With no entry chosen a list stands for the first maintainer.
    const int position = names->chosenIndex() >= 0 ? names->chosenIndex() + 1 : 1;
    try {
        return userAt(m_bank.database(), position);
    } catch (const StoreError& error) {
        showBankFailure(this, error);
        return std::nullopt;
    }
}

void UserPages::describeDeleteChoice()
{
    const std::optional<UserRecord> user = chosenUser(m_deleteNames);
    // A failed read falls back to Guest, which switches the delete button off.
    const QString name = user ? user->UserName : guestName();
    setCrText(m_deleteDescription, deleteDescription(name, user ? user->Faculty : QString()));
    m_delete->setEnabled(name != guestName());
}

void UserPages::describeRoleChoice()
{
    const std::optional<UserRecord> user = chosenUser(m_roleNames);
    const QString name = user ? user->UserName : guestName();
    setCrText(m_roleDescription, roleDescription(name, user ? user->Faculty : QString()));
    // Guest, or a failed read, turns off both the button and the role choice.
    const bool open = name != guestName();
    m_changeRole->setEnabled(open);
    for (QRadioButton* button : m_newRoles)
        button->setEnabled(open);
}

void UserPages::addMaintainer()
{
    const QString name = m_newName->text();
    try {
        if (const std::optional<AdditionRefusal> refusal =
                additionRefusal(m_bank.database(), m_maintainer, name)) {
            showUserMessage(refusal->message);
            if (refusal->nameTaken) {
                // Only a taken name is selected for retyping; other refusals leave the line as it
                // is.
                m_newName->setFocus();
                m_newName->selectAll();
            }
            return;
        }
    } catch (const StoreError& error) {
        showBankFailure(this, error);
        return;
    }
    const QString role = roleToAdd(checkedOf(m_addRoles));
    // Anything but Ok, closing the box included, ends the addition with nothing stored.
    if (MessageBox::show(this, addConfirmationText(name, role), u"增加用户提示"_s,
                         QMessageBox::Warning,
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;

    const std::optional<QString> password = askNewPassword(name, role);
    // A cancelled password box stores nothing.
    if (!password)
        return;
    try {
        // Qualified so it calls the free function, not this member of the same name.
        showUserMessage(korv::desk::addMaintainer(m_bank.database(), name, *password, role));
    } catch (const StoreError& error) {
        showBankFailure(this, error);
    }
}

std::optional<QString> UserPages::askNewPassword(const QString& name, const QString& role)
{
    // Both boxes stand near the screen's top left corner, away from the window they
    // ask for.
    const QPoint corner = passwordBoxCorner();
    // Loops until the entries are accepted, a box is cancelled or an empty password is confirmed;
    // differing entries and a forbidden empty one ask both boxes again.
    for (;;) {
        const std::optional<QString> first =
            InputBox::ask(this, u"请输入该用户的密码"_s, u"密码设置"_s, {}, true, corner);
        // Cancelling the first box returns before the second is shown.
        if (!first)
            return std::nullopt;
        const std::optional<QString> second =
            InputBox::ask(this, u"请再次输入该用户的密码"_s, u"密码设置确认"_s, {}, true, corner);
        switch (judgeNewPassword(first, second, role)) {
        case NewPassword::Accepted:
            return first;
        case NewPassword::Cancelled:
            return std::nullopt;
        case NewPassword::Differ:
            MessageBox::show(this, passwordsDifferText(), u"密码错误提示"_s, QMessageBox::Warning);
            break;
        case NewPassword::EmptyForbidden:
            MessageBox::show(this, administratorNeedsPasswordText(), u"密码错误提示"_s,
                             QMessageBox::Warning);
            break;
        case NewPassword::EmptyToConfirm:
            if (MessageBox::show(this, emptyPasswordQuestion(name), emptyPasswordTitle(),
                                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes)
                return QString();
            break;
        }
    }
}

void UserPages::deleteMaintainer()
{
    showUserChange([this] {
        // The position is the picked entry's index plus one: index 2 becomes 3, and the -1 of no
        // pick becomes 0.
        return korv::desk::deleteMaintainer(m_bank.database(), m_maintainer,
                                            m_deleteNames->chosenIndex() + 1,
                                            m_deleteNames->currentText());
    });
}

void UserPages::changeRole()
{
    const QString role = roleToChange(checkedOf(m_newRoles));
    // Role is read once, before the change; the lambda runs within showUserChange, while role
    // still exists.
    showUserChange([this, &role] {
        return changeMaintainerRole(m_bank.database(), m_maintainer, m_roleNames->chosenIndex() + 1,
                                    m_roleNames->currentText(), role);
    });
}

void UserPages::showUserChange(const std::function<UserChange()>& change)
{
    // A thrown StoreError leaves the bank's state unknown, so no message is shown and nothing is
    // refreshed.
    UserChange outcome;
    try {
        outcome = change();
    } catch (const StoreError& error) {
        showBankFailure(this, error);
        return;
    }
    if (outcome.message)
        showUserMessage(*outcome.message);
    // Refreshed only when the bank changed, so that a refused change keeps the user's choice in
    // the lists.
    if (outcome.changed)
        refresh();
}

void UserPages::showUserMessage(const UserMessage& message)
{
    static constexpr std::array<QMessageBox::Icon, 3> icons{
        QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Critical};
    // The message's kind is the index: 0 no icon, 1 warning, 2 critical; at() throws
    // std::out_of_range for any other value.
    MessageBox::show(this, message.text, message.title,
                     icons.at(static_cast<std::size_t>(message.kind)));
}

} // namespace korv::desk
