#include "desk/MaintenanceSession.h"

#include "core/PaperSettings.h"
#include "desk/flow/FlowTexts.h"
#include "desk/maintenance/BackgroundWork.h"
#include "desk/maintenance/BankFailureBox.h"
#include "desk/maintenance/ChangeRefusalBox.h"
#include "desk/maintenance/Frm_Access.h"
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/Frm_Paper.h"
#include "desk/maintenance/Frm_Print.h"
#include "desk/maintenance/Frm_Setting.h"
#include "desk/maintenance/GridSearch.h"
#include "desk/maintenance/ImportPreview.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/PaperPrint.h"
#include "desk/maintenance/QuestionFileTransfer.h"
#include "desk/maintenance/SearchPage.h"
#include "desk/state/QuestionBank.h"
#include "store/StoreError.h"
#include "store/SuiteSettings.h"
#include "transfer/QuestionExportRun.h"
#include "transfer/QuestionImportRun.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QDir>

#include <atomic>
#include <memory>
#include <tuple>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::exchange;
using namespace korv::transfer;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Retires `window`. Nothing it or its pages emit meanwhile reaches `session`: a window
// left over from a sign-in must not act for the next maintainer.
template <typename W> void closeWindow(OwnedWindow<W>& window, QObject* session)
{
    if (!window)
        return;
    QObject::disconnect(window, nullptr, session, nullptr);
    for (QObject* part : window->template findChildren<QObject*>())
        QObject::disconnect(part, nullptr, session, nullptr);
    window.retire();
}

// Questions added between two turns of the event loop: a few hundredths of a second.
constexpr qsizetype kQuestionsPerStep = 500;

void showMessage(QWidget* parent, const TransferMessage& message)
{
    if (message.kind == TransferMessage::Kind::Critical)
        MessageBox::critical(parent, message.text, message.title);
    else
        MessageBox::information(parent, message.text, message.title);
}

} // namespace

MaintenanceSession::MaintenanceSession(QuestionBank& bank, const SuiteSettings& settings,
                                       const QString& title, const std::array<int, 4>& bankCount)
    : m_bank(bank), m_title(title), m_programFolder(settings.programFolder())
{
    m_state.bankCount = bankCount;
}

// Here, where every window's type is complete.
MaintenanceSession::~MaintenanceSession() = default;

void MaintenanceSession::showSignIn()
{
    if (!m_signIn) {
        m_signIn.hold(new Frm_Access(m_bank));
        connect(m_signIn, &Frm_Access::signedIn, this,
                [this](const QString& name, const QString& role) {
                    m_state.maintainer = {name, role};
                    showEditor();
                });
        connect(m_signIn, &Frm_Access::backRequested, this, &MaintenanceSession::leave);
    }
    m_signIn->show();
}

void MaintenanceSession::showEditor()
{
    if (!m_editor) {
        m_editor.hold(new Frm_Edit(m_state, m_bank, m_title));
        connect(m_editor, &Frm_Edit::backToStartRequested, this, &MaintenanceSession::leave);
        connect(m_editor, &Frm_Edit::signInAgainRequested, this, &MaintenanceSession::signInAgain);
        connect(m_editor, &Frm_Edit::quitRequested, this, &MaintenanceSession::quitRequested);
        connect(m_editor, &Frm_Edit::paperSettingsRequested, this,
                &MaintenanceSession::showPaperSettings);
        connect(m_editor, &Frm_Edit::settingsPageRequested, this,
                &MaintenanceSession::showSettingsPage);
        connect(m_editor, &Frm_Edit::importRequested, this, &MaintenanceSession::importQuestions);
        connect(m_editor, &Frm_Edit::exportRequested, this, &MaintenanceSession::exportQuestions);
        connect(m_editor, &Frm_Edit::printRequested, this, &MaintenanceSession::showPrintChoice);
    }
    m_editor->setEnabled(true);
    m_editor->show();
    m_editor->activate();
}

void MaintenanceSession::signInAgain()
{
    closeWindowsOfEditor();
    // A cell still being edited is stored as leaving it would, under the rights of
    // the maintainer who typed it, not of whoever signs in next.
    m_editor->finishEditing();
    signOut();
    m_editor->hide();
    showSignIn();
}

void MaintenanceSession::signOut()
{
    m_state.maintainer = {};
}

void MaintenanceSession::closeWindowsOfEditor()
{
    std::apply([this](auto&... window) { (closeWindow(window, this), ...); }, windowsOfEditor());
}

void MaintenanceSession::showPaperSettings()
{
    m_paperWindow.hold(new Frm_Paper(m_bank, m_title, [this] {
        return changeRefusal(m_state.maintainer, BankChange::Records);
    }));
    // Both of its buttons come back to the editor it was opened from.
    connect(m_paperWindow, &Frm_Paper::closed, this, [this] {
        m_paperWindow.retire();
        if (maintainerSignedIn(m_state.maintainer))
            m_editor->show();
    });
    m_editor->hide();
    m_paperWindow->show();
}

