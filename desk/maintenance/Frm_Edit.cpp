/*
 * Builds the question editor's main window, with one tab per question type. A single QuestionGrid
 * and its model are shared by all tabs: each tab change moves the grid into that tab's page and
 * reloads the model for the tab's type. Buttons and menu items are enabled from the maintainer's
 * rights and the browse/modify state, and every change asks for permission again when it is made.
 * Adding and deleting write through the bank and the shared question counts in MaintenanceState,
 * then rebuild the grid. Search and replace work on a scope tab that they switch to first. Many
 * menu items only emit signals for others to act on.
 */
#include "desk/maintenance/Frm_Edit.h"

#include "desk/maintenance/BankFailureBox.h"
#include "desk/maintenance/ChangeRefusalBox.h"
#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintenanceState.h"
#include "desk/maintenance/QuestionEditing.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/state/ExtractPicture.h"
#include "desk/state/QuestionBank.h"
#include "exchange/QuestionRules.h"
#include "store/ChunkTable.h"
#include "store/StoreError.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

QAction* addItem(QMenu* menu, const QString& name, const QString& caption)
{
    // The object name gives each action an identifier besides its caption.
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The icon is the last stored picture.
QIcon bankIcon(QuestionBank& bank)
{
    try {
        QPixmap icon;
        // The chunk count is passed as the row, which reaches the last stored picture.
        icon.loadFromData(extractPicture(bank, countChunks(bank.database())));
        return QIcon(icon);
    } catch (const StoreError&) {
        return {}; // the editor is as usable without its icon
    }
}

// Enter in an edit field beside the grid opens the in-place editor with its text.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and keypad Enter are swallowed, so the line edit never sees them and emits no
            // returnPressed. Every other event passes on as usual.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

Frm_Edit::Frm_Edit(MaintenanceState& state, QuestionBank& bank, const QString& title,
                   QWidget* parent)
    : QMainWindow(parent), m_state(state), m_bank(bank),
      m_model(new QuestionGridModel(bank, state.maintainer, this)), m_grid(new QuestionGrid),
      m_tabs(new QTabWidget)
{
    setObjectName(u"Frm_Edit"_s);
    setWindowTitle(title);
    setWindowIcon(bankIcon(bank));
    setFont(interfaceFont());
    m_grid->setModel(m_model);
    // The window watches the grid's resizes so the column shares can be refitted (see
    // eventFilter).
    m_grid->installEventFilter(this);

    m_tabs->setObjectName(u"SST1"_s);
    // Pages are added in editorTabs order, so the tab control's index equals the table index.
    for (int tab = 0; tab < kEditorTabCount; ++tab)
        m_tabs->addTab(buildTabPage(tab), editorTabs()[tab].caption);

    m_add = new QPushButton(u"添加记录(&A)"_s);
    m_add->setObjectName(u"CmdAdd"_s);
    m_delete = new QPushButton(u"删除记录(&D)"_s);
    m_delete->setObjectName(u"CmdDel"_s);
    m_modify = new QPushButton(u"进入修改状态"_s);
    m_modify->setObjectName(u"CmdModify"_s);
    auto* query = new QPushButton(u"查找/替换"_s);
    query->setObjectName(u"CmdQuery"_s);
    m_stateLabel = new QLabel(u"题库浏览中……"_s);
    m_stateLabel->setObjectName(u"LblState"_s);

    auto* buttons = new QHBoxLayout;
    for (QWidget* button : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_delete),
                            static_cast<QWidget*>(m_modify), static_cast<QWidget*>(query)})
        buttons->addWidget(button);
    buttons->addSpacing(20);
    buttons->addWidget(m_stateLabel);
    buttons->addStretch();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    buildMenus();

    // Adds to the type of the shown tab; the insert menu's items pick their own tab instead.
    connect(m_add, &QPushButton::clicked, this, [this] { addQuestionToTab(currentTab()); });
    connect(m_delete, &QPushButton::clicked, this, &Frm_Edit::deleteBlock);
    connect(m_modify, &QPushButton::clicked, this, [this] { setModifyState(!m_modifyState); });
    // The button does what the menu item of the same caption does.
    connect(query, &QPushButton::clicked, this,
            [this] { Q_EMIT settingsPageRequested(SettingsPage::Search); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &Frm_Edit::tabChanged);
    connect(m_grid, &QuestionGrid::rowPressed, this, &Frm_Edit::showRow);
    connect(m_grid, &QuestionGrid::selectionFinished, this,
            [this] { showCellText(m_grid->currentIndex().data().toString()); });
    connect(&m_grid->cellEditor(), &CellEditorDelegate::editorTextChanged, this,
            &Frm_Edit::showCellText);
    // When the rights refused the edit, the refusal box has already explained it. Only an edit
    // that was allowed but not stored gets the model's failure text.
    connect(&m_grid->cellEditor(), &CellEditorDelegate::editNotStored, this, [this] {
        if (!refuseChange())
            showStoreFailure(m_model->lastStoreFailure());
    });
    // Queued: the grid finds this out while it paints, where no box may open.
    connect(
        m_model, &QuestionGridModel::textsNotRead, this,
        [this](const StoreError& error) { showBankFailure(this, error); }, Qt::QueuedConnection);

    // Fills the primary screen's free area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Built as a tab change builds it, so cell (1, 1) is current from the first showing.
    tabChanged(0);
}

