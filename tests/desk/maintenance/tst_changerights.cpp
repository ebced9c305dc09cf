/*
 * Checks that every change to the question bank asks who is signed in at the moment the change is
 * made, not when its window was opened. Each test starts with init: it writes a bank with five
 * users, signs in admin as 管理员, and opens the editor and the settings window over the shared
 * m_state. change() hands back a prepare/make pair for each named change.
 * changeAsksWhoIsSignedInNow runs prepare while the administrator is signed in, switches the
 * sign-in with signIn, then runs make. It then compares the titles of the boxes shown and a
 * before/after snapshot of questions and users. refusalFollowsTheRoleSignedIn checks currentRights
 * and changeRefusal directly, and the last test checks the replace buttons each time the search
 * page opens.
 */
#include "desk/maintenance/Frm_Edit.h"
#include "desk/maintenance/Frm_Setting.h"
#include "desk/maintenance/GridSearch.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintenanceState.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/maintenance/QuestionGridModel.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/PasswordHash.h"
#include "store/QuestionTable.h"
#include "store/UserTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

// What the bank holds that a maintainer can change.
struct BankSnapshot
{
    QList<Question> questions;
    QList<UserRecord> users;

    // The defaulted comparison compares both lists member by member, so snapshot() != before is
    // true as soon as any question or user row differs.
    bool operator==(const BankSnapshot&) const = default;
};

// Picks entry `index` as the keyboard does, so the page hears of the choice.
void pick(QComboBox* list, int index)
{
    // Only moves downward, so the index must be at or after the current entry: from entry 0, index
    // 3 takes three Down presses.
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
}

// Collects the titles of the boxes recorded since MessageBox::clearShown, in the order they were
// shown.
QStringList shownTitles()
{
    QStringList titles;
    for (const ShownMessage& message : MessageBox::shown())
        titles << message.title;
    return titles;
}

} // namespace

// Every change of the bank asks who is signed in at the moment it is made. The
// windows here are opened by the administrator; someone else is signed in (or
// nobody is) by the time the change is made, as after 重新登录.
class TestChangeRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase once, and calls init and cleanup around each test function and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();

    void refusalFollowsTheRoleSignedIn_data();
    void refusalFollowsTheRoleSignedIn();
    void changeAsksWhoIsSignedInNow_data();
    void changeAsksWhoIsSignedInNow();
    void replaceButtonsFollowTheRoleAtEachOpening();

private:
    // A change in two halves: what its window holds when the next maintainer comes,
    // and the press that would store it.
    struct Change
    {
        // Runs while the administrator is still signed in and must show no box; the test checks
        // both.
        std::function<void()> prepare;
        // Runs after signIn has put the next maintainer (or nobody) in place.
        std::function<void()> make;
    };
    Change change(const QString& name);
    void signIn(const QString& name, const QString& role);
    BankSnapshot snapshot();

    // Made once: each takes the key derivation's time.
    QString m_adminHash;
    QString m_operatorHash;
    // Holds the bank file for one test; it is reset last in cleanup, after everything built on it.
    std::unique_ptr<QTemporaryDir> m_folder;
    MaintenanceState m_state;
    // Emplaced in each init because the bank exists only once openQuestionBank has read the
    // written file.
    std::optional<QuestionBank> m_bank;
    std::unique_ptr<Frm_Edit> m_editor;
    std::unique_ptr<Frm_Setting> m_settings;
};

void TestChangeRights::initTestCase()
{
    QCoreApplication::setApplicationName(u"korvane"_s);
    // In test mode, shown() lists the boxes and queued answers reply to them, which the checks on
    // titles and the user dialogs depend on.
    MessageBox::setTestMode(true);
    InputBox::setTestMode(true);
    // Hashed once here and reused by every init, so admin and boss share one hash and op has the
    // other.
    m_adminHash = hashPassword(u"Admin1"_s);
    m_operatorHash = hashPassword(u"Op1"_s);
}

