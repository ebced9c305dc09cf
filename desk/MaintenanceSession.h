#pragma once

#include "desk/maintenance/MaintenanceState.h"
#include "ui/OwnedWindow.h"

#include <QObject>
#include <QString>

#include <array>
#include <tuple>

namespace korv::exchange {
struct QuestionFileReading;
} // namespace korv::exchange

namespace korv::store {
class SuiteSettings;
} // namespace korv::store

namespace korv::transfer {
struct ImportOutcome;
struct ImportPreparation;
} // namespace korv::transfer

namespace korv::desk {

class Frm_Access;
class Frm_Edit;
class Frm_Paper;
class Frm_Print;
class Frm_Setting;
class ImportPreview;
struct GridSearchOptions;
struct PrintChoice;
class QuestionBank;
enum class SettingsPage;

// The maintainers' side of the desk: who is signed in, the maintenance windows and
// their chain, written down here as Desk writes down the candidates':
//   Frm_Access → Frm_Edit (重新登录 back to Frm_Access; Frm_Paper, Frm_Print and the
//                settings window opened from it; 返回主界面, or 返回 on Frm_Access, leaves)
// A maintainer is signed in from Frm_Access until 重新登录 or leaving, which close
// every maintenance window; what changes the bank asks who is signed in at that moment.
class MaintenanceSession : public QObject
{
    Q_OBJECT

public:
    // `title` and `bankCount` as the desk opened `bank`, which outlives the session.
    MaintenanceSession(QuestionBank& bank, const store::SuiteSettings& settings,
                       const QString& title, const std::array<int, 4>& bankCount);
    ~MaintenanceSession() override;

    void showSignIn();

    const MaintenanceState& state() const { return m_state; }

Q_SIGNALS:
    // Every maintenance window has been closed and nobody is signed in.
    void left();
    // 退出, or the editor's close box: the program ends.
    void quitRequested();

private:
    // 重新登录: the windows opened from the editor close, nobody is signed in until
    // the sign-in window lets the next maintainer in.
    void signInAgain();
    void signOut();
    // Closes every window of windowsOfEditor(); nothing they still emit reaches the
    // session.
    void closeWindowsOfEditor();
    void showEditor();
    void showPaperSettings();
    void showSettingsPage(SettingsPage page);
    void findInEditor(const GridSearchOptions& options, int scopeTab);
    void replaceInEditor(const GridSearchOptions& options, int scopeTab,
                         const QString& replacement);
    void replaceAllInEditor(const GridSearchOptions& options, int scopeTab,
                            const QString& replacement);
    void leave();
    // 导入题目…: a file chosen and read, then a preview of what adding it does.
    void importQuestions();
    void previewImport(const QString& path, exchange::QuestionFileReading reading);
    void addImportedQuestions(const transfer::ImportPreparation& preparation);
    void showImported(const transfer::ImportOutcome& outcome);
    // 导出题目…: every question into a file of the chosen format.
    void exportQuestions();
    // 打印试卷…: the paper chosen in Frm_Print, then the file of the candidates' copy;
    // the teacher's copy goes beside it.
    void showPrintChoice();
    void printToFile(const PrintChoice& choice, const QString& title);

    QuestionBank& m_bank;
    QString m_title;
    QString m_programFolder;
    MaintenanceState m_state;
    // Declared after the state, they delete their windows before the state the
    // windows read goes.
    ui::OwnedWindow<Frm_Access> m_signIn;
    ui::OwnedWindow<Frm_Edit> m_editor;
    ui::OwnedWindow<Frm_Paper> m_paperWindow;
    ui::OwnedWindow<Frm_Setting> m_settingsWindow;
    ui::OwnedWindow<ImportPreview> m_importPreview;
    ui::OwnedWindow<Frm_Print> m_printWindow;

    // Every window opened from the editor: 重新登录 closes these, leaving closes them and
    // the editor and the sign-in.
    auto windowsOfEditor()
    {
        return std::tie(m_paperWindow, m_settingsWindow, m_importPreview, m_printWindow);
    }
};

} // namespace korv::desk
