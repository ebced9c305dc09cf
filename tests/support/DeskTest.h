#pragma once

#include "desk/desk.h"
#include "tests/support/ManualClock.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace korv::test {

// What every test of the whole desk shares: a fresh folder and a clock at a fixed
// morning for each test, message boxes answered from a queue, and after each test no
// box left unanswered, no queued answer left over and every window gone.
class DeskTest : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Types candidate 2026001 张三 into the start window and signs in, answering 是 to
    // the check of the typed name and then each box that follows with `afterwards`.
    void signIn(const QList<QMessageBox::StandardButton>& afterwards = {});

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<desk::Desk> m_desk;
};

} // namespace korv::test
