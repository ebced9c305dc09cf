/*
 * Tests the administration of maintainers, both through the rules the desk applies (acceptable
 * names, roles read from radio buttons, message texts, verdicts on new passwords, refusals) and
 * through the UserPages and PasswordPage widgets, driven by clicks and keys. Each test gets a
 * fresh bank in its own temporary folder holding five maintainers, and both pages act for the
 * fixture's m_maintainer. Several tests reassign m_maintainer after the pages exist and expect the
 * pages to act for the new identity. MessageBox and InputBox run in test mode: each test queues
 * answers before the click that opens the boxes, then reads back the recorded boxes. cleanup fails
 * any test that leaves an answer unused or a box unanswered.
 */
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/maintenance/PasswordPage.h"
#include "desk/maintenance/UserAdministration.h"
#include "desk/maintenance/UserPages.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/PasswordHash.h"
#include "store/UserTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/CrText.h"
#include "ui/EnterPressesButtons.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

// QFETCH and QTest::addColumn need a registered metatype, so NewPassword can serve as a data
// column in newPasswordRule.
Q_DECLARE_METATYPE(korv::desk::NewPassword)

namespace {

using Answer = std::optional<QString>;
using Answers = QList<Answer>;
using Buttons = QList<QMessageBox::StandardButton>;

// Five maintainers; the administrator is the third, and erin's password is
// still in the clear as a bank made elsewhere may hold it.
BankContent fiveMaintainers(const QString& adminHash)
{
    BankContent content = bankWith({1, 0, 0, 0});
    // Ids run 1 to 5 in list order, so combo index i holds id i+1, and index 2 is admin. Only
    // admin holds a hash. bob, Guest and dave have empty passwords, and erin's "e5" is stored as
    // is.
    content.users = {{1, u"Guest"_s, QString(), u"一般用户"_s},
                     {2, u"bob"_s, QString(), u"管理员"_s},
                     {3, u"admin"_s, adminHash, u"管理员"_s},
                     {4, u"dave"_s, QString(), u"一般用户"_s},
                     {5, u"erin"_s, u"e5"_s, u"操作员"_s}};
    return content;
}

// Moves the selection with arrow keys rather than setCurrentIndex, so the combo reacts as it would
// to a person. If the wanted entry is already current, it first steps away and then comes back, so
// a change still happens. For example, with the current index at 0 and index 0 wanted, Down goes
// to 1 and the Up loop returns to 0.
void pick(QComboBox* list, int index)
{
    if (list->currentIndex() == index)
        QTest::keyClick(list, index > 0 ? Qt::Key_Up : Qt::Key_Down);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

// With anything other than exactly one recorded box, it returns a placeholder whose text reads,
// for example, "<2 messages>". A following QCOMPARE on text then fails with a readable value
// instead of reading past an empty list.
ShownMessage onlyMessage()
{
    const QList<ShownMessage> shown = MessageBox::shown();
    return shown.size() == 1 ? shown.first()
                             : ShownMessage{u"<%1 messages>"_s.arg(shown.size()), {}, {}, {}};
}

} // namespace

class TestUserAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void userNames_data();
    void userNames();
    void rolesFromButtons_data();
    void rolesFromButtons();
    void descriptions_data();
    void descriptions();
    void composedTexts();
    void newPasswordRule_data();
    void newPasswordRule();

    void addRefusesName_data();
    void addRefusesName();
    void addAcceptsName_data();
    void addAcceptsName();
    void addAsksPasswordTwice();
    void addAsksUntilThePasswordSettles_data();
    void addAsksUntilThePasswordSettles();
    void addCancelledWritesNothing();
    void deleteRenumbersTheFollowing();
    void deleteOwnAccountIsRefused();
    void guestButtonsAreOff();
    void changeRole_data();
    void changeRole();
    void changeOwnRoleIsRefused();
    void promotionNeedsAPassword_data();
    void promotionNeedsAPassword();
    void changesOfListedMaintainers_data();
    void changesOfListedMaintainers();
    void additionRefusals_data();
    void additionRefusals();

    void pagesOpenOnTheirFirstEntry_data();
    void pagesOpenOnTheirFirstEntry();
    void tabFollowsThePageAfterARoleChosenByArrows();
    void clickSelectsAndEnterMovesOn_data();
    void clickSelectsAndEnterMovesOn();
    void passwordRefusals();
    void passwordChangeFollowsTheMaintainerAfterDeletions();
    void clearTextOldPasswordIsAccepted();
    void emptyNewPassword_data();
    void emptyNewPassword();

private:
    QList<std::int32_t> userIds();
    QStringList userNamesInBank();
    QString roleOf(const QString& name);
    QString storedPasswordOf(const QString& name);
    void typePasswords(const QString& old, const QString& first, const QString& second);

    // Hash of "Admin1", computed once and written as admin's password in every fresh bank.
    // passwordRefusals compares against it to show that nothing was rewritten.
    QString m_adminHash;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The identity the pages act for. Tests change its fields or reassign it after the pages are
    // built, and expect the next click to act for the new maintainer.
    SignedInMaintainer m_maintainer;
    // Optional, so cleanup can close the bank explicitly after the pages built over it are gone.
    std::optional<QuestionBank> m_bank;
    std::unique_ptr<UserPages> m_pages;
    std::unique_ptr<PasswordPage> m_password;
};

void TestUserAdmin::initTestCase()
{
    QCoreApplication::setApplicationName(u"korvane"_s);
    // In test mode the boxes do not block. Each one takes the next queued answer and is recorded
    // for MessageBox::shown or InputBox::shown.
    MessageBox::setTestMode(true);
    InputBox::setTestMode(true);
    // As the desk does at start: Enter presses whichever button has the focus.
    letEnterPressFocusedButtons(*qApp);
    // Hashed once here, not per test, and reused by every init.
    m_adminHash = hashPassword(u"Admin1"_s);
}

