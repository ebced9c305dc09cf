/*
 * Fixture for whole-desk tests. initTestCase names the application and puts MessageBox into test
 * mode once. init gives each test an empty message-box record, a new temporary folder and a
 * hand-moved clock at a fixed morning time. cleanup fails the test if any box went unanswered or a
 * queued answer was left over, then destroys the desk and every top-level window. signIn drives
 * the start window with queued answers.
 */
#include "tests/support/DeskTest.h"

#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

namespace korv::test {

void DeskTest::initTestCase()
{
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
}

void DeskTest::init()
{
    MessageBox::clearShown();
    // Replacing the pointer destroys the previous QTemporaryDir, which by default removes the
    // previous test's folder.
    m_folder = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void DeskTest::cleanup()
{
    // A failing comparison here is reported against the test just run.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    // The desk is destroyed before the sweep, so its own windows are torn down by it first.
    m_desk.reset();
    // What a test made beside the desk goes too, so no window outlives its test.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->deleteLater();
    // deleteLater only posts the deletions; flushing DeferredDelete here runs them before the next
    // test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DeskTest::signIn(const QList<QMessageBox::StandardButton>& afterwards)
{
    QWidget* start = shown(u"Frm_Start"_s);
    QVERIFY(start);
    type(start, u"Text1"_s, u"2026001"_s);
    type(start, u"Text2"_s, u"张三"_s);
    // Answers are queued before the click because the click can open the boxes straight away:
    // first Yes for the name check, then `afterwards` in order.
    MessageBox::queueAnswer(QMessageBox::Yes);
    for (const QMessageBox::StandardButton answer : afterwards)
        MessageBox::queueAnswer(answer);
    click(start, u"CmdStart"_s);
}

} // namespace korv::test
