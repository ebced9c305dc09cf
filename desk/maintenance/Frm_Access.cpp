/*
 * Builds the fixed-size sign-in window, laid out in twips over a background picture taken from the
 * bank. Each showing reads the maintainer names from the bank's user table into the combo and
 * clears the password. 登录 checks the chosen name's index and the password with signInMaintainer,
 * then emits signedIn and hides on success. 返回 hides and emits backRequested. Bank failures are
 * reported in a box and the window stays usable.
 */
#include "Frm_Access.h"

#include "desk/maintenance/BankFailureBox.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/maintenance/SelectAllFilter.h"
#include "desk/maintenance/UserNameCombo.h"
#include "desk/state/ExtractPicture.h"
#include "desk/state/QuestionBank.h"
#include "store/StoreError.h"
#include "store/UserTable.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// The picture of the fifth row of chunks is the designed background.
constexpr int kBackgroundRow = 5;

} // namespace

Frm_Access::Frm_Access(QuestionBank& bank, QWidget* parent)
    : QWidget(parent), m_bank(bank), m_names(new UserNameCombo(this)),
      m_password(new QLineEdit(this)), m_enter(new QPushButton(u"登录"_s, this))
{
    setObjectName(u"Frm_Access"_s);
    setWindowTitle(u"题库登录"_s);
    setWindowIcon(QIcon());
    setFont(interfaceFont(9));
    setFixedSize(twipsSize(6300, 4500));
    // Centred in the primary screen's free area. With no screen it keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The background has no captions of its own, so the two boxes get theirs here.
    auto* nameLabel = new QLabel(u"登录名："_s, this);
    nameLabel->setObjectName(u"LblName"_s);
    nameLabel->setGeometry(twipsRect(1200, 1230, 1100, 300));
    auto* passwordLabel = new QLabel(u"密码："_s, this);
    passwordLabel->setObjectName(u"LblPwd"_s);
    passwordLabel->setGeometry(twipsRect(1200, 1880, 1100, 300));

    m_names->setObjectName(u"CboName"_s);
    m_names->setEditText(u"登录名"_s);
    m_names->setGeometry(twipsRect(2300, 1170, 2700, 380));
    m_password->setObjectName(u"TxtPwd"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(twipsRect(2300, 1820, 2700, 380));
    m_enter->setObjectName(u"CmdEnter"_s);
    m_enter->setAutoDefault(true);
    m_enter->setGeometry(twipsRect(1800, 2700, 1200, 420));
    auto* back = new QPushButton(u"返回"_s, this);
    back->setObjectName(u"CmdBack"_s);
    back->setAutoDefault(true);
    back->setGeometry(twipsRect(3500, 2700, 1200, 420));
    setTabOrder(m_names, m_password);
    setTabOrder(m_password, m_enter);
    setTabOrder(m_enter, back);

    // Enter only moves on to 登录, so a maintainer sees what will happen before it does.
    connect(m_password, &QLineEdit::returnPressed, m_enter, qOverload<>(&QWidget::setFocus));
    SelectAllFilter::install(m_password, QEvent::MouseButtonDblClick);
    connect(m_enter, &QPushButton::clicked, this, &Frm_Access::signIn);
    connect(back, &QPushButton::clicked, this, [this] {
        // Hidden before the signal, so whatever handles backRequested finds this window already
        // gone.
        hide();
        Q_EMIT backRequested();
    });

    applyFixedWindowStyle(this);
    loadBackground();
}

void Frm_Access::loadBackground()
{
    try {
        // The picture is the bank's chunk in row kBackgroundRow. If its bytes are not an image the
        // pixmap stays null, and paintEvent then falls back to plain widget painting.
        m_background.loadFromData(extractPicture(m_bank, kBackgroundRow));
    } catch (const StoreError&) {
        // Without its picture the window still signs maintainers in.
        m_background = QPixmap();
    }
}

void Frm_Access::closeEvent(QCloseEvent* event)
{
    ignoreWindowSystemClose(event);
}

void Frm_Access::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every showing is a new sign-in, also the return through the editor's 重新登录:
    // what the maintainer types first is the password, unless there is no one to choose.
    listMaintainers();
    if (m_names->count() > 0)
        m_password->setFocus();
    else
        m_names->setFocus();
}

void Frm_Access::paintEvent(QPaintEvent* event)
{
    if (m_background.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The picture is stretched over the whole window, whatever its own size.
    painter.drawPixmap(rect(), m_background);
}

void Frm_Access::listMaintainers()
{
    QStringList names;
    try {
        // A failed read is reported and leaves the list empty. The window still shows, with no
        // name to choose.
        names = listUserNames(m_bank.database());
    } catch (const StoreError& error) {
        showBankFailure(this, error);
    }
    m_names->refill(names);
    // Cleared on every listing, so a password typed for an earlier sign-in never carries over.
    m_password->clear();
}

void Frm_Access::signIn()
{
    // When no name was chosen but some are listed, the first maintainer is taken. With an empty
    // list the negative index goes to signInMaintainer as it is.
    if (m_names->chosenIndex() < 0 && m_names->count() > 0)
        m_names->choose(0);
    std::optional<SignedInMaintainer> maintainer;
    try {
        maintainer =
            signInMaintainer(m_bank.database(), m_names->chosenIndex(), m_password->text());
    } catch (const StoreError& error) {
        showBankFailure(this, error);
        return;
    }
    // Any empty result is shown as a wrong password. The password is then selected, so typing
    // replaces it.
    if (!maintainer) {
        MessageBox::show(this, u"密码输入错误，请重新输入！"_s, u"登录错误"_s,
                         QMessageBox::Warning);
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    Q_EMIT signedIn(maintainer->name, maintainer->role);
    // Hidden only on success, so a failed attempt keeps the window up for another try.
    hide();
}

} // namespace korv::desk