void TestChangeRights::init()
{
    MessageBox::clearShown();
    InputBox::clearShown();
    m_folder = std::make_unique<QTemporaryDir>();
    // Three questions of each of the first three types and no fill-in.
    BankContent content = bankWith({3, 3, 3, 0});
    // Guest and dave have empty passwords; dave's record is fourth, which is why users[3] is
    // checked after a password change.
    content.users = {{1, u"Guest"_s, QString(), u"一般用户"_s},
                     {2, u"admin"_s, m_adminHash, u"管理员"_s},
                     {3, u"op"_s, m_operatorHash, u"操作员"_s},
                     {4, u"dave"_s, QString(), u"一般用户"_s},
                     {5, u"boss"_s, m_adminHash, u"管理员"_s}};
    DeskState opened;
    m_bank.emplace(openQuestionBank(writeBank(m_folder->path(), content), suiteKey(), opened));
    // Cleared first so that no sign-in from an earlier test remains before bankCount is copied in.
    m_state = {};
    m_state.bankCount = opened.bankCount;
    // The windows below are opened while the administrator is signed in.
    signIn(u"admin"_s, u"管理员"_s);
    m_editor = std::make_unique<Frm_Edit>(m_state, *m_bank, opened.paperSettings.Biaoti);
    m_editor->show();
    m_editor->activate();
    m_settings = std::make_unique<Frm_Setting>(*m_bank, m_state.maintainer, m_folder->path());
}

void TestChangeRights::cleanup()
{
    // Torn down in the reverse order of init: windows, then the bank, then its folder.
    m_settings.reset();
    m_editor.reset();
    m_bank.reset();
    m_folder.reset();
}

void TestChangeRights::signIn(const QString& name, const QString& role)
{
    // Only the shared state changes; windows already open are left as they are, so a change sees
    // the new maintainer only when it asks.
    m_state.maintainer = {name, role};
}

BankSnapshot TestChangeRights::snapshot()
{
    // Reads straight from the database rather than from the grid, so only what was actually stored
    // counts as a change.
    return {listQuestions(m_bank->database()), test::storedUsers(m_bank->database())};
}

TestChangeRights::Change TestChangeRights::change(const QString& name)
{
    // Looked up at each call, so the lambdas hold the editor's grid and model as they are now.
    auto* grid = m_editor->findChild<QuestionGrid*>(u"MFGList"_s);
    QAbstractItemModel* model = grid->model();
    // Text of row 0, column 1: the question text of the first row on the current tab.
    const auto firstContent = [model] { return model->index(0, 1).data().toString(); };
    const auto action = [this](const QString& actionName) {
        return m_editor->findChild<QAction*>(actionName);
    };
    const auto choose = [this](const QString& list, int index) {
        pick(child<QComboBox>(m_settings.get(), list), index);
    };

    if (name == u"edit a cell"_s) {
        // Switches to the modify state while the administrator is signed in, then types into the
        // first question's in-place editor. A failed QVERIFY here leaves only the lambda, which is
        // why the caller checks currentTestFailed.
        return {[grid, this] {
                    click(m_editor.get(), u"CmdModify"_s);
                    grid->setCurrentIndex(grid->model()->index(0, 1));
                    QVERIFY(grid->openEditorAtEnd());
                    grid->cellEditor().openEditor()->setText(u"改过的题目"_s);
                },
                // Leaving the cell stores it, as returning to the editor does.
                [grid] { grid->cellEditor().finishEditing(); }};
    }
    if (name == u"add"_s)
        return {[] {}, [this] { click(m_editor.get(), u"CmdAdd"_s); }};
    if (name == u"insert"_s)
        return {[] {}, [action] { action(u"MnuSJEdit"_s)->trigger(); }};
    if (name == u"delete"_s) {
        // Selects the whole row, since deletion acts only on whole rows.
        return {[grid] { grid->selectWholeRow(1); },
                [this] { click(m_editor.get(), u"CmdDel"_s); }};
    }
    // The two replacements as the desk runs them for the search page.
    if (name == u"replace"_s) {
        // Row 0's question text becomes current, and the search text is set to that same text, so
        // the replacement has a match to work on.
        return {[grid] { grid->setCurrentIndex(grid->model()->index(0, 1)); },
                [grid, model, firstContent] {
                    GridSearchOptions options;
                    options.text = firstContent();
                    replaceAndFindNext(*model, options, cellOf(grid->currentIndex()), u"换"_s);
                }};
    }
    if (name == u"replace all"_s) {
        return {[] {},
                [model, firstContent] {
                    GridSearchOptions options;
                    // Searches for the first two characters of row 0's text, so there is at least
                    // that one match to replace.
                    options.text = firstContent().left(2);
                    replaceAll(*model, options, u"换"_s);
                }};
    }
    if (name == u"add a user"_s) {
        return {[this] {
                    m_settings->open(SettingsPage::AddUser, 0);
                    type(m_settings.get(), u"TxtName"_s, u"nina"_s);
                },
                [this] { click(m_settings.get(), u"CmdAddUser"_s); }};
    }
    if (name == u"delete a user"_s) {
        return {[this, choose] {
                    m_settings->open(SettingsPage::DeleteUser, 0);
                    choose(u"CboName1"_s, 3); // dave
                },
                [this] { click(m_settings.get(), u"CmdDelUser"_s); }};
    }
    if (name == u"change a role"_s) {
        return {[this, choose] {
                    m_settings->open(SettingsPage::UserRights, 0);
                    choose(u"CboName2"_s, 3); // dave
                    // Not 管理员: dave has no password.
                    child<QRadioButton>(m_settings.get(), u"OptFaculty_1"_s)->setChecked(true);
                },
                [this] { click(m_settings.get(), u"CmdFaculty"_s); }};
    }
    if (name == u"own password"_s) {
        return {[this] {
                    m_settings->open(SettingsPage::Password, 0);
                    type(m_settings.get(), u"TxtPwd1"_s, QString());
                    type(m_settings.get(), u"TxtPwd2"_s, u"New2"_s);
                    type(m_settings.get(), u"TxtPwd3"_s, u"New2"_s);
                },
                [this] { click(m_settings.get(), u"CmdPwd"_s); }};
    }
    // An unknown name gives no-ops, so a misspelled row would find nothing stored and show no box.
    qWarning() << "no such change:" << name;
    return {[] {}, [] {}};
}