void TestUserAdmin::init()
{
    MessageBox::clearShown();
    InputBox::clearShown();
    // Replacing the pointer destroys the previous QTemporaryDir, which removes the previous test's
    // folder by default.
    m_folder = std::make_unique<QTemporaryDir>();
    DeskState opened;
    // openQuestionBank fills opened, but no test looks at it.
    m_bank.emplace(openQuestionBank(writeBank(m_folder->path(), fiveMaintainers(m_adminHash)),
                                    suiteKey(), opened));
    // The pages act for whoever is signed in; unless a test says otherwise, the
    // administrator.
    m_maintainer = {u"admin"_s, u"管理员"_s};
    // Both pages are shown so that focus, tab order and keyboard tests have real visible widgets.
    m_pages = std::make_unique<UserPages>(*m_bank, m_maintainer);
    m_pages->show();
    m_password = std::make_unique<PasswordPage>(*m_bank, m_maintainer);
    m_password->show();
}

void TestUserAdmin::cleanup()
{
    // A leftover queued answer or an unanswered box means the code showed fewer or more boxes than
    // the test expected.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    QCOMPARE(InputBox::unansweredCount(), 0);
    QCOMPARE(InputBox::queuedAnswerCount(), 0);
    // The pages are destroyed before the bank because both were built over *m_bank.
    m_pages.reset();
    m_password.reset();
    m_bank.reset();
}

// Ids as stored, in the order storedUsers returns them. Tests compare whole lists such as {1, 2,
// 3, 4, 5} to check renumbering.
QList<std::int32_t> TestUserAdmin::userIds()
{
    QList<std::int32_t> ids;
    for (const UserRecord& user : test::storedUsers(m_bank->database()))
        ids << user.userid;
    return ids;
}

QStringList TestUserAdmin::userNamesInBank()
{
    QStringList names;
    for (const UserRecord& user : test::storedUsers(m_bank->database()))
        names << user.UserName;
    return names;
}

// A missing user yields a sentinel text instead of an empty role, so a missing row never compares
// equal to an empty field.
QString TestUserAdmin::roleOf(const QString& name)
{
    const std::optional<UserRecord> user = findUser(m_bank->database(), name);
    return user ? user->Faculty : u"<no such user>"_s;
}

// The sentinel lets addAsksUntilThePasswordSettles tell "nina was never added" apart from "nina
// was added with an empty password".
QString TestUserAdmin::storedPasswordOf(const QString& name)
{
    const std::optional<UserRecord> user = findUser(m_bank->database(), name);
    return user ? user->userpassword : u"<no such user>"_s;
}

// Accepted names are 1 to 10 QString characters, so ten Chinese characters pass. The prompt text
// left in the box is refused even though it is not empty.
void TestUserAdmin::userNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one") << u"a"_s << true;
    QTest::newRow("ten") << u"abcdefghij"_s << true;
    QTest::newRow("eleven") << u"abcdefghijk"_s << false;
    QTest::newRow("ten Chinese") << u"一二三四五六七八九十"_s << true;
    QTest::newRow("the prompt itself") << newUserNamePrompt() << false;
}

void TestUserAdmin::userNames()
{
    QFETCH(QString, name);
    QFETCH(bool, acceptable);
    QCOMPARE(isAcceptableUserName(name), acceptable);
}

void TestUserAdmin::rolesFromButtons_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("third");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("changed");
    // With no button checked the two rules disagree: adding defaults to 管理员, while changing
    // defaults to 一般用户.
    QTest::newRow("none") << false << false << false << u"管理员"_s << u"一般用户"_s;
    QTest::newRow("一般用户") << true << false << false << u"一般用户"_s << u"一般用户"_s;
    QTest::newRow("操作员") << false << true << false << u"操作员"_s << u"操作员"_s;
    QTest::newRow("管理员") << false << false << true << u"管理员"_s << u"管理员"_s;
    // The two pages test in opposite orders.
    QTest::newRow("first and third") << true << false << true << u"一般用户"_s << u"管理员"_s;
    QTest::newRow("second and third") << false << true << true << u"操作员"_s << u"管理员"_s;
}

void TestUserAdmin::rolesFromButtons()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(bool, third);
    QFETCH(QString, added);
    QFETCH(QString, changed);
    QCOMPARE(roleToAdd({first, second, third}), added);
    QCOMPARE(roleToChange({first, second, third}), changed);
}

void TestUserAdmin::descriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("onDeletePage");
    QTest::addColumn<QString>("onRolePage");
    // Only the exact name "Guest" gets the fixed texts. The next row shows that "guest" is
    // described like any other maintainer.
    QTest::newRow("Guest") << u"Guest"_s << u"一般用户"_s
                           << u"默认用户为Guest，不能删除，只能修改其密码！"_s
                           << u"Guest用户权限不能修改！"_s;
    // The role-page text separates lines with \r. guestButtonsAreOff compares the label against
    // crToLineBreaks of such a text.
    QTest::newRow("guest is someone else")
        << u"guest"_s << u"操作员"_s << u"用户 guest其权限为 操作员"_s
        << u"用户guest\r现在权限为操作员\r 请选择修改后的权限。"_s;
    QTest::newRow("administrator") << u"张老师"_s << u"管理员"_s << u"用户 张老师其权限为 管理员"_s
                                   << u"用户张老师\r现在权限为管理员\r 请选择修改后的权限。"_s;
}

void TestUserAdmin::descriptions()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, onDeletePage);
    QFETCH(QString, onRolePage);
    QCOMPARE(deleteDescription(name, role), onDeletePage);
    QCOMPARE(roleDescription(name, role), onRolePage);
}

// The added-user text ends in one of two words, depending on whether the stored password is empty.
void TestUserAdmin::composedTexts()
{
    QCOMPARE(addConfirmationText(u"nina"_s, u"操作员"_s),
             u"您要增加用户nina，并且设置nina的权限为操作员吗？"_s);
    QCOMPARE(userAddedText(u"nina"_s, u"操作员"_s, true),
             u"已经增加用户nina，并且设置nina的权限为操作员。且密码为空"_s);
    QCOMPARE(userAddedText(u"nina"_s, u"操作员"_s, false),
             u"已经增加用户nina，并且设置nina的权限为操作员。且密码为已设置"_s);
}

