#include "tests/support/DeskTest.h"

#include "ui/MessageBox.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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
    m_folder = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void DeskTest::cleanup()
{
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    m_desk.reset();
    // What a test made beside the desk goes too, so no window outlives its test.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace korv::test
