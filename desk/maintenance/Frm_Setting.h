#pragma once

#include "desk/maintenance/SettingsPage.h"

#include <QWidget>

namespace korv::desk {

class PasswordPage;
class QuestionBank;
class SearchPage;
class UserPages;
struct SignedInMaintainer;

// The settings window of the question editor: the three user pages, the password
// page and the search page, one of them shown at a time. Made once and only hidden
// between uses, so what was typed into it stays.
class Frm_Setting : public QWidget
{
    Q_OBJECT

public:
    // Its pages read who is signed in from `maintainer` at each change they make.
    Frm_Setting(QuestionBank& bank, const SignedInMaintainer& maintainer,
                const QString& programFolder, QWidget* parent = nullptr);

    // Shows `page`; the search page with its scope on `editorTab` and its replace
    // buttons offered if the maintainer signed in now may change questions.
    void open(SettingsPage page, int editorTab);

    SearchPage& searchPage() { return *m_search; }

Q_SIGNALS:
    // The window has been hidden; the editor is to be used again.
    void closed();

protected:
    // A close from the window system leaves like 返回, so the editor never stays
    // disabled behind a window that is gone.
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(QWidget* page);
    void leave();

    const SignedInMaintainer& m_maintainer;
    UserPages* m_users;
    PasswordPage* m_password;
    SearchPage* m_search;
};

} // namespace korv::desk