void TestUserAdmin::newPasswordRule_data()
{
    QTest::addColumn<Answer>("first");
    QTest::addColumn<Answer>("second");
    QTest::addColumn<QString>("role");
    QTest::addColumn<NewPassword>("verdict");
    // An empty optional stands for a cancelled input box, and an empty QString for OK pressed with
    // nothing typed.
    const Answer none;
    const Answer empty{QString()};
    QTest::newRow("agreeing") << Answer(u"Pw9"_s) << Answer(u"Pw9"_s) << u"管理员"_s
                              << NewPassword::Accepted;
    // Passwords are compared case-sensitively, so "Pw9" and "pw9" differ.
    QTest::newRow("differing in case")
        << Answer(u"Pw9"_s) << Answer(u"pw9"_s) << u"一般用户"_s << NewPassword::Differ;
    QTest::newRow("one empty") << Answer(u"Pw9"_s) << empty << u"操作员"_s << NewPassword::Differ;
    // Cancelling either box wins over every other check: here the second answer is empty, and the
    // verdict is still Cancelled.
    QTest::newRow("first cancelled") << none << empty << u"一般用户"_s << NewPassword::Cancelled;
    QTest::newRow("second cancelled")
        << Answer(u"Pw9"_s) << none << u"一般用户"_s << NewPassword::Cancelled;
    QTest::newRow("both cancelled") << none << none << u"操作员"_s << NewPassword::Cancelled;
    // Two empty answers are put to the user only for 一般用户 and 操作员. Any other role text is refused
    // outright, as the last row shows for a role outside the three.
    QTest::newRow("empty twice, 一般用户")
        << empty << empty << u"一般用户"_s << NewPassword::EmptyToConfirm;
    QTest::newRow("empty twice, 操作员")
        << empty << empty << u"操作员"_s << NewPassword::EmptyToConfirm;
    QTest::newRow("empty twice, 管理员")
        << empty << empty << u"管理员"_s << NewPassword::EmptyForbidden;
    // A role text outside the three administers users too.
    QTest::newRow("empty twice, unknown role")
        << empty << empty << u"校长"_s << NewPassword::EmptyForbidden;
}

void TestUserAdmin::newPasswordRule()
{
    QFETCH(Answer, first);
    QFETCH(Answer, second);
    QFETCH(QString, role);
    QFETCH(NewPassword, verdict);
    QCOMPARE(judgeNewPassword(first, second, role), verdict);
}

void TestUserAdmin::addRefusesName_data()
{
    QTest::addColumn<Answer>("typed");
    QTest::addColumn<QString>("message");
    const QString tooLong = u"用户名不得为空或是超过10位！"_s;
    // An empty optional means nothing is typed, so the prompt text stays in TxtName and is refused
    // as a name.
    QTest::newRow("prompt left as it is") << Answer() << tooLong;
    QTest::newRow("empty") << Answer(QString()) << tooLong;
    QTest::newRow("eleven characters") << Answer(u"abcdefghijk"_s) << tooLong;
    QTest::newRow("existing name") << Answer(u"admin"_s) << u"已经存在此用户"_s;
}

void TestUserAdmin::addRefusesName()
{
    QFETCH(Answer, typed);
    QFETCH(QString, message);
    m_pages->showTab(0);
    if (typed)
        type(m_pages.get(), u"TxtName"_s, *typed);
    // One Ok answers the single error box; no input box may open.
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdAddUser"_s);

    QCOMPARE(onlyMessage().text, message);
    QCOMPARE(onlyMessage().title, u"增加用户错误"_s);
    QCOMPARE(onlyMessage().icon, QMessageBox::Critical);
    // The bank still holds exactly the five starting maintainers.
    QCOMPARE(userIds().size(), 5);
    // Only for an existing name does the page put focus back on the box and select the name, so
    // typing replaces it.
    if (message == u"已经存在此用户"_s) {
        auto* name = child<QLineEdit>(m_pages.get(), u"TxtName"_s);
        QCOMPARE(m_pages->focusWidget(), name);
        QCOMPARE(name->selectedText(), u"admin"_s);
    }
}

void TestUserAdmin::addAcceptsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ten characters") << u"abcdefghij"_s;
    // Names are compared case-sensitively, so "guest" can be added next to "Guest".
    QTest::newRow("guest beside Guest") << u"guest"_s;
}

