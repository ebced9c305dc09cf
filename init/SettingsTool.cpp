#include "SettingsTool.h"

#include "init/Form1.h"
#include "init/InitTexts.h"
#include "init/SettingsMapping.h"
#include "store/BankSchema.h"
#include "store/PaperFit.h"
#include "store/StoreError.h"
#include "ui/MessageBox.h"

using namespace korv::store;
using namespace korv::ui;

namespace korv::init {

SettingsTool::SettingsTool(const QString& bankPath, const DatabaseKey& key)
    : m_bankPath(bankPath), m_key(key)
{
}

SettingsTool::~SettingsTool() = default;

bool SettingsTool::start()
{
    std::optional<SettingsRecord> loaded;
    std::array<int, 4> bankCount{};
    try {
        Database bank = Database::openEncrypted(m_bankPath, m_key);
        requireBankTables(bank);
        loaded = readSettingsRecord(bank);
        bankCount = countQuestionsPerType(bank);
        m_bank.emplace(std::move(bank));
    } catch (const StoreError& error) {
        MessageBox::show(nullptr, bankOpenFailedText(m_bankPath, error.cause()), QString(),
                         QMessageBox::Critical);
        return false;
    }
    m_window = std::make_unique<Form1>(bankCount);
    // An empty table leaves the window as it starts; the save adds the first row.
    if (loaded) {
        m_loaded = *loaded;
        m_window->showEntries(entriesFromRecord(m_loaded));
    }
    connect(m_window.get(), &Form1::entriesConfirmed, this, &SettingsTool::save);
    connect(m_window.get(), &Form1::cancelled, this, &SettingsTool::finish);
    m_window->show();
    return true;
}

void SettingsTool::save(const SettingsEntries& entries)
{
    try {
        replaceSettingsRecord(*m_bank, recordFromEntries(entries, m_loaded));
    } catch (const StoreError& error) {
        // The replacement is one transaction, so the old record is still there and the
        // teacher may try again or cancel.
        MessageBox::show(m_window.get(), saveFailedText(m_bankPath, error.cause()), QString(),
                         QMessageBox::Critical);
        return;
    }
    MessageBox::show(m_window.get(), settingsSavedText(), QString(), QMessageBox::NoIcon);
    finish();
}

void SettingsTool::finish()
{
    if (!m_bank)
        return;
    // Hidden, not closed: closing would report a cancel after the save.
    m_window->hide();
    m_bank.reset();
    Q_EMIT finished();
}

} // namespace korv::init
