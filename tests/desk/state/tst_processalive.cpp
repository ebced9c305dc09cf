/*
 * Checks that korv::processAlive reports this test's own process and a running child as alive, and
 * the child as gone once it has been killed and waited for. It also checks ids that cannot name a
 * process. The child is a `sleep` program found on the path.
 */
#include "desk/state/ProcessAlive.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestProcessAlive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runningAndEndedProcesses();
    void idsThatNameNoProcess_data();
    void idsThatNameNoProcess();
};

void TestProcessAlive::runningAndEndedProcesses()
{
    QVERIFY(korv::processAlive(QCoreApplication::applicationPid()));

    QProcess child;
    child.start(u"sleep"_s, {u"30"_s});
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    QVERIFY(korv::processAlive(pid));
    // The pid is checked again only after waitForFinished returns, so the child has ended by then.
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(!korv::processAlive(pid));
}

void TestProcessAlive::idsThatNameNoProcess_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("negative") << qint64(-1);
    // 2^30, or 1073741824, is above the largest pid_max that Linux allows (4194304), so no process
    // can hold that id.
    QTest::newRow("beyond pid_max") << (qint64(1) << 30);
}

void TestProcessAlive::idsThatNameNoProcess()
{
    QFETCH(qint64, pid);
    QVERIFY(!korv::processAlive(pid));
}

QTEST_GUILESS_MAIN(TestProcessAlive)
#include "tst_processalive.moc"