void TestUserAdmin::addAcceptsName()
{
    QFETCH(QString, name);
    m_pages->showTab(0);
    type(m_pages.get(), u"TxtName"_s, name);
    // Queue order follows the flow: the confirmation box, two password entries, then the box
    // reporting the addition.
    MessageBox::queueAnswer(QMessageBox::Ok);
    InputBox::queueAnswer(u"Pw1"_s);
    InputBox::queueAnswer(u"Pw1"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdAddUser"_s);

    QCOMPARE(userNamesInBank().last(), name);
    // The new maintainer takes the next id, 6, after the five existing ones.
    QCOMPARE(userIds(), (QList<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // The first role button is set from the start.
    QCOMPARE(roleOf(name), u"一般用户"_s);
}

void TestUserAdmin::addAsksPasswordTwice()
{
    m_pages->showTab(0);
    type(m_pages.get(), u"TxtName"_s, u"nina"_s);
    // OptAdd_1 is the second role button, which the expected texts show as 操作员.
    click(m_pages.get(), u"OptAdd_1"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    InputBox::queueAnswer(u"Pw9"_s);
    InputBox::queueAnswer(u"Pw9"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdAddUser"_s);

    const QList<ShownMessage> messages = MessageBox::shown();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].text, u"您要增加用户nina，并且设置nina的权限为操作员吗？"_s);
    QCOMPARE(messages[0].title, u"增加用户提示"_s);
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    // The confirmation offers Cancel. addCancelledWritesNothing shows that Cancel stops before any
    // password is asked.
    QCOMPARE(messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(messages[1].text, u"已经增加用户nina，并且设置nina的权限为操作员。且密码为已设置"_s);
    QCOMPARE(messages[1].title, u"增加用户完毕"_s);
    QCOMPARE(messages[1].icon, QMessageBox::NoIcon);

    const QList<ShownInput> inputs = InputBox::shown();
    QCOMPARE(inputs.size(), 2);
    QCOMPARE(inputs[0].prompt, u"请输入该用户的密码"_s);
    QCOMPARE(inputs[0].title, u"密码设置"_s);
    QCOMPARE(inputs[1].prompt, u"请再次输入该用户的密码"_s);
    QCOMPARE(inputs[1].title, u"密码设置确认"_s);
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(20, 20);
    for (const ShownInput& input : inputs) {
        QVERIFY(input.masked);
        QVERIFY(input.defaultText.isEmpty());
        QCOMPARE(input.topLeft, corner); // 300 twips from the screen's corner
    }

    QCOMPARE(roleOf(u"nina"_s), u"操作员"_s);
    QCOMPARE(userIds().last(), 6);
    const QString stored = storedPasswordOf(u"nina"_s);
    // The typed password is stored as a hash, never as the typed text.
    QVERIFY(isPasswordHash(stored));
    QVERIFY(verifyPassword(stored, u"Pw9"_s));
    // The new maintainer is listed once the page changes.
    m_pages->setCurrentIndex(1);
    auto* names = child<QComboBox>(m_pages.get(), u"CboName1"_s);
    QCOMPARE(names->count(), 6);
    QCOMPARE(names->itemText(5), u"nina"_s);
}

void TestUserAdmin::addAsksUntilThePasswordSettles_data()
{
    QTest::addColumn<QString>("roleButton");
    // InputBox answers in order. A second pass after a refusal starts again with the first prompt.
    QTest::addColumn<Answers>("entries");
    // The answers to the boxes after the confirmation of the name and role.
    QTest::addColumn<Buttons>("answers");
    QTest::addColumn<QStringList>("texts");
    // An empty string means nina was added with no password.
    QTest::addColumn<Answer>("password"); // none: nobody was added

    const Answer empty{QString()};
    const Answer pw(u"Pw9"_s);
    const QString addedOperator = u"已经增加用户nina，并且设置nina的权限为操作员。且密码为"_s;
    const QString addedAdministrator = u"已经增加用户nina，并且设置nina的权限为管理员。且密码为"_s;
    const QString differ = u"两次密码输入不同，请重新输入！"_s;
    const QString needed = u"管理员必须设置密码：管理员可以增加、删除用户和修改用户权限，没有密码时"
                           u"任何人不输入密码即可以管理员身份登录。请重新输入！"_s;
    const QString emptyAsked = u"两次输入的密码都为空。\r确定让用户nina不设密码吗？不设密码时，"
                               u"任何人不输入密码即可以该用户身份登录。"_s;
    const auto ok = QMessageBox::Ok;
    QTest::newRow("empty twice, confirmed")
        << u"OptAdd_1"_s << Answers{empty, empty} << Buttons{QMessageBox::Yes, ok}
        << QStringList{emptyAsked, addedOperator + u"空"_s} << empty;
    // No to the empty-password question asks for both entries again. pw twice then adds nina with
    // a hashed password, so four input boxes are shown.
    QTest::newRow("empty twice, not meant")
        << u"OptAdd_1"_s << Answers{empty, empty, pw, pw} << Buttons{QMessageBox::No, ok}
        << QStringList{emptyAsked, addedOperator + u"已设置"_s} << pw;
    QTest::newRow("differing, then agreeing")
        << u"OptAdd_2"_s << Answers{pw, Answer(u"pw9"_s), pw, pw} << Buttons{ok, ok}
        << QStringList{differ, addedAdministrator + u"已设置"_s} << pw;
    QTest::newRow("administrator, empty twice")
        << u"OptAdd_2"_s << Answers{empty, empty, pw, pw} << Buttons{ok, ok}
        << QStringList{needed, addedAdministrator + u"已设置"_s} << pw;
    QTest::newRow("first cancelled")
        << u"OptAdd_2"_s << Answers{Answer()} << Buttons{} << QStringList{} << Answer();
    QTest::newRow("second cancelled")
        << u"OptAdd_1"_s << Answers{pw, Answer()} << Buttons{} << QStringList{} << Answer();
    // pw then empty differ, the Ok clears that message, and the first prompt of the next round is
    // cancelled. Three input boxes are shown, and no one is added.
    QTest::newRow("differing, then cancelled") << u"OptAdd_2"_s << Answers{pw, empty, Answer()}
                                               << Buttons{ok} << QStringList{differ} << Answer();
}

void TestUserAdmin::addAsksUntilThePasswordSettles()
{
    QFETCH(QString, roleButton);
    QFETCH(Answers, entries);
    QFETCH(Buttons, answers);
    QFETCH(QStringList, texts);
    QFETCH(Answer, password);
    m_pages->showTab(0);
    type(m_pages.get(), u"TxtName"_s, u"nina"_s);
    click(m_pages.get(), roleButton);
    // This first Ok always answers the name-and-role confirmation. answers covers only the boxes
    // that follow it.
    MessageBox::queueAnswer(QMessageBox::Ok);
    for (const Answer& entry : entries)
        InputBox::queueAnswer(entry);
    for (QMessageBox::StandardButton answer : answers)
        MessageBox::queueAnswer(answer);
    click(m_pages.get(), u"CmdAddUser"_s);

    // Every queued entry must have been used. A further box would fail cleanup's counts instead.
    QCOMPARE(InputBox::shown().size(), entries.size());
    QStringList shownTexts;
    // mid(1) skips the confirmation, which every row shares.
    for (const ShownMessage& message : MessageBox::shown().mid(1))
        shownTexts << message.text;
    QCOMPARE(shownTexts, texts);
    if (!password) {
        QCOMPARE(userIds().size(), 5);
        QCOMPARE(storedPasswordOf(u"nina"_s), u"<no such user>"_s);
    } else if (password->isEmpty()) {
        QCOMPARE(storedPasswordOf(u"nina"_s), QString());
    } else {
        QVERIFY(verifyPassword(storedPasswordOf(u"nina"_s), *password));
    }
}

void TestUserAdmin::addCancelledWritesNothing()
{
    m_pages->showTab(0);
    type(m_pages.get(), u"TxtName"_s, u"nina"_s);
    MessageBox::queueAnswer(QMessageBox::Cancel);
    click(m_pages.get(), u"CmdAddUser"_s);
    // Only the confirmation box appeared, and no password was asked.
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(InputBox::shown().isEmpty());
    QCOMPARE(userIds().size(), 5);
}

void TestUserAdmin::deleteRenumbersTheFollowing()
{
    // Signed in as bob, so admin at index 2 is someone else and may be deleted. The page sees this
    // change without being rebuilt.
    m_maintainer.name = u"bob"_s;
    m_pages->showTab(1);
    auto* names = child<QComboBox>(m_pages.get(), u"CboName1"_s);
    pick(names, 2);
    QCOMPARE(child<QLabel>(m_pages.get(), u"LblDes_0"_s)->text(), u"用户 admin其权限为 管理员"_s);
    QVERIFY(child<QPushButton>(m_pages.get(), u"CmdDelUser"_s)->isEnabled());
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdDelUser"_s);

    QCOMPARE(onlyMessage().text, u"成功删除用户！"_s);
    QCOMPARE(onlyMessage().title, u"删除成功"_s);
    // The ids after the deleted one close up: dave moves from 4 to 3 and erin from 5 to 4.
    QCOMPARE(userIds(), (QList<std::int32_t>{1, 2, 3, 4}));
    QCOMPARE(userNamesInBank(), (QStringList{u"Guest"_s, u"bob"_s, u"dave"_s, u"erin"_s}));
    QCOMPARE(names->count(), 4);
    // Both combos reload after the deletion and fall back to Guest, which disables the delete
    // button again.
    QCOMPARE(names->currentText(), u"Guest"_s);
    QCOMPARE(child<QComboBox>(m_pages.get(), u"CboName2"_s)->count(), 4);
    QVERIFY(!child<QPushButton>(m_pages.get(), u"CmdDelUser"_s)->isEnabled());
}

void TestUserAdmin::deleteOwnAccountIsRefused()
{
    m_pages->showTab(1);
    // admin is at index 2 and is also the signed-in maintainer, so the page refuses.
    pick(child<QComboBox>(m_pages.get(), u"CboName1"_s), 2);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdDelUser"_s);
    QCOMPARE(onlyMessage().text, u"不能删除自己的帐号！"_s);
    QCOMPARE(onlyMessage().title, u"删除失败提示"_s);
    QCOMPARE(onlyMessage().icon, QMessageBox::NoIcon);
    QCOMPARE(userIds().size(), 5);
}

void TestUserAdmin::guestButtonsAreOff()
{
    m_pages->showTab(1);
    // showTab switches the page, and the delete combo opens on Guest.
    QCOMPARE(m_pages->currentIndex(), 1);
    QCOMPARE(child<QLabel>(m_pages.get(), u"LblDes_0"_s)->text(),
             u"默认用户为Guest，不能删除，只能修改其密码！"_s);
    QVERIFY(!child<QPushButton>(m_pages.get(), u"CmdDelUser"_s)->isEnabled());

    m_pages->showTab(2);
    auto* names = child<QComboBox>(m_pages.get(), u"CboName2"_s);
    auto* label = child<QLabel>(m_pages.get(), u"LblDes_1"_s);
    const auto roleControlsOn = [this] {
        QList<bool> on;
        for (const QString& name :
             {u"CmdFaculty"_s, u"OptFaculty_0"_s, u"OptFaculty_1"_s, u"OptFaculty_2"_s})
            on << child<QWidget>(m_pages.get(), name)->isEnabled();
        return on;
    };
    QCOMPARE(label->text(), u"Guest用户权限不能修改！"_s);
    QCOMPARE(roleControlsOn(), (QList<bool>{false, false, false, false}));

    // dave at index 3 is an ordinary maintainer, so all four role controls turn on.
    pick(names, 3);
    QCOMPARE(label->text(),
             crToLineBreaks(u"用户dave\r现在权限为一般用户\r 请选择修改后的权限。"_s));
    QCOMPARE(roleControlsOn(), (QList<bool>{true, true, true, true}));

    // A typed name chooses nothing, so the list stands for Guest again.
    QTest::keyClicks(names->lineEdit(), u"x"_s);
    // Typing into the editable combo leaves no chosen entry, and the page treats that as Guest.
    QCOMPARE(label->text(), u"Guest用户权限不能修改！"_s);
    QCOMPARE(roleControlsOn(), (QList<bool>{false, false, false, false}));
}

void TestUserAdmin::changeRole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("role");
    QTest::newRow("no button") << QString() << u"一般用户"_s;
    QTest::newRow("操作员") << u"OptFaculty_1"_s << u"操作员"_s;
    QTest::newRow("管理员") << u"OptFaculty_2"_s << u"管理员"_s;
}

void TestUserAdmin::changeRole()
{
    QFETCH(QString, button);
    QFETCH(QString, role);
    m_pages->showTab(2);
    auto* names = child<QComboBox>(m_pages.get(), u"CboName2"_s);
    // erin at index 4 currently has 操作员. No role button is checked after the pick, so the row with
    // no button gets the change default, 一般用户.
    pick(names, 4);
    const QList<QRadioButton*> buttons = m_pages->findChildren<QRadioButton*>();
    for (const QRadioButton* option : buttons) {
        if (option->objectName().startsWith(u"OptFaculty"_s))
            QVERIFY(!option->isChecked());
    }
    if (!button.isEmpty())
        click(m_pages.get(), button);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdFaculty"_s);

    QCOMPARE(onlyMessage().text, u"成功修改用户权限！"_s);
    QCOMPARE(onlyMessage().title, u"权限修改成功"_s);
    QCOMPARE(roleOf(u"erin"_s), role);
    QCOMPARE(roleOf(u"dave"_s), u"一般用户"_s);
    // After a change the list reloads with all five names and falls back to Guest.
    QCOMPARE(names->count(), 5);
    QCOMPARE(names->currentText(), u"Guest"_s);
}

void TestUserAdmin::changeOwnRoleIsRefused()
{
    m_pages->showTab(2);
    pick(child<QComboBox>(m_pages.get(), u"CboName2"_s), 2);
    // Even choosing a lower role for oneself is refused, and admin's role stays as it was.
    click(m_pages.get(), u"OptFaculty_0"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdFaculty"_s);
    QCOMPARE(onlyMessage().text, u"不能修改自己帐号的权限！"_s);
    QCOMPARE(onlyMessage().title, u"权限修改失败提示"_s);
    QCOMPARE(roleOf(u"admin"_s), u"管理员"_s);
}

void TestUserAdmin::promotionNeedsAPassword_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("role"); // dave's afterwards
    QTest::newRow("to 管理员")
        << u"OptFaculty_2"_s
        << u"用户dave没有密码，不能设为管理员：没有密码时任何人不输入密码即可以管理员身份登录。"
           u"请该用户先登录并在“密码修改”中设置密码。"_s
        << u"一般用户"_s;
    QTest::newRow("to 操作员") << u"OptFaculty_1"_s << u"成功修改用户权限！"_s << u"操作员"_s;
}

void TestUserAdmin::promotionNeedsAPassword()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, role);
    m_pages->showTab(2);
    // Promotion to 管理员 is refused for a maintainer with an empty password, but promotion to 操作员
    // goes through.
    pick(child<QComboBox>(m_pages.get(), u"CboName2"_s), 3); // dave, who has no password
    click(m_pages.get(), button);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdFaculty"_s);
    QCOMPARE(onlyMessage().text, text);
    QCOMPARE(roleOf(u"dave"_s), role);
}

// Fills, in order, the old password, the new one and its repetition on the password page.
void TestUserAdmin::typePasswords(const QString& old, const QString& first, const QString& second)
{
    type(m_password.get(), u"TxtPwd1"_s, old);
    type(m_password.get(), u"TxtPwd2"_s, first);
    type(m_password.get(), u"TxtPwd3"_s, second);
}

void TestUserAdmin::changesOfListedMaintainers_data()
{
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("signedInRole");
    QTest::addColumn<QString>("change"); // "delete", or the role to give
    // Position is 1-based, as in the combos shown next to their ids. 0 or anything past the list
    // leaves chosen empty, because QList::value returns a default string.
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message"); // empty: none
    const QString admin = u"admin"_s;
    const QString administrator = u"管理员"_s;
    QTest::newRow("deleting another")
        << admin << administrator << u"delete"_s << 4 << true << u"成功删除用户！"_s;
    QTest::newRow("deleting oneself")
        << admin << administrator << u"delete"_s << 3 << false << u"不能删除自己的帐号！"_s;
    // Guest is refused with no message at all, as are an empty choice and a choice past the list.
    QTest::newRow("deleting Guest")
        << admin << administrator << u"delete"_s << 1 << false << QString();
    QTest::newRow("nobody chosen to delete")
        << admin << administrator << u"delete"_s << 0 << false << QString();
    QTest::newRow("deleting past the list")
        << admin << administrator << u"delete"_s << 9 << false << QString();
    QTest::newRow("deleting while only browsing")
        << u"dave"_s << u"一般用户"_s << u"delete"_s << 2 << false
        << changeRefusal({u"dave"_s, u"一般用户"_s}, BankChange::Users).value_or(u"?"_s);
    QTest::newRow("a role for another")
        << admin << administrator << u"操作员"_s << 4 << true << u"成功修改用户权限！"_s;
    QTest::newRow("a role for oneself")
        << admin << administrator << u"一般用户"_s << 3 << false << u"不能修改自己帐号的权限！"_s;
    QTest::newRow("a role for Guest")
        << admin << administrator << u"操作员"_s << 1 << false << QString();
    QTest::newRow("administrator without a password")
        << admin << administrator << administrator << 4 << false
        << promotionWithoutPasswordText(u"dave"_s);
    // erin at position 5 has a non-empty stored password, so she may become 管理员.
    QTest::newRow("administrator with a password")
        << admin << administrator << administrator << 5 << true << u"成功修改用户权限！"_s;
    QTest::newRow("a role while only browsing")
        << u"dave"_s << u"一般用户"_s << u"操作员"_s << 5 << false
        << changeRefusal({u"dave"_s, u"一般用户"_s}, BankChange::Users).value_or(u"?"_s);
}

// The rules the delete and role pages act by, asked without the pages.
void TestUserAdmin::changesOfListedMaintainers()
{
    QFETCH(QString, signedIn);
    QFETCH(QString, signedInRole);
    QFETCH(QString, change);
    QFETCH(int, position);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    const SignedInMaintainer maintainer{signedIn, signedInRole};
    const QStringList names = userNamesInBank();
    // The name is looked up here, so the rule functions receive both the position and the name
    // that the page would pass.
    const QString chosen = names.value(position - 1);
    const QString roleBefore = roleOf(chosen);
    const UserChange outcome =
        change == u"delete"_s
            ? deleteMaintainer(m_bank->database(), maintainer, position, chosen)
            : changeMaintainerRole(m_bank->database(), maintainer, position, chosen, change);
    QCOMPARE(outcome.changed, changed);
    QCOMPARE(outcome.message ? outcome.message->text : QString(), message);
    if (change == u"delete"_s) {
        // A refused delete leaves the count unchanged. A successful delete removes exactly one
        // row, and that row is the chosen one.
        QCOMPARE(userNamesInBank().size(), names.size() - (changed ? 1 : 0));
        if (!chosen.isEmpty())
            QCOMPARE(userNamesInBank().contains(chosen), !changed);
    } else if (!chosen.isEmpty()) {
        // A refused role change must leave the role exactly as it was before.
        QCOMPARE(roleOf(chosen), changed ? change : roleBefore);
    }
}

void TestUserAdmin::additionRefusals_data()
{
    QTest::addColumn<QString>("signedInRole");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: may be added
    QTest::addColumn<bool>("nameTaken");
    const QString administrator = u"管理员"_s;
    QTest::newRow("a new name") << administrator << u"frank"_s << QString() << false;
    QTest::newRow("ten characters") << administrator << u"abcdefghij"_s << QString() << false;
    QTest::newRow("eleven characters")
        << administrator << u"abcdefghijk"_s << u"用户名不得为空或是超过10位！"_s << false;
    QTest::newRow("empty") << administrator << QString() << u"用户名不得为空或是超过10位！"_s
                           << false;
    QTest::newRow("taken") << administrator << u"bob"_s << u"已经存在此用户"_s << true;
    QTest::newRow("only browsing")
        << u"一般用户"_s << u"frank"_s
        << changeRefusal({u"dave"_s, u"一般用户"_s}, BankChange::Users).value_or(u"?"_s) << false;
}

void TestUserAdmin::additionRefusals()
{
    QFETCH(QString, signedInRole);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(bool, nameTaken);
    // The signed-in name is always dave. Only the role varies, so the "only browsing" row is
    // refused for the role alone.
    const std::optional<AdditionRefusal> refused =
        additionRefusal(m_bank->database(), {u"dave"_s, signedInRole}, name);
    QCOMPARE(refused ? refused->message.text : QString(), refusal);
    // nameTaken is true only when the name already exists, which lets the page select the name for
    // retyping.
    QCOMPARE(refused && refused->nameTaken, nameTaken);
    if (!refused) {
        // When nothing is refused, addMaintainer writes the row directly, proving that the name
        // really can be stored.
        addMaintainer(m_bank->database(), name, u"pw"_s, u"操作员"_s);
        QCOMPARE(roleOf(name), u"操作员"_s);
    }
}

void TestUserAdmin::pagesOpenOnTheirFirstEntry_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("first");
    QTest::newRow("增加用户") << 0 << u"TxtName"_s;
    QTest::newRow("删除用户") << 1 << u"CboName1"_s;
    QTest::newRow("修改用户权限") << 2 << u"CboName2"_s;
}

