#pragma once

#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/GridSearch.h"
#include "desk/maintenance/SettingsPage.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace korv::desk {

class QuestionBank;
class QuestionGrid;
class QuestionGridModel;
struct MaintenanceState;

// The question editor: one tab and grid per question type, the browse and modify
// states, adding and deleting. What it
// cannot do itself (sign-in, the settings window, leaving) it asks for by signal.
class Frm_Edit : public QMainWindow
{
    Q_OBJECT

public:
    // Every change asks `state` who is signed in at that moment and counts what it
    // adds or deletes there. `title` is the bank's, as the settings row names it.
    Frm_Edit(MaintenanceState& state, QuestionBank& bank, const QString& title,
             QWidget* parent = nullptr);

    // Each return to the editor: the controls the signed-in role's rights offer,
    // the in-place editor closed, the single-choice tab.
    void activate();

    int currentTab() const;
    // Rebuilds the grid only when the tab changes.
    void showTab(int tab);
    // Makes grid cell (row, column), both from 1, current and its row the top one.
    void showCell(int row, int column);
    // Stores a cell still being edited as leaving it would.
    void finishEditing();
    // Questions were added to the bank from elsewhere: the grid lists them.
    void showAddedQuestions();

    // The settings window's search on tab `scopeTab`, which comes up. It goes on from
    // the current cell when that tab was up already, else it covers the whole grid.
    // What it finds becomes the current cell. True when something was found.
    bool findInTab(const GridSearchOptions& options, int scopeTab);
    ReplaceOutcome replaceInTab(const GridSearchOptions& options, int scopeTab,
                                const QString& replacement);
    ReplaceAllOutcome replaceAllInTab(const GridSearchOptions& options, int scopeTab,
                                      const QString& replacement);

Q_SIGNALS:
    void backToStartRequested();
    void signInAgainRequested();
    void quitRequested();
    void settingsPageRequested(korv::desk::SettingsPage page);
    void paperSettingsRequested();
    // "打印试卷…": every maintainer may print, since browsing shows the keys as well.
    void printRequested();
    // Asked only by a maintainer with the right to change questions.
    void importRequested();
    void exportRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box ends the program as "退出" does, rather than leave the desk
    // running with no window.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // Shows `scopeTab` and says where a search of `options` starts there.
    GridCell searchStart(int scopeTab, const GridSearchOptions& options);
    QWidget* buildTabPage(int tab);
    void applyRights();
    void setModifyState(bool modify);
    void buildGrid(int tab);
    void tabChanged(int tab);
    void showRow(int row);
    void showCellText(const QString& text);
    void editFromField(int tab);
    void addQuestionToTab(int tab);
    void deleteBlock();
    // Tells why the maintainer signed in now may not change questions; false when
    // they may.
    bool refuseChange();
    // `failure` says what was not stored and why.
    void showStoreFailure(const QString& failure);

    MaintenanceState& m_state;
    QuestionBank& m_bank;
    QuestionGridModel* m_model;
    QuestionGrid* m_grid;
    QTabWidget* m_tabs;
    std::array<QLineEdit*, kEditorTabCount> m_rowFields{};
    std::array<QLineEdit*, kEditorTabCount> m_textFields{};
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_modify;
    QLabel* m_stateLabel;
    QAction* m_modifyAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QMenu* m_insertMenu = nullptr;
    QAction* m_paperAction = nullptr;
    std::array<QAction*, 3> m_userActions{};
    bool m_modifyState = false;
};

} // namespace korv::desk