void MaintenanceSession::showSettingsPage(SettingsPage page)
{
    if (!m_settingsWindow) {
        m_settingsWindow.hold(new Frm_Setting(m_bank, m_state.maintainer, m_programFolder));
        // The editor comes back only to a maintainer who is signed in.
        connect(m_settingsWindow, &Frm_Setting::closed, this, [this] {
            if (maintainerSignedIn(m_state.maintainer))
                showEditor();
        });
        SearchPage& search = m_settingsWindow->searchPage();
        connect(&search, &SearchPage::findRequested, this, &MaintenanceSession::findInEditor);
        connect(&search, &SearchPage::replaceRequested, this, &MaintenanceSession::replaceInEditor);
        connect(&search, &SearchPage::replaceAllRequested, this,
                &MaintenanceSession::replaceAllInEditor);
    }
    // The user and password pages keep the editor out of reach until they return;
    // the search works on the editor while both are open.
    if (page != SettingsPage::Search)
        m_editor->setEnabled(false);
    m_settingsWindow->open(page, m_editor->currentTab());
}

void MaintenanceSession::findInEditor(const GridSearchOptions& options, int scopeTab)
{
    if (!m_editor->findInTab(options, scopeTab))
        m_settingsWindow->searchPage().reportNotFound();
}

void MaintenanceSession::replaceInEditor(const GridSearchOptions& options, int scopeTab,
                                         const QString& replacement)
{
    if (refuseMaintainerChange(m_settingsWindow, m_state.maintainer, BankChange::Records))
        return;
    const ReplaceOutcome outcome = m_editor->replaceInTab(options, scopeTab, replacement);
    if (outcome.notStored)
        m_settingsWindow->searchPage().reportNotStored(*outcome.notStored, 0);
    else if (!outcome.next)
        m_settingsWindow->searchPage().reportNotFound();
}

void MaintenanceSession::replaceAllInEditor(const GridSearchOptions& options, int scopeTab,
                                            const QString& replacement)
{
    if (refuseMaintainerChange(m_settingsWindow, m_state.maintainer, BankChange::Records))
        return;
    const ReplaceAllOutcome outcome = m_editor->replaceAllInTab(options, scopeTab, replacement);
    if (outcome.notStored)
        m_settingsWindow->searchPage().reportNotStored(*outcome.notStored, outcome.replaced);
    else
        m_settingsWindow->searchPage().reportReplaced(outcome.replaced);
}

void MaintenanceSession::leave()
{
    signOut();
    closeWindowsOfEditor();
    closeWindow(m_editor, this);
    closeWindow(m_signIn, this);
    Q_EMIT left();
}

void MaintenanceSession::importQuestions()
{
    QString filter;
    const QString path =
        FileDialog::openFileName(m_editor, u"导入题目"_s, questionFileFilters(), &filter);
    if (path.isEmpty())
        return;
    const auto format = formatToImport(filter, path);
    if (!format) {
        MessageBox::show(m_editor,
                         u"无法从文件名看出“%1”是哪种格式，请在“文件类型”中选择它的格式。"_s.arg(
                             QDir::toNativeSeparators(path)),
                         u"导入题目"_s, QMessageBox::Warning);
        return;
    }
    // The reader runs on a thread of its own; the editor, which reads the bank, waits.
    m_editor->setEnabled(false);
    const ImportRequest request{path, *format};
    runOffGuiThread<QuestionFileReading>(
        workProgress(m_editor, u"导入题目"_s, u"正在读取题目文件…"_s, 0, false),
        [request] { return readImportFile(request); },
        [this, path](QuestionFileReading reading) {
            m_editor->setEnabled(true);
            previewImport(path, std::move(reading));
        },
        [this] { m_editor->setEnabled(true); });
}

void MaintenanceSession::previewImport(const QString& path, QuestionFileReading reading)
{
    ImportPreparation preparation;
    try {
        preparation = planImportInto(m_bank.database(), std::move(reading), false);
    } catch (const StoreError& error) {
        showBankFailure(m_editor, error);
        return;
    }
    auto* preview = new ImportPreview(QDir::toNativeSeparators(path), preparation.reading,
                                      preparation.plan, m_editor);
    m_importPreview.hold(preview);
    connect(preview, &ImportPreview::importConfirmed, this,
            [this, preparation] { addImportedQuestions(preparation); });
    preview->show();
}