void TestUserAdmin::pagesOpenOnTheirFirstEntry()
{
    QFETCH(int, tab);
    QFETCH(QString, first);
    m_pages->showTab(tab);
    QVERIFY(m_pages->focusWidget());
    QCOMPARE(m_pages->focusWidget()->objectName(), first);
    if (tab == 0) {
        // The prompt goes as soon as a name is typed.
        auto* name = child<QLineEdit>(m_pages.get(), u"TxtName"_s);
        // The whole prompt is selected, so the first typed character replaces it.
        QCOMPARE(name->selectedText(), name->text());
    }
}

void TestUserAdmin::tabFollowsThePageAfterARoleChosenByArrows()
{
    // The arrow keys move among the role buttons of the active window only.
    m_password->hide();
    m_pages->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pages.get()));
    m_pages->showTab(0);
    child<QLineEdit>(m_pages.get(), u"TxtName"_s)->setFocus();
    const auto focusName = [this] {
        return m_pages->focusWidget() ? m_pages->focusWidget()->objectName() : QString();
    };
    QTest::keyClick(m_pages->focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusName(), u"OptAdd_0"_s);
    // Right both moves focus to the next role button and checks it.
    QTest::keyClick(m_pages->focusWidget(), Qt::Key_Right);
    QCOMPARE(focusName(), u"OptAdd_1"_s);
    QVERIFY(child<QRadioButton>(m_pages.get(), u"OptAdd_1"_s)->isChecked());
    QStringList walked;
    for (int step = 0; step < 2; ++step) {
        QTest::keyClick(m_pages->focusWidget(), Qt::Key_Tab);
        walked << focusName();
    }
    // After an arrow choice, Tab goes on to the page's buttons instead of stepping through the
    // remaining role buttons.
    QCOMPARE(walked, (QStringList{u"CmdAddUser"_s, u"CmdUserCancel_0"_s}));
}

