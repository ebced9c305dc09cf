// The maintainers' side of the desk: sign-in, the question editor and the windows
// opened from it. Split from desk.cpp only to keep each file readable.
#include "desk/desk.h"
#include "desk/maintenance/ChangeRefusalBox.h"
#include "desk/maintenance/Frm_Access.h"
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/Frm_Paper.h"
#include "desk/maintenance/Frm_Setting.h"
#include "desk/maintenance/GridSearch.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/SearchPage.h"
#include "desk/state/BankOpenError.h"
#include "ui/MessageBox.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// Retires `window`. Nothing it or its pages emit meanwhile reaches `desk`: a window
// left over from a sign-in must not act for the next maintainer.
template <typename W> void closeWindow(OwnedWindow<W>& window, QObject* desk)
{
    if (!window)
        return;
    QObject::disconnect(window, nullptr, desk, nullptr);
    for (QObject* part : window->template findChildren<QObject*>())
        QObject::disconnect(part, nullptr, desk, nullptr);
    window.retire();
}

} // namespace

QString Desk::pictureFolder() const
{
    return QFileInfo(m_settings.bankPath()).absolutePath();
}

void Desk::showMaintainerSignIn()
{
    if (!m_signIn) {
        m_signIn.hold(new Frm_Access(*m_bank, pictureFolder()));
        connect(m_signIn, &Frm_Access::signedIn, this,
                [this](const QString& name, const QString& role) {
                    m_state.maintainerName = name;
                    m_state.maintainerRole = role;
                    showEditor();
                });
        connect(m_signIn, &Frm_Access::backRequested, this, &Desk::leaveMaintenance);
    }
    m_signIn->show();
}

void Desk::showEditor()
{
    if (!m_editor) {
        m_editor.hold(new Frm_Edit(m_state, *m_bank, pictureFolder()));
        connect(m_editor, &Frm_Edit::backToStartRequested, this, &Desk::leaveMaintenance);
        connect(m_editor, &Frm_Edit::signInAgainRequested, this, &Desk::signInAgain);
        connect(m_editor, &Frm_Edit::quitRequested, this, &Desk::finished);
        connect(m_editor, &Frm_Edit::paperSettingsRequested, this, &Desk::showPaperSettings);
        connect(m_editor, &Frm_Edit::settingsPageRequested, this, &Desk::showSettingsPage);
    }
    m_editor->setEnabled(true);
    m_editor->show();
    m_editor->activate();
}

void Desk::signInAgain()
{
    closeWindowsOfEditor();
    // A cell still being edited is stored as leaving it would, under the rights of
    // the maintainer who typed it, not of whoever signs in next.
    m_editor->finishEditing();
    signOutMaintainer();
    m_editor->hide();
    showMaintainerSignIn();
}

void Desk::signOutMaintainer()
{
    m_state.maintainerName.clear();
    m_state.maintainerRole.clear();
}

void Desk::closeWindowsOfEditor()
{
    closeWindow(m_paperWindow, this);
    closeWindow(m_settingsWindow, this);
}

void Desk::showPaperSettings()
{
    m_paperWindow.hold(new Frm_Paper(*m_bank, m_state.paperSettings.Biaoti, [this] {
        return changeRefusal(m_state, BankChange::Records);
    }));
    // Both of its buttons come back to the editor it was opened from.
    connect(m_paperWindow, &Frm_Paper::closed, this, [this] {
        m_paperWindow.retire();
        if (maintainerSignedIn(m_state))
            m_editor->show();
    });
    m_editor->hide();
    m_paperWindow->show();
}

void Desk::showSettingsPage(SettingsPage page)
{
    if (!m_settingsWindow) {
        m_settingsWindow.hold(new Frm_Setting(*m_bank, m_state, m_settings.programFolder()));
        // The editor comes back only to a maintainer who is signed in.
        connect(m_settingsWindow, &Frm_Setting::closed, this, [this] {
            if (maintainerSignedIn(m_state))
                showEditor();
        });
        SearchPage& search = m_settingsWindow->searchPage();
        connect(&search, &SearchPage::findRequested, this, &Desk::findInEditor);
        connect(&search, &SearchPage::replaceRequested, this, &Desk::replaceInEditor);
        connect(&search, &SearchPage::replaceAllRequested, this, &Desk::replaceAllInEditor);
    }
    // The user and password pages keep the editor out of reach until they return;
    // the search works on the editor while both are open.
    if (page != SettingsPage::Search)
        m_editor->setEnabled(false);
    m_settingsWindow->open(page, m_editor->currentTab());
}

void Desk::findInEditor(const GridSearchOptions& options, int scopeTab)
{
    if (!m_editor->findInTab(options, scopeTab))
        m_settingsWindow->searchPage().reportNotFound();
}

void Desk::replaceInEditor(const GridSearchOptions& options, int scopeTab,
                           const QString& replacement)
{
    if (refuseMaintainerChange(m_settingsWindow, m_state, BankChange::Records))
        return;
    const ReplaceOutcome outcome = m_editor->replaceInTab(options, scopeTab, replacement);
    if (outcome.notStored)
        m_settingsWindow->searchPage().reportNotStored(*outcome.notStored, 0);
    else if (!outcome.next)
        m_settingsWindow->searchPage().reportNotFound();
}

void Desk::replaceAllInEditor(const GridSearchOptions& options, int scopeTab,
                              const QString& replacement)
{
    if (refuseMaintainerChange(m_settingsWindow, m_state, BankChange::Records))
        return;
    const ReplaceAllOutcome outcome = m_editor->replaceAllInTab(options, scopeTab, replacement);
    if (outcome.notStored)
        m_settingsWindow->searchPage().reportNotStored(*outcome.notStored, outcome.replaced);
    else
        m_settingsWindow->searchPage().reportReplaced(outcome.replaced);
}

void Desk::leaveMaintenance()
{
    signOutMaintainer();
    closeWindow(m_signIn, this);
    closeWindow(m_editor, this);
    closeWindow(m_paperWindow, this);
    closeWindow(m_settingsWindow, this);
    // Opened afresh in place: the windows going away still hold the bank until
    // they are deleted, and the counts and settings are read anew.
    try {
        *m_bank = openQuestionBank(m_settings.bankPath(), m_key.get(), m_state);
    } catch (const BankOpenError& error) {
        MessageBox::show(nullptr, error.message(), u"题库错误"_s, QMessageBox::Critical);
        Q_EMIT finished();
        return;
    }
    beginExamFlow();
}

} // namespace korv