void TestChangeRights::refusalFollowsTheRoleSignedIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("ownPassword");
    // With no name there are no rights at all, not even over one's own password.
    QTest::newRow("nobody") << QString() << QString() << false << false << false;
    // A role is no sign-in: only a name says someone is signed in.
    QTest::newRow("a role, no name") << QString() << u"管理员"_s << false << false << false;
    QTest::newRow("一般用户") << u"Guest"_s << u"一般用户"_s << false << false << true;
    QTest::newRow("操作员") << u"op"_s << u"操作员"_s << true << false << true;
    QTest::newRow("管理员") << u"admin"_s << u"管理员"_s << true << true << true;
    // A role other than the three gets the full rights of 管理员, as an empty role does below.
    QTest::newRow("role outside the three") << u"张老师"_s << u"审核员"_s << true << true << true;
    QTest::newRow("empty role") << u"old"_s << QString() << true << true << true;
}

void TestChangeRights::refusalFollowsTheRoleSignedIn()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(bool, records);
    QFETCH(bool, users);
    QFETCH(bool, ownPassword);
    // changeRefusal gives no message when a change is allowed, so its negation must equal the
    // expected right for each kind of change.
    const SignedInMaintainer maintainer{name, role};
    QCOMPARE(currentRights(maintainer), (MaintainerRights{records, users}));
    QCOMPARE(!changeRefusal(maintainer, BankChange::Records), records);
    QCOMPARE(!changeRefusal(maintainer, BankChange::Users), users);
    QCOMPARE(!changeRefusal(maintainer, BankChange::OwnPassword), ownPassword);
    // A refusal says who may not, so a maintainer sees it is not their own sign-in.
    if (const auto refusal = changeRefusal(maintainer, BankChange::Records);
        refusal && !name.isEmpty())
        QVERIFY2(refusal->contains(name), qPrintable(*refusal));
}