void TestUserAdmin::clickSelectsAndEnterMovesOn_data()
{
    QTest::addColumn<bool>("onPasswordPage");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("next");
    QTest::newRow("TxtName") << false << u"TxtName"_s << u"CmdAddUser"_s;
    QTest::newRow("TxtPwd1") << true << u"TxtPwd1"_s << u"TxtPwd2"_s;
    QTest::newRow("TxtPwd2") << true << u"TxtPwd2"_s << u"TxtPwd3"_s;
    QTest::newRow("TxtPwd3") << true << u"TxtPwd3"_s << u"CmdPwd"_s;
}

void TestUserAdmin::clickSelectsAndEnterMovesOn()
{
    QFETCH(bool, onPasswordPage);
    QFETCH(QString, box);
    QFETCH(QString, next);
    QWidget* page = onPasswordPage ? static_cast<QWidget*>(m_password.get()) : m_pages.get();
    m_pages->showTab(0);
    auto* edit = child<QLineEdit>(page, box);
    // The password boxes start empty, so they get text containing a space. Selecting all of it
    // shows that the click selects the whole text, not one word. TxtName keeps its prompt.
    if (onPasswordPage)
        type(page, box, u"abc def"_s);
    const QString text = edit->text();
    // The cursor is put at the start, so any selection afterwards comes from the click alone.
    edit->setCursorPosition(0);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    QCOMPARE(edit->selectionStart(), 0);
    QCOMPARE(edit->selectionLength(), text.size());

    // Enter moves focus to the next entry or button without pressing anything, so no box may
    // appear.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page->focusWidget()->objectName(), next);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestUserAdmin::passwordRefusals()
{
    QSignalSpy done(m_password.get(), &PasswordPage::done);
    const auto box = [this](const QString& name) {
        return child<QLineEdit>(m_password.get(), name);
    };
    QCOMPARE(box(u"TxtPwd2"_s)->toolTip(), u"点击这里输入新密码"_s);
    QCOMPARE(box(u"TxtPwd3"_s)->echoMode(), QLineEdit::Password);

    // "admin1" differs from "Admin1" only in case and is refused. Only the old-password box is
    // cleared, and the new entries are kept.
    typePasswords(u"admin1"_s, u"New2"_s, u"New2"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_password.get(), u"CmdPwd"_s);
    QCOMPARE(onlyMessage().text, u"原密码输入错误，请重新输入！"_s);
    QCOMPARE(onlyMessage().title, u"密码修改错误提示"_s);
    QCOMPARE(onlyMessage().icon, QMessageBox::Warning);
    QCOMPARE(box(u"TxtPwd1"_s)->text(), QString());
    QCOMPARE(box(u"TxtPwd2"_s)->text(), u"New2"_s);

    MessageBox::clearShown();
    // With the right old password but differing new ones, both new boxes are cleared and the old
    // one is kept.
    typePasswords(u"Admin1"_s, u"New2"_s, u"New3"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_password.get(), u"CmdPwd"_s);
    QCOMPARE(onlyMessage().text, u"两次密码输入不同，请重新输入！"_s);
    QCOMPARE(onlyMessage().title, u"密码错误提示"_s);
    QCOMPARE(onlyMessage().icon, QMessageBox::Warning);
    QCOMPARE(box(u"TxtPwd1"_s)->text(), u"Admin1"_s);
    QCOMPARE(box(u"TxtPwd2"_s)->text(), QString());
    QCOMPARE(box(u"TxtPwd3"_s)->text(), QString());

    // Neither refusal emits done or rewrites admin's stored hash.
    QCOMPARE(done.count(), 0);
    QCOMPARE(storedPasswordOf(u"admin"_s), m_adminHash);
}

void TestUserAdmin::passwordChangeFollowsTheMaintainerAfterDeletions()
{
    // Signed in as the third maintainer, the administrator deletes the second.
    m_pages->showTab(1);
    // Index 1 is bob. Deleting him moves admin from id 3 to id 2 and dave from 4 to 3.
    pick(child<QComboBox>(m_pages.get(), u"CboName1"_s), 1);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_pages.get(), u"CmdDelUser"_s);
    QCOMPARE(userNamesInBank(), (QStringList{u"Guest"_s, u"admin"_s, u"dave"_s, u"erin"_s}));

    MessageBox::clearShown();
    QSignalSpy done(m_password.get(), &PasswordPage::done);
    typePasswords(u"Admin1"_s, u"New2"_s, u"New2"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_password.get(), u"CmdPwd"_s);

    QCOMPARE(onlyMessage().text, u"密码修改成功"_s);
    QCOMPARE(onlyMessage().title, u"密码修改完毕"_s);
    QCOMPARE(done.count(), 1);
    // The change lands on admin by name. dave, who now holds admin's former id, keeps his empty
    // password.
    QVERIFY(verifyPassword(storedPasswordOf(u"admin"_s), u"New2"_s));
    QCOMPARE(storedPasswordOf(u"dave"_s), QString());
    QCOMPARE(storedPasswordOf(u"Guest"_s), QString());
}

