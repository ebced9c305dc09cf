/*
 * Builds banks for the exam desk, writes them with a korv.ini into the test's folder, starts a
 * Desk there, and drives its paper choice window. startDesk writes both files before the Desk
 * reads its settings, and it puts the lock file in the same folder.
 */
#include "DeskFixture.h"

#include "desk/desk.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace korv::test {

BankContent deskBank(bool examMode, std::array<int, 4> bank, std::array<int, 4> perPaper)
{
    BankContent content = bankWith(bank);
    content.settings.LxKs = examMode;
    content.settings.mima = u"ks2026"_s;
    content.settings.ZNo = 3;
    // The per-paper counts follow bankWith's type order: index 0 is type 1, so it goes to SCNo,
    // and index 3 goes to STNo.
    content.settings.SCNo = perPaper[0];
    content.settings.SMNo = perPaper[1];
    content.settings.SJNo = perPaper[2];
    content.settings.STNo = perPaper[3];
    content.settings.JSsj = 60;
    // No folder of its own: the desk then uses korv.ini's, which startDesk points
    // into the test's folder.
    content.settings.jgml = QString();
    return content;
}

std::unique_ptr<Desk> startDesk(const QString& folder, const Clock& clock, const BankContent& bank,
                                DeskEntry entry)
{
    writeBank(folder, bank);
    QSettings ini(QDir(folder).filePath(u"korv.ini"_s), QSettings::IniFormat);
    // A result folder already set in korv.ini is kept, so a test can name its own before calling
    // this.
    if (!ini.contains(u"desk/resultFolder"_s))
        ini.setValue(u"desk/resultFolder"_s, QDir(folder).filePath(u"results"_s));
    // The value is flushed so SuiteSettings finds it when it reads the same file.
    ini.sync();
    const SuiteSettings settings(folder);
    auto desk = std::make_unique<Desk>(settings, SuiteKey(settings.databasePassword()), clock,
                                       QDir(folder).filePath(u"korvane.lock"_s));
    // If start fails, the Desk is destroyed here and the caller gets null.
    return desk->start(entry) ? std::move(desk) : nullptr;
}

std::unique_ptr<Desk> startDesk(const QString& folder, const Clock& clock, const BankContent& bank)
{
    return startDesk(folder, clock, bank, DeskEntry::ExamFlow);
}

void choosePaper(int index)
{
    QWidget* choice = shown(u"Frm_Index"_s);
    // Without the combo box the current choice stays as it is, but the choice is still confirmed.
    if (auto* papers = child<QComboBox>(choice, u"CboChoose"_s))
        papers->setCurrentIndex(index);
    // The answer is queued before the click so that a question box shown during the click gets Yes
    // and does not wait for input.
    MessageBox::queueAnswer(QMessageBox::Yes);
    click(choice, u"CmdEnter"_s);
}

} // namespace korv::test
