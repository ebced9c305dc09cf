#pragma once

#include "store/Database.h"
#include "store/DatabaseKey.h"
#include "store/SettingsRecord.h"

#include <QObject>

#include <memory>
#include <optional>

namespace korv::init {

class Form1;
struct SettingsEntries;

// korvinit from start to end: opens the bank, shows its settings record in Form1 and
// replaces the record once the entries pass the check.
class SettingsTool : public QObject
{
    Q_OBJECT

public:
    SettingsTool(const QString& bankPath, const store::DatabaseKey& key);
    ~SettingsTool() override;

    // Opens the bank and shows the window. When the bank cannot be opened, says why in
    // a message box and answers false.
    bool start();

Q_SIGNALS:
    // Saved, cancelled or closed: the window is gone and the bank closed.
    void finished();

private:
    void save(const SettingsEntries& entries);
    void finish();

    QString m_bankPath;
    store::DatabaseKey m_key;
    std::optional<store::Database> m_bank;
    store::SettingsRecord m_loaded;
    std::unique_ptr<Form1> m_window;
};

} // namespace korv::init