void TestUserAdmin::clearTextOldPasswordIsAccepted()
{
    // erin's stored "e5" is plain text, and the old password is checked against it exactly, so
    // "E5" is refused.
    m_maintainer = {u"erin"_s, u"操作员"_s};
    QSignalSpy done(m_password.get(), &PasswordPage::done);
    typePasswords(u"E5"_s, u"New6"_s, u"New6"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_password.get(), u"CmdPwd"_s);
    QCOMPARE(onlyMessage().text, u"原密码输入错误，请重新输入！"_s);
    QCOMPARE(storedPasswordOf(u"erin"_s), u"e5"_s);

    MessageBox::clearShown();
    typePasswords(u"e5"_s, u"New6"_s, u"New6"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(m_password.get(), u"CmdPwd"_s);
    QCOMPARE(onlyMessage().text, u"密码修改成功"_s);
    QCOMPARE(done.count(), 1);
    // Nothing of the old one is left in the clear.
    QVERIFY(verifyPassword(storedPasswordOf(u"erin"_s), u"New6"_s));
}

void TestUserAdmin::emptyNewPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("old");
    QTest::addColumn<Buttons>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("emptied");

    const QString asked = u"两次输入的密码都为空。\r确定让用户dave不设密码吗？不设密码时，"
                          u"任何人不输入密码即可以该用户身份登录。"_s;
    // Empty new entries twice ask for confirmation. Yes empties the password and reports success.
    QTest::newRow("confirmed") << u"dave"_s << u"一般用户"_s << u"d4"_s
                               << Buttons{QMessageBox::Yes, QMessageBox::Ok}
                               << QStringList{asked, u"密码修改成功"_s} << true;
    // No to the question ends the attempt: done is not emitted, and the stored password stays as
    // it was.
    QTest::newRow("not meant") << u"dave"_s << u"一般用户"_s << u"d4"_s << Buttons{QMessageBox::No}
                               << QStringList{asked} << false;
    // For 管理员 an empty new password is refused outright, with no question asked.
    QTest::newRow("administrator")
        << u"admin"_s << u"管理员"_s << u"Admin1"_s << Buttons{QMessageBox::Ok}
        << QStringList{u"管理员必须设置密码：管理员可以增加、删除用户和修改用户权限，没有密码时"
                       u"任何人不输入密码即可以管理员身份登录。请重新输入！"_s}
        << false;
}

void TestUserAdmin::emptyNewPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, old);
    QFETCH(Buttons, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, emptied);
    // dave gets a password first, so that emptying it shows.
    setUserPassword(m_bank->database(), u"dave"_s, u"d4"_s);
    // Read after the setup, so for dave it is what setUserPassword stored.
    const QString before = storedPasswordOf(name);
    m_maintainer = {name, role};
    QSignalSpy done(m_password.get(), &PasswordPage::done);
    typePasswords(old, QString(), QString());
    for (QMessageBox::StandardButton answer : answers)
        MessageBox::queueAnswer(answer);
    click(m_password.get(), u"CmdPwd"_s);

    QStringList shownTexts;
    for (const ShownMessage& message : MessageBox::shown())
        shownTexts << message.text;
    QCOMPARE(shownTexts, texts);
    QCOMPARE(done.count(), emptied ? 1 : 0);
    // Only a confirmed emptying leaves an empty stored value. Otherwise the value is byte-for-byte
    // what it was.
    QCOMPARE(storedPasswordOf(name), emptied ? QString() : before);
}

QTEST_MAIN(TestUserAdmin)
#include "tst_useradmin.moc"
