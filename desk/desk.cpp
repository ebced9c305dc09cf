#include "desk/desk.h"

#include "desk/state/BankOpenError.h"
#include "store/DatabaseKey.h"
#include "ui/CrText.h"
#include "ui/MessageBox.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace korv {

Desk::Desk(SuiteSettings settings) : m_settings(std::move(settings)) {}

Desk::~Desk() = default;

bool Desk::start()
{
    try {
        m_bank = openQuestionBank(m_settings.bankPath(),
                                  DatabaseKey::forPassword(m_settings.databasePassword()), m_state);
    } catch (const BankOpenError& error) {
        MessageBox::show(nullptr, error.message(), u"题库错误"_s, QMessageBox::Critical);
        return false;
    }
    m_state.settingsLoaded = true;

    // Until the sign-in is built, the start window only names the examination.
    auto* window = new QLabel;
    const auto& counts = m_state.bankCount;
    setCrText(window, u"%1\r\r题库：单选题 %2 道，多选题 %3 道，是非题 %4 道，填空题 %5 道"_s
                          .arg(m_state.paperSettings.Biaoti)
                          .arg(counts[0])
                          .arg(counts[1])
                          .arg(counts[2])
                          .arg(counts[3]));
    window->setObjectName(u"Frm_Start"_s);
    window->setWindowTitle(m_state.paperSettings.Biaoti);
    window->setAlignment(Qt::AlignCenter);
    window->setMargin(40);
    m_startWindow.reset(window);
    window->show();
    return true;
}

} // namespace korv