QWidget* Frm_Edit::buildTabPage(int tab)
{
    auto* page = new QWidget;
    auto* rowLabel = new QLabel(u"序号"_s);
    rowLabel->setObjectName(u"Lbl1_%1"_s.arg(tab));
    // Shows the serial row of the current cell. Disabled, so it is display only.
    auto* rowField = new QLineEdit(u"序号"_s);
    rowField->setObjectName(u"Txt1_%1"_s.arg(tab));
    rowField->setEnabled(false);
    rowField->setMaximumWidth(80);
    auto* textLabel = new QLabel(u"编辑字段"_s);
    textLabel->setObjectName(u"Lbl2_%1"_s.arg(tab));
    auto* textField = new QLineEdit;
    textField->setObjectName(u"Txt2_%1"_s.arg(tab));
    // The filter is parented to the field and goes with it. `tab` is captured so that
    // editFromField can ignore Enter from a tab that is not shown.
    textField->installEventFilter(new EnterFilter(textField, [this, tab] { editFromField(tab); }));
    // Kept per tab because each page has its own pair of fields, while the grid is shared.
    m_rowFields[tab] = rowField;
    m_textFields[tab] = textField;

    auto* layout = new QGridLayout(page);
    layout->addWidget(rowLabel, 0, 0);
    layout->addWidget(rowField, 0, 1);
    layout->addWidget(textLabel, 0, 2);
    layout->addWidget(textField, 0, 3);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(1, 1);
    return page;
}