void TestChangeRights::changeAsksWhoIsSignedInNow_data()
{
    QTest::addColumn<QString>("changeName");
    QTest::addColumn<QString>("nowName");
    QTest::addColumn<QString>("nowRole");
    QTest::addColumn<bool>("stored");
    // Titles of the boxes the change shows, in order.
    QTest::addColumn<QStringList>("boxes");

    // Every refused change shows a box with this one title.
    const QString refused = changeRefusalTitle();
    // A refusal is one box. An allowed deletion shows only its confirmation box, titled 删除记录.
    for (const QString& change : {u"edit a cell"_s, u"add"_s, u"insert"_s, u"delete"_s}) {
        QTest::addRow("%s, nobody", qPrintable(change))
            << change << QString() << QString() << false << QStringList{refused};
        QTest::addRow("%s, 一般用户", qPrintable(change))
            << change << u"Guest"_s << u"一般用户"_s << false << QStringList{refused};
        QTest::addRow("%s, 操作员", qPrintable(change))
            << change << u"op"_s << u"操作员"_s << true
            << (change == u"delete"_s ? QStringList{u"删除记录"_s} : QStringList{});
    }
    // The model itself refuses; the desk tells why before it gets there.
    for (const QString& change : {u"replace"_s, u"replace all"_s}) {
        QTest::addRow("%s, nobody", qPrintable(change))
            << change << QString() << QString() << false << QStringList{};
        QTest::addRow("%s, 一般用户", qPrintable(change))
            << change << u"Guest"_s << u"一般用户"_s << false << QStringList{};
        QTest::addRow("%s, 操作员", qPrintable(change))
            << change << u"op"_s << u"操作员"_s << true << QStringList{};
    }
    // Titles of the boxes each user change shows when it is let through.
    const QHash<QString, QStringList> done{
        {u"add a user"_s, {u"增加用户提示"_s, u"增加用户完毕"_s}},
        {u"delete a user"_s, {u"删除成功"_s}},
        {u"change a role"_s, {u"权限修改成功"_s}}};
    // Changes to users need 管理员, so op is refused and boss, a different 管理员 from the one who
    // opened the page, succeeds.
    for (const QString& change : {u"add a user"_s, u"delete a user"_s, u"change a role"_s}) {
        QTest::addRow("%s, nobody", qPrintable(change))
            << change << QString() << QString() << false << QStringList{refused};
        QTest::addRow("%s, 一般用户", qPrintable(change))
            << change << u"Guest"_s << u"一般用户"_s << false << QStringList{refused};
        QTest::addRow("%s, 操作员", qPrintable(change))
            << change << u"op"_s << u"操作员"_s << false << QStringList{refused};
        QTest::addRow("%s, another 管理员", qPrintable(change))
            << change << u"boss"_s << u"管理员"_s << true << done.value(change);
    }
    QTest::newRow("own password, nobody")
        << u"own password"_s << QString() << QString() << false << QStringList{refused};
    // dave's empty password is the old one typed, and his record is the one changed,
    // not that of the administrator who opened the page.
    QTest::newRow("own password, 一般用户") << u"own password"_s << u"dave"_s << u"一般用户"_s
                                            << true << QStringList{u"密码修改完毕"_s};
}

void TestChangeRights::changeAsksWhoIsSignedInNow()
{
    QFETCH(QString, changeName);
    QFETCH(QString, nowName);
    QFETCH(QString, nowRole);
    QFETCH(bool, stored);
    QFETCH(QStringList, boxes);

    const Change planned = change(changeName);
    planned.prepare();
    // A QVERIFY that failed inside prepare only returned from the lambda, so the failure is caught
    // here.
    QVERIFY(!QTest::currentTestFailed());
    // Nothing is shown during preparation, so the titles compared below come from make alone.
    QVERIFY(MessageBox::shown().isEmpty());
    const BankSnapshot before = snapshot();

    signIn(nowName, nowRole);
    // A maintainer is added only with a password typed twice, asked once the change is let
    // through.
    if (changeName == u"add a user"_s && stored) {
        // Answers are queued only when the change is allowed, since a refused change asks nothing.
        InputBox::queueAnswer(u"Pw1"_s);
        InputBox::queueAnswer(u"Pw1"_s);
    }
    planned.make();

    QCOMPARE(shownTitles(), boxes);
    // stored is true exactly when the questions or users in the database differ after make.
    QCOMPARE(snapshot() != before, stored);
    if (changeName == u"own password"_s && stored) {
        const QList<UserRecord> users = test::storedUsers(m_bank->database());
        // dave's stored hash now matches the new password, and the administrator's record,
        // users[1], is unchanged.
        QVERIFY(verifyPassword(users[3].userpassword, u"New2"_s));
        QCOMPARE(users[1], before.users[1]);
    }
}

void TestChangeRights::replaceButtonsFollowTheRoleAtEachOpening()
{
    const QStringList buttons = {u"CmdReplace1"_s, u"CmdReplace2"_s, u"CmdReplace3"_s};
    // The page is opened again after each sign-in, since its buttons are set as it opens: enabled
    // for 管理员, disabled for 一般用户 and for nobody.
    m_settings->open(SettingsPage::Search, 0);
    for (const QString& name : buttons)
        QVERIFY2(child<QWidget>(m_settings.get(), name)->isEnabled(), qPrintable(name));
    signIn(u"Guest"_s, u"一般用户"_s);
    m_settings->open(SettingsPage::Search, 0);
    for (const QString& name : buttons)
        QVERIFY2(!child<QWidget>(m_settings.get(), name)->isEnabled(), qPrintable(name));
    signIn(QString(), QString());
    m_settings->open(SettingsPage::Search, 0);
    for (const QString& name : buttons)
        QVERIFY2(!child<QWidget>(m_settings.get(), name)->isEnabled(), qPrintable(name));
}

QTEST_MAIN(TestChangeRights)
#include "tst_changerights.moc"
