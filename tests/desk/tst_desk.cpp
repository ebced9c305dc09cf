/*
 * Checks that Desk::start runs on a bank written by the fixture, reporting its counts with no box.
 * It also checks that start refuses a missing bank, or a password in korv.ini that does not open
 * the bank. A refusal raises one critical box naming the bank path and the cause, and leaves no
 * window visible. MessageBox runs in test mode: answers are queued before the call that raises a
 * box, and shown() lists the boxes raised since init cleared it.
 */
#include "desk/desk.h"
#include "store/SuiteSettings.h"
#include "tests/support/BankFixture.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace korv;

class TestDesk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test function and each data row, so shown() counts only that row's boxes.
    void init() { MessageBox::clearShown(); }
    void startsOnAGoodBank();
    void bankItCannotRunOn_data();
    void bankItCannotRunOn();
};

void TestDesk::initTestCase()
{
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
}

void TestDesk::startsOnAGoodBank()
{
    QTemporaryDir folder;
    test::writeBank(folder.path(), test::bankWith({4, 3, 2, 1}));
    Desk desk{SuiteSettings(folder.path())};
    QVERIFY(desk.start());
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(desk.state().settingsLoaded);
    // The counts come back in the order they were given to bankWith.
    QCOMPARE(desk.state().bankCount, (std::array<int, 4>{4, 3, 2, 1}));
}

void TestDesk::bankItCannotRunOn_data()
{
    QTest::addColumn<bool>("bankThere");
    QTest::addColumn<QString>("password"); // in korv.ini, empty: no file
    QTest::addColumn<QString>("cause");
    QTest::newRow("no bank") << false << QString() << u"不存在"_s;
    // The bank exists, but start must refuse the password stored in korv.ini.
    QTest::newRow("other password") << true << u"000000"_s << u"密码"_s;
}

void TestDesk::bankItCannotRunOn()
{
    QFETCH(bool, bankThere);
    QFETCH(QString, password);
    QFETCH(QString, cause);
    QTemporaryDir folder;
    if (bankThere)
        test::writeBank(folder.path(), test::bankWith({1, 0, 0, 0}));
    // The temporary QSettings writes the value out when it is destroyed at the end of the
    // statement, before the Desk reads the file.
    if (!password.isEmpty())
        QSettings(QDir(folder.path()).filePath(SuiteSettings::fileName()), QSettings::IniFormat)
            .setValue(u"database/password"_s, password);

    Desk desk{SuiteSettings(folder.path())};
    // One Ok answers the critical box; start must still return false after it.
    MessageBox::queueAnswer(QMessageBox::Ok);
    QVERIFY(!desk.start());
    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage box = MessageBox::shown().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The bank path is shown in native separators, so it is compared that way.
    QVERIFY(box.text.contains(QDir::toNativeSeparators(SuiteSettings(folder.path()).bankPath())));
    QVERIFY2(box.text.contains(cause), qPrintable(box.text));
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(
        std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }));
}

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