void Frm_Edit::buildMenus()
{
    QMenu* file = menuBar()->addMenu(u"系统"_s);
    file->setObjectName(u"MnuFile"_s);
    connect(addItem(file, u"MnuBack"_s, u"返回主界面"_s), &QAction::triggered, this,
            &Frm_Edit::backToStartRequested);
    connect(addItem(file, u"MnuLogin"_s, u"重新登录"_s), &QAction::triggered, this,
            &Frm_Edit::signInAgainRequested);
    m_paperAction = addItem(file, u"MnuPaper"_s, u"试卷设置..."_s);
    connect(m_paperAction, &QAction::triggered, this, &Frm_Edit::paperSettingsRequested);
    connect(addItem(file, u"MnuPrint"_s, u"打印试卷…"_s), &QAction::triggered, this, [this] {
        // Any open cell edit is ended before printing is requested.
        finishEditing();
        Q_EMIT printRequested();
    });
    file->addSeparator()->setObjectName(u"MnuKey1"_s);
    connect(addItem(file, u"MnuESC"_s, u"退出"_s), &QAction::triggered, this,
            &Frm_Edit::quitRequested);

    QMenu* records = menuBar()->addMenu(u"记录操作"_s);
    records->setObjectName(u"MnuREdit"_s);
    connect(addItem(records, u"MnuQuery"_s, u"查找/替换"_s), &QAction::triggered, this,
            [this] { Q_EMIT settingsPageRequested(SettingsPage::Search); });
    records->addSeparator()->setObjectName(u"MnuKey2"_s);
    m_modifyAction = addItem(records, u"MnuRModify"_s, u"修改记录..."_s);
    m_modifyAction->setCheckable(true);
    connect(m_modifyAction, &QAction::triggered, this, [this] { setModifyState(!m_modifyState); });
    m_deleteAction = addItem(records, u"MnuRDelete"_s, u"删除记录"_s);
    connect(m_deleteAction, &QAction::triggered, this, &Frm_Edit::deleteBlock);
    m_insertMenu = records->addMenu(u"插入记录"_s);
    m_insertMenu->setObjectName(u"MnuRInsert"_s);
    for (int tab = 0; tab < kEditorTabCount; ++tab) {
        const EditorTab& shown = editorTabs()[tab];
        connect(addItem(m_insertMenu, shown.insertItem, questionTypeName(shown.type)),
                &QAction::triggered, this, [this, tab] {
                    showTab(tab);
                    addQuestionToTab(tab);
                });
    }

    records->addSeparator()->setObjectName(u"MnuKey4"_s);
    m_importAction = addItem(records, u"MnuImport"_s, u"导入题目…"_s);
    connect(m_importAction, &QAction::triggered, this, [this] {
        // The open cell edit is ended and the records right is checked now, before import is
        // requested.
        finishEditing();
        if (!refuseChange())
            Q_EMIT importRequested();
    });
    m_exportAction = addItem(records, u"MnuExport"_s, u"导出题目…"_s);
    connect(m_exportAction, &QAction::triggered, this, [this] {
        // Same order as for import: end the edit, ask the rights, then request.
        finishEditing();
        if (!refuseChange())
            Q_EMIT exportRequested();
    });

    QMenu* users = menuBar()->addMenu(u"设置"_s);
    users->setObjectName(u"MnuUEdit"_s);
    struct UserItem
    {
        QString name;
        QString caption;
        SettingsPage page;
    };
    const std::array<UserItem, 3> userItems{
        {{u"MnuAddUser"_s, u"增加用户"_s, SettingsPage::AddUser},
         {u"MnuDelUser"_s, u"删除用户"_s, SettingsPage::DeleteUser},
         {u"MnuUserF"_s, u"修改用户权限"_s, SettingsPage::UserRights}}};
    // Actions are stored in m_userActions in this order so applyRights can enable them from the
    // users right.
    for (std::size_t item = 0; item < userItems.size(); ++item) {
        const SettingsPage page = userItems[item].page;
        m_userActions[item] = addItem(users, userItems[item].name, userItems[item].caption);
        connect(m_userActions[item], &QAction::triggered, this,
                [this, page] { Q_EMIT settingsPageRequested(page); });
    }
    users->addSeparator()->setObjectName(u"MnuKey3"_s);
    connect(addItem(users, u"MnuPWDModify"_s, u"密码修改"_s), &QAction::triggered, this,
            [this] { Q_EMIT settingsPageRequested(SettingsPage::Password); });
}

void Frm_Edit::activate()
{
    applyRights();
    // An edit left open from an earlier visit is closed before the tab may change.
    m_grid->cellEditor().finishEditing();
    // showTab(0) reloads the grid through currentChanged. When tab 0 is already current no signal
    // fires, and the grid keeps its rows and current cell.
    if (currentTab() != 0)
        showTab(0);
    m_rowFields[0]->setText(u"1"_s);
    // Tab 0's fields are set to row 1 and the current cell's text, whichever tab was shown before.
    m_textFields[0]->setText(m_grid->currentIndex().data().toString());
    // What the maintainer types goes to the grid's current cell, not to the tab bar.
    m_grid->setFocus();
}

void Frm_Edit::applyRights()
{
    // Only what the controls offer; each change asks again when it is made.
    const MaintainerRights rights = currentRights(m_state.maintainer);
    for (QWidget* control : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_delete),
                             static_cast<QWidget*>(m_modify)})
        control->setEnabled(rights.records);
    for (QAction* action :
         {m_modifyAction, m_deleteAction, m_paperAction, m_importAction, m_exportAction})
        action->setEnabled(rights.records);
    m_insertMenu->setEnabled(rights.records);
    for (QAction* action : m_userActions)
        action->setEnabled(rights.users);
    // The grid allows editing only with both the records right and the modify state.
    m_grid->setEditingAllowed(rights.records && m_modifyState);
}

