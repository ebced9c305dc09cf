#pragma once

#include "desk/maintenance/GridSearch.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korv::desk {

// The find and replace page of the settings window. It only collects what to look
// for and where; whoever owns the editor's grid runs the search and reports back.
class SearchPage : public QWidget
{
    Q_OBJECT

public:
    explicit SearchPage(QWidget* parent = nullptr);

    // Each time the page is opened: replace controls folded away again, the scope on
    // the editor's tab (0 … 3), every option back to the plain search.
    void prepare(int editorTab);
    void setReplaceAllowed(bool allowed);

    GridSearchOptions options() const;
    int scopeTab() const;

    void reportNotFound();
    void reportReplaced(int count);
    void reportNotStored(GridCell cell, int replacedBefore);

Q_SIGNALS:
    void findRequested(const korv::desk::GridSearchOptions& options, int scopeTab);
    void replaceRequested(const korv::desk::GridSearchOptions& options, int scopeTab,
                          const QString& replacement);
    void replaceAllRequested(const korv::desk::GridSearchOptions& options, int scopeTab,
                             const QString& replacement);
    void cancelRequested();

private:
    void buildControls();
    void showReplaceControls(bool shown);
    bool refuseEmptyReplace();
    void focusQuery();

    QLineEdit* m_query = nullptr;
    QLabel* m_replaceLabel = nullptr;
    QLineEdit* m_replacement = nullptr;
    QButtonGroup* m_scope = nullptr;
    QComboBox* m_direction = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_revealReplace = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

} // namespace korv::desk
