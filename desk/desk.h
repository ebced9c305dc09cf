#pragma once

#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/SuiteSettings.h"

#include <QObject>

#include <memory>
#include <optional>

class QWidget;

namespace korv {

// Owns the desk's state and its windows and leads the candidate from one window
// to the next. The windows never know each other; this is the one place where
// the chain is written down.
class Desk : public QObject
{
    Q_OBJECT

public:
    explicit Desk(SuiteSettings settings);
    ~Desk() override;

    // Opens the question bank and shows the first window. False when the desk
    // cannot run; the reason has been shown to the user.
    bool start();

    const DeskState& state() const { return m_state; }

private:
    SuiteSettings m_settings;
    DeskState m_state;
    std::optional<QuestionBank> m_bank;
    std::unique_ptr<QWidget> m_startWindow;
};

} // namespace korv