void Frm_Edit::setModifyState(bool modify)
{
    m_modifyState = modify;
    m_stateLabel->setText(modify ? u"题库修改中……"_s : u"题库浏览中……"_s);
    m_modify->setText(modify ? u"回到浏览状态"_s : u"进入修改状态"_s);
    m_modifyAction->setChecked(modify);
    // Rights are read afresh on each toggle rather than cached, so editing follows the maintainer
    // signed in now.
    m_grid->setEditingAllowed(currentRights(m_state.maintainer).records && modify);
}

int Frm_Edit::currentTab() const
{
    return m_tabs->currentIndex();
}

void Frm_Edit::showTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

void Frm_Edit::buildGrid(int tab)
{
    m_grid->cellEditor().finishEditing();
    // Every page's layout is the QGridLayout made by buildTabPage. The single grid moves into row
    // 1 across all four columns, leaving the previous page without it.
    auto* layout = static_cast<QGridLayout*>(m_tabs->widget(tab)->layout());
    layout->addWidget(m_grid, 1, 0, 1, 4);
    m_grid->show(); // a layout shows a moved widget only later, and it may take the focus now
    try {
        // A failed load is reported, and the column widths are still set.
        m_model->load(tab);
    } catch (const StoreError& error) {
        showBankFailure(this, error);
    }
    // The widths are recomputed for the new tab's column count and shares.
    m_grid->setColumnWidths(columnWidths(tab, m_grid->widthForColumns()));
}

void Frm_Edit::showAddedQuestions()
{
    // Reloads the current tab as a tab change would, making cell (1, 1) current again.
    tabChanged(currentTab());
}

void Frm_Edit::tabChanged(int tab)
{
    buildGrid(tab);
    m_grid->scrollToTop();
    // Model index (0, 0) is grid cell (1, 1). With no rows it is invalid: the block becomes (0, 0)
    // and the text field gets empty text.
    const QModelIndex first = m_model->index(0, 0);
    m_grid->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    m_grid->setBlock(first.isValid() ? 1 : 0, first.isValid() ? 1 : 0);
    m_rowFields[tab]->setText(u"1"_s);
    m_textFields[tab]->setText(first.data().toString());
}

bool Frm_Edit::eventFilter(QObject* watched, QEvent* event)
{
    // The widths are shares of the grid's width, which the window's size decides.
    if (watched == m_grid && event->type() == QEvent::Resize)
        m_grid->setColumnWidths(columnWidths(currentTab(), m_grid->widthForColumns()));
    return QMainWindow::eventFilter(watched, event);
}

void Frm_Edit::closeEvent(QCloseEvent* event)
{
    // The window system's close never closes the window; it is turned into quitRequested for the
    // handler to decide.
    event->ignore();
    Q_EMIT quitRequested();
}

void Frm_Edit::showRow(int row)
{
    m_rowFields[currentTab()]->setText(QString::number(row));
}

void Frm_Edit::showCellText(const QString& text)
{
    // Every tab's text field is set, not only the one shown.
    for (QLineEdit* field : m_textFields)
        field->setText(text);
}

void Frm_Edit::showCell(int row, int column)
{
    // Row and column are 1-based grid positions, while model indices are 0-based, so (1, 1) is
    // model (0, 0). A position outside the model is ignored.
    const QModelIndex cell = m_model->index(row - 1, column - 1);
    if (!cell.isValid())
        return;
    m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    m_grid->scrollTo(cell, QAbstractItemView::PositionAtTop);
}

void Frm_Edit::finishEditing()
{
    m_grid->cellEditor().finishEditing();
}

