/*
 * One settings window hosts three page widgets, all children placed at its origin, and shows one
 * at a time. open picks the page and sets the title. For the search page, it also sets the scope
 * tab and whether replacing is offered, judged from the rights at that call. It then shows and
 * raises the window. showPage leaves only the chosen page visible and sizes the window to it.
 * Every way out, whether a page's done or cancel signal or the window system's close, goes through
 * leave, which hides the window and emits closed.
 */
#include "desk/maintenance/Frm_Setting.h"

#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/PasswordPage.h"
#include "desk/maintenance/SearchPage.h"
#include "desk/maintenance/UserPages.h"
#include "ui/Fonts.h"
#include "ui/WindowStyle.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

using namespace korv::store;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

Frm_Setting::Frm_Setting(QuestionBank& bank, const SignedInMaintainer& maintainer,
                         const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_maintainer(maintainer), m_users(new UserPages(bank, maintainer, this)),
      m_password(new PasswordPage(bank, maintainer, this)), m_search(new SearchPage(this))
{
    setObjectName(u"Frm_Setting"_s);
    setWindowTitle(u"高级用户设置"_s);
    setWindowIcon(QIcon(QDir(programFolder).filePath(u"icon4.ico"_s)));
    setFont(interfaceFont());
    applyFixedWindowStyle(this);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Puts the top-left corner a third of the way across and down the primary screen. With no
        // screen, the window stays where Qt places it.
        move(area.left() + area.width() / 3, area.top() + area.height() / 3);
    }
    for (QWidget* page : {static_cast<QWidget*>(m_users), static_cast<QWidget*>(m_password),
                          static_cast<QWidget*>(m_search)}) {
        page->move(0, 0);
        page->hide();
    }
    connect(m_users, &UserPages::done, this, &Frm_Setting::leave);
    connect(m_password, &PasswordPage::done, this, &Frm_Setting::leave);
    connect(m_search, &SearchPage::cancelRequested, this, &Frm_Setting::leave);
}

void Frm_Setting::open(SettingsPage page, int editorTab)
{
    switch (page) {
    case SettingsPage::AddUser:
    case SettingsPage::DeleteUser:
    case SettingsPage::UserRights:
        setWindowTitle(u"高级用户设置"_s);
        // The tab is the page's distance from AddUser in SettingsPage, so AddUser gives tab 0.
        m_users->showTab(static_cast<int>(page) - static_cast<int>(SettingsPage::AddUser));
        showPage(m_users);
        break;
    case SettingsPage::Password:
        setWindowTitle(u"密码修改"_s);
        showPage(m_password);
        break;
    case SettingsPage::Search:
        setWindowTitle(u"记录查询"_s);
        m_search->prepare(editorTab);
        // Rights are read at each opening, so a change of maintainer since the last opening is
        // reflected.
        m_search->setReplaceAllowed(currentRights(m_maintainer).records);
        showPage(m_search);
        break;
    }
    show();
    raise();
    activateWindow();
}

void Frm_Setting::showPage(QWidget* page)
{
    for (QWidget* other : {static_cast<QWidget*>(m_users), static_cast<QWidget*>(m_password),
                           static_cast<QWidget*>(m_search)})
        other->setVisible(other == page);
    // The page fills the window: what the window once added to the page's size was
    // its own border and title bar, which Qt keeps outside the size it sets.
    setFixedSize(page->size());
}

void Frm_Setting::closeEvent(QCloseEvent* event)
{
    // Ignored so the widget itself is never closed; leave hides it instead, keeping the pages and
    // what was typed in them.
    event->ignore();
    leave();
}

void Frm_Setting::leave()
{
    hide();
    Q_EMIT closed();
}

} // namespace korv::desk