void MaintenanceSession::addImportedQuestions(const ImportPreparation& preparation)
{
    // One addition for every step and for 取消, which ends it at once: the change is
    // dropped there and then, not when the last step's box has gone.
    auto addition = std::make_shared<std::unique_ptr<ImportAddition>>();
    try {
        *addition = std::make_unique<ImportAddition>(m_bank.database(), preparation);
        if ((*addition)->total() <= kQuestionsPerStep)
            return showImported((*addition)->finish());
    } catch (const StoreError& error) {
        showBankFailure(m_editor, error);
        return;
    }
    // Added a step at a time in one change on the bank's own thread, so the windows keep
    // drawing; after 取消 the bank is as it was.
    auto failure = std::make_shared<std::optional<StoreError>>();
    runInSteps(
        workProgress(m_editor, u"导入题目"_s, u"正在加入题目…"_s, int((*addition)->total()), true),
        [addition, failure] {
            try {
                return (*addition)->addNext(kQuestionsPerStep);
            } catch (const StoreError& error) {
                failure->emplace(error);
                return true;
            }
        },
        [addition] { return *addition ? int((*addition)->done()) : 0; },
        [this, addition, failure] {
            std::optional<ImportOutcome> outcome;
            if (!*failure) {
                try {
                    outcome = (*addition)->finish();
                } catch (const StoreError& error) {
                    failure->emplace(error);
                }
            }
            addition->reset();
            if (outcome)
                showImported(*outcome);
            else
                showBankFailure(m_editor, **failure);
        },
        [addition] { addition->reset(); });
}

void MaintenanceSession::showImported(const ImportOutcome& outcome)
{
    for (std::size_t type = 0; type < m_state.bankCount.size(); ++type)
        m_state.bankCount[type] += outcome.addedPerType[type];
    m_editor->showAddedQuestions();
    showMessage(m_editor, outcome.message);
}

void MaintenanceSession::exportQuestions()
{
    QString filter;
    const QString path =
        FileDialog::saveFileName(m_editor, u"导出题目"_s, questionFileFilters(), &filter);
    if (path.isEmpty())
        return;
    const auto format = formatOfChoice(filter, path);
    if (!format) {
        MessageBox::show(
            m_editor,
            u"无法从文件名看出“%1”应存为哪种格式，请加上扩展名（如 .xlsx）或选择文件类型。"_s.arg(
                QDir::toNativeSeparators(path)),
            u"导出题目"_s, QMessageBox::Warning);
        return;
    }
    try {
        showMessage(m_editor, exportBank(m_bank.database(),
                                         {QDir::toNativeSeparators(path), *format, std::nullopt})
                                  .message);
    } catch (const StoreError& error) {
        showBankFailure(m_editor, error);
    }
}

void MaintenanceSession::showPrintChoice()
{
    // The paper entries as the candidates see them now: korvinit may have changed the
    // number of fixed papers since the desk started.
    PaperSettings settings;
    try {
        if (const std::optional<QString> problem = readPrintSettings(m_bank, settings)) {
            MessageBox::warning(m_editor, *problem, u"打印试卷"_s);
            return;
        }
    } catch (const StoreError& error) {
        showBankFailure(m_editor, error);
        return;
    }
    auto* choice = new Frm_Print(paperEntries(settings), m_editor);
    m_printWindow.hold(choice);
    // The title as the settings row holds it now, as the printed paper shows it.
    connect(
        choice, &Frm_Print::printChosen, this,
        [this, title = settings.Biaoti](const PrintChoice& chosen) { printToFile(chosen, title); });
    choice->show();
}

void MaintenanceSession::printToFile(const PrintChoice& choice, const QString& title)
{
    const QString chosen =
        FileDialog::saveFileName(m_editor, u"打印试卷"_s, u"PDF 文件 (*.pdf)"_s, nullptr,
                                 QDir(m_programFolder).filePath(proposedPaperFileName(title)));
    if (chosen.isEmpty())
        return;
    const PrintFiles files = printFilesFor(chosen);
    auto printed = std::make_shared<PrintedPaper>();
    try {
        if (const std::optional<QString> refusal =
                composePrint(m_bank, m_state.bankCount, choice, *printed)) {
            showMessage(m_editor, printMessage(refusal, files));
            return;
        }
    } catch (const StoreError& error) {
        showBankFailure(m_editor, error);
        return;
    }
    // The pages are laid out on a thread of their own; the bank is not needed for them.
    // After 取消 neither copy is written.
    auto stopped = std::make_shared<std::atomic_bool>(false);
    runOffGuiThread<std::optional<QString>>(
        workProgress(m_editor, u"打印试卷"_s, u"正在生成试卷…"_s, 0, false),
        [printed, files, stopped] {
            return writePrint(*printed, files, [stopped] { return stopped->load(); });
        },
        [this, files](std::optional<QString> failure) {
            showMessage(m_editor, printMessage(failure, files));
        },
        [stopped] { *stopped = true; });
}

} // namespace korv::desk