GridCell Frm_Edit::searchStart(int scopeTab, const GridSearchOptions& options)
{
    if (currentTab() == scopeTab)
        return cellOf(m_grid->currentIndex());
    // The tab change makes (1, 1) current; a search that has just brought the grid
    // up must not skip it.
    showTab(scopeTab);
    // Starting just before the grid's edge in the search direction lets the first cell itself
    // match.
    return gridEdgeBefore(*m_model, options.direction);
}

bool Frm_Edit::findInTab(const GridSearchOptions& options, int scopeTab)
{
    const std::optional<GridCell> found =
        findInGrid(*m_model, options, searchStart(scopeTab, options));
    if (found)
        showCell(found->row, found->column);
    return found.has_value();
}

ReplaceOutcome Frm_Edit::replaceInTab(const GridSearchOptions& options, int scopeTab,
                                      const QString& replacement)
{
    const GridCell start = searchStart(scopeTab, options);
    const ReplaceOutcome outcome = replaceAndFindNext(*m_model, options, start, replacement);
    // The next match is shown only when the replacement was stored.
    if (!outcome.notStored && outcome.next)
        showCell(outcome.next->row, outcome.next->column);
    return outcome;
}

ReplaceAllOutcome Frm_Edit::replaceAllInTab(const GridSearchOptions& options, int scopeTab,
                                            const QString& replacement)
{
    // Switching to another tab reloads the grid, so the model holds the scope tab's questions
    // before every match is replaced. When the tab is already shown, the loaded rows are used.
    showTab(scopeTab);
    return replaceAll(*m_model, options, replacement);
}

void Frm_Edit::editFromField(int tab)
{
    // Ignored unless editing is allowed and the field belongs to the shown tab, the only one
    // holding the grid.
    if (!m_grid->editingAllowed() || tab != currentTab())
        return;
    // The field's text becomes the in-place editor's starting text before the editor opens.
    m_grid->cellEditor().setOpeningText(m_textFields[tab]->text());
    m_grid->openEditorAtEnd();
}

void Frm_Edit::addQuestionToTab(int tab)
{
    // The rights are asked first, then the type's limit on its current count, all before anything
    // is written.
    if (refuseChange())
        return;
    const QuestionType type = editorTabs()[tab].type;
    if (const auto refusal = additionRefusal(type, m_state.bankCount[typeIndex(type)])) {
        MessageBox::show(this, *refusal, u"添加记录"_s, QMessageBox::Warning);
        return;
    }
    int serial = 0;
    try {
        // The returned serial is used to select the new question's row once the grid is rebuilt.
        serial = addQuestion(m_bank, m_state.bankCount, type);
    } catch (const StoreError& error) {
        // On a failed store the grid is not rebuilt and the box says the question was not added.
        showStoreFailure(questionNotAddedText(error.cause()));
        return;
    }
    buildGrid(tab);
    m_grid->selectWholeRow(serial);
}

void Frm_Edit::deleteBlock()
{
    // Only a block of whole rows can be deleted; any other selection is ignored without a message.
    if (!m_grid->blockIsWholeRows() || refuseChange())
        return;
    // orderedBlock gives first and last. With first 3 and last 5, the question asks about 3 rows.
    const auto [first, last] = orderedBlock(m_grid->blockStartRow(), m_grid->blockEndRow());
    if (MessageBox::show(this, deletionQuestion(last - first + 1), u"删除记录"_s,
                         QMessageBox::NoIcon,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int tab = currentTab();
    const QuestionType type = editorTabs()[tab].type;
    try {
        deleteQuestions(m_bank, m_state.bankCount, type, first, last);
    } catch (const StoreError& error) {
        showStoreFailure(questionsNotDeletedText(error.cause()));
        return;
    }
    // After the reload the last remaining row is selected; an emptied tab clears the block to (0,
    // 0).
    buildGrid(tab);
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_grid->selectWholeRow(rows);
    else
        m_grid->setBlock(0, 0);
}

bool Frm_Edit::refuseChange()
{
    // Every records change on this window asks through here, at the moment it is made.
    return refuseMaintainerChange(this, m_state.maintainer, BankChange::Records);
}

void Frm_Edit::showStoreFailure(const QString& failure)
{
    MessageBox::show(this, bankUnchangedText(failure), u"题库错误"_s, QMessageBox::Critical);
}

} // namespace korv::desk
