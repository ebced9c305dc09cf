/*
 * Qt Test suite for maintainer sign-in. It covers the rights each role gets, signInMaintainer by
 * list index and password, the upgrade of a clear-text stored password to a hash, the outcomes of
 * changeOwnPassword, and the Frm_Access window. Before each test, init() writes a bank built by
 * maintainersBank into a fresh temporary folder and opens it into m_bank. cleanup() requires every
 * queued message answer to have been used and every box to have been answered, then closes the
 * bank. Tests that need other users or pictures replace m_bank through emplace with a bank in
 * their own folder.
 */
#include "desk/maintenance/Frm_Access.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/MaintainerSignIn.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/PasswordHash.h"
#include "store/UserTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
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

// Lets PasswordChange be held in a QVariant, which the data-table column in ownPasswordChange_data
// needs.
Q_DECLARE_METATYPE(korv::desk::PasswordChange)

namespace {

using Maintainer = std::optional<SignedInMaintainer>;

// Guest without a password, an administrator with a hashed one, and an operator
// whose password a bank made elsewhere holds in the clear.
BankContent maintainersBank(const QString& adminHash)
{
    BankContent content = bankWith({2, 0, 0, 0});
    // The order of these users is the list order in the window and the index order
    // signInMaintainer uses: 0 Guest, 1 admin, 2 op, 3 张老师.
    content.users = {{1, u"Guest"_s, QString(), u"一般用户"_s},
                     {2, u"admin"_s, adminHash, u"管理员"_s},
                     {3, u"op"_s, u"abc"_s, u"操作员"_s},
                     {4, u"张老师"_s, QString(), u"审核员"_s}};
    return content;
}

QString storedPasswordOf(Database& database, const QString& name)
{
    const std::optional<UserRecord> user = findUser(database, name);
    // A missing user yields a text no password equals, so the comparison fails visibly.
    return user ? user->userpassword : u"<no such user>"_s;
}

// Picks list entry `index` with the arrow keys, as a maintainer does.
void pick(QComboBox* list, int index)
{
    // If the entry is already current, the first key steps off it so that the loops below reach it
    // again by key. For example, index 0 with 0 current gives Down to 1, then Up back to 0.
    if (list->currentIndex() == index)
        QTest::keyClick(list, index > 0 ? Qt::Key_Up : Qt::Key_Down);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rightsOfRoles_data();
    void rightsOfRoles();
    void signInCheck_data();
    void signInCheck();
    void clearTextPasswordIsHashedOnFirstSignIn();
    void ownPasswordChange_data();
    void ownPasswordChange();

    void everyShowingListsEachMaintainerOnce();
    void withNoMaintainerTheListHasTheFocus();
    void untouchedListSignsInFirstMaintainer();
    void typedNameIsNotLookedUp();
    void chosenEntrySignsInThatMaintainer();
    void wrongPasswordKeepsWindowWithPasswordSelected();
    void enterInPasswordOnlyMovesToSignIn();
    void doubleClickSelectsPassword();
    void backLeavesTheWindow();
    void backgroundIsTheFifthPictureAndNothingIsWritten_data();
    void backgroundIsTheFifthPictureAndNothingIsWritten();
    void missingPictureDoesNotStopTheWindow_data();
    void missingPictureDoesNotStopTheWindow();

private:
    std::unique_ptr<Frm_Access> showWindow();
    QLineEdit* password(QWidget* window) { return child<QLineEdit>(window, u"TxtPwd"_s); }
    QComboBox* names(QWidget* window) { return child<QComboBox>(window, u"CboName"_s); }

    // The hash is made once in initTestCase and used both to build the bank and to check that
    // admin's stored value is left unchanged.
    QString m_adminHash;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Held in an optional so that a test can swap in another bank with emplace and cleanup can
    // close it with reset.
    std::optional<QuestionBank> m_bank;
};

void TestSignIn::initTestCase()
{
    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
    m_adminHash = hashPassword(u"Secret1"_s);
}

void TestSignIn::init()
{
    MessageBox::clearShown();
    // A new folder for every test keeps changes to stored passwords from carrying over into the
    // next test.
    m_folder = std::make_unique<QTemporaryDir>();
    DeskState state;
    m_bank.emplace(openQuestionBank(writeBank(m_folder->path(), maintainersBank(m_adminHash)),
                                    suiteKey(), state));
}

void TestSignIn::cleanup()
{
    // A queued answer that was never used, or a box that got no answer, fails the test.
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    m_bank.reset();
}

void TestSignIn::rightsOfRoles_data()
{
    QTest::addColumn<QString>("faculty");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("users");
    // Only the first two roles lose rights. Every other string, including an empty one and a known
    // role with a trailing blank, gets both rights, so matching is exact.
    QTest::newRow("一般用户") << u"一般用户"_s << false << false;
    QTest::newRow("操作员") << u"操作员"_s << true << false;
    QTest::newRow("管理员") << u"管理员"_s << true << true;
    QTest::newRow("another role") << u"审核员"_s << true << true;
    QTest::newRow("empty") << QString() << true << true;
    QTest::newRow("trailing blank") << u"操作员 "_s << true << true;
}

void TestSignIn::rightsOfRoles()
{
    QFETCH(QString, faculty);
    QFETCH(bool, records);
    QFETCH(bool, users);
    QCOMPARE(rightsFor(faculty), (MaintainerRights{records, users}));
}

void TestSignIn::signInCheck_data()
{
    QTest::addColumn<int>("chosenIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    // An empty expected name means sign-in must fail.
    const QString none;
    // Index -1 (no entry chosen) falls back to Guest, the first user, who has no password; so
    // Secret1 fails in the next row.
    QTest::newRow("no entry chosen, empty box: Guest")
        << -1 << QString() << u"Guest"_s << u"一般用户"_s;
    QTest::newRow("no entry chosen takes Guest's password") << -1 << u"Secret1"_s << none << none;
    QTest::newRow("hashed password") << 1 << u"Secret1"_s << u"admin"_s << u"管理员"_s;
    QTest::newRow("hashed, other case") << 1 << u"secret1"_s << none << none;
    QTest::newRow("hashed, empty box") << 1 << QString() << none << none;
    // Passwords are compared exactly, so a trailing blank or a change of case fails.
    QTest::newRow("hashed, with a blank") << 1 << u"Secret1 "_s << none << none;
    QTest::newRow("clear text") << 2 << u"abc"_s << u"op"_s << u"操作员"_s;
    QTest::newRow("clear text, other case") << 2 << u"ABC"_s << none << none;
    QTest::newRow("empty password, typed one") << 3 << u"x"_s << none << none;
    QTest::newRow("role outside the three") << 3 << QString() << u"张老师"_s << u"审核员"_s;
    // Index 4 is one past the four users and yields no maintainer.
    QTest::newRow("past the last") << 4 << QString() << none << none;
}

void TestSignIn::signInCheck()
{
    QFETCH(int, chosenIndex);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, role);
    const Maintainer expected =
        name.isEmpty() ? Maintainer() : Maintainer(SignedInMaintainer{name, role});
    QCOMPARE(signInMaintainer(m_bank->database(), chosenIndex, typed), expected);
}

void TestSignIn::clearTextPasswordIsHashedOnFirstSignIn()
{
    Database& database = m_bank->database();
    // A failed attempt leaves op's clear-text password as it was.
    QVERIFY(!signInMaintainer(database, 2, u"ABC"_s));
    QCOMPARE(storedPasswordOf(database, u"op"_s), u"abc"_s);

    // The first successful sign-in rewrites op's password as a hash that verifies the same text,
    // and admin's hash is not touched.
    QVERIFY(signInMaintainer(database, 2, u"abc"_s));
    const QString stored = storedPasswordOf(database, u"op"_s);
    QVERIFY(isPasswordHash(stored));
    QVERIFY(verifyPassword(stored, u"abc"_s));
    QCOMPARE(storedPasswordOf(database, u"admin"_s), m_adminHash);

    // After the upgrade the same password still signs in, and case still matters.
    QCOMPARE(signInMaintainer(database, 2, u"abc"_s), Maintainer({u"op"_s, u"操作员"_s}));
    QVERIFY(!signInMaintainer(database, 2, u"ABC"_s));
}

void TestSignIn::ownPasswordChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<bool>("emptyConfirmed");
    QTest::addColumn<PasswordChange>("expected");
    QTest::addColumn<QString>("opensAfter"); // the password that opens the record then

    const auto changed = PasswordChange::Changed;
    const auto wrongOld = PasswordChange::WrongOldPassword;
    const auto differ = PasswordChange::NewPasswordsDiffer;
    const auto forbidden = PasswordChange::EmptyForbidden;
    QTest::newRow("hashed") << u"admin"_s << u"Secret1"_s << u"New2"_s << u"New2"_s << false
                            << changed << u"New2"_s;
    QTest::newRow("old in other case") << u"admin"_s << u"secret1"_s << u"New2"_s << u"New2"_s
                                       << false << wrongOld << u"Secret1"_s;
    QTest::newRow("new ones differ")
        << u"admin"_s << u"Secret1"_s << u"New2"_s << u"New3"_s << false << differ << u"Secret1"_s;
    // The old password is checked before the two new ones are compared.
    QTest::newRow("wrong old told before differing new ones")
        << u"admin"_s << u"x"_s << u"New2"_s << u"New3"_s << false << wrongOld << u"Secret1"_s;
    // op held abc in clear text. A confirmed empty new password succeeds, and afterwards the empty
    // password opens the record.
    QTest::newRow("clear text old, emptied on purpose")
        << u"op"_s << u"abc"_s << QString() << QString() << true << changed << QString();
    // Without confirmation an empty new password is reported as EmptyToConfirm and nothing
    // changes.
    QTest::newRow("clear text old, emptied unconfirmed")
        << u"op"_s << u"abc"_s << QString() << QString() << false << PasswordChange::EmptyToConfirm
        << u"abc"_s;
    QTest::newRow("administrator emptied, even on purpose")
        << u"admin"_s << u"Secret1"_s << QString() << QString() << true << forbidden
        << u"Secret1"_s;
    // A role outside the three administers users, so it keeps a password too.
    QTest::newRow("unknown role emptied")
        << u"张老师"_s << QString() << QString() << QString() << true << forbidden << QString();
    // Guest has no password, so an empty old one is accepted; typing any old one fails in the next
    // row.
    QTest::newRow("none yet") << u"Guest"_s << QString() << u"g1"_s << u"g1"_s << false << changed
                              << u"g1"_s;
    QTest::newRow("none yet, one typed")
        << u"Guest"_s << u"g"_s << u"g1"_s << u"g1"_s << false << wrongOld << QString();
    // A name not in the bank is reported as a wrong old password.
    QTest::newRow("name not in the bank")
        << u"nobody"_s << QString() << u"g1"_s << u"g1"_s << false << wrongOld << QString();
}

void TestSignIn::ownPasswordChange()
{
    QFETCH(QString, name);
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(bool, emptyConfirmed);
    QFETCH(PasswordChange, expected);
    QFETCH(QString, opensAfter);
    Database& database = m_bank->database();
    QCOMPARE(changeOwnPassword(database, name, old, fresh, again, emptyConfirmed), expected);
    const std::optional<UserRecord> user = findUser(database, name);
    // The check on which password now opens the record runs only when the user exists.
    if (user)
        QVERIFY(passwordOpens(database, *user, opensAfter));
    // The others keep theirs.
    if (name != u"admin"_s)
        QCOMPARE(storedPasswordOf(database, u"admin"_s), m_adminHash);
}

std::unique_ptr<Frm_Access> TestSignIn::showWindow()
{
    // The returned window is destroyed when the test ends, before cleanup resets the m_bank it was
    // built on.
    auto window = std::make_unique<Frm_Access>(*m_bank);
    window->show();
    return window;
}

void TestSignIn::everyShowingListsEachMaintainerOnce()
{
    auto window = showWindow();
    const QStringList expected = {u"Guest"_s, u"admin"_s, u"op"_s, u"张老师"_s};
    // Over three showings the list is rebuilt without duplicates, Guest is current again and the
    // password box is emptied and focused, even after text was left in it and the focus was moved
    // to CmdEnter.
    for (int showing = 0; showing < 3; ++showing) {
        QStringList listed;
        for (int i = 0; i < names(window.get())->count(); ++i)
            listed << names(window.get())->itemText(i);
        QCOMPARE(listed, expected);
        QCOMPARE(names(window.get())->currentText(), u"Guest"_s);
        QVERIFY(password(window.get())->text().isEmpty());
        // What is typed first is the password, also after 重新登录.
        QCOMPARE(window->focusWidget(), password(window.get()));

        type(window.get(), u"TxtPwd"_s, u"left behind"_s);
        child<QWidget>(window.get(), u"CmdEnter"_s)->setFocus();
        window->hide();
        window->show();
    }
    // A maintainer added meanwhile appears at the next showing.
    addUser(m_bank->database(), u"new"_s, QString(), u"操作员"_s);
    window->hide();
    window->show();
    QCOMPARE(names(window.get())->count(), 5);
    QCOMPARE(names(window.get())->itemText(4), u"new"_s);
}

void TestSignIn::withNoMaintainerTheListHasTheFocus()
{
    BankContent noOne = maintainersBank(m_adminHash);
    // With no users in the bank, the focus goes to the name list instead of the password box.
    noOne.users.clear();
    QTemporaryDir folder;
    DeskState state;
    m_bank.emplace(openQuestionBank(writeBank(folder.path(), noOne), suiteKey(), state));
    auto window = showWindow();
    QCOMPARE(window->focusWidget(), names(window.get()));
}

void TestSignIn::untouchedListSignsInFirstMaintainer()
{
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    // The untouched list with an empty password signs in Guest, emits the name and the role, hides
    // the window and shows no message.
    click(window.get(), u"CmdEnter"_s);
    QCOMPARE(signedIn.count(), 1);
    QCOMPARE(signedIn[0], (QVariantList{u"Guest"_s, u"一般用户"_s}));
    QVERIFY(!window->isVisible());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestSignIn::typedNameIsNotLookedUp()
{
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    // Picking admin and then editing the text back to admin still counts as typed text. Sign-in
    // fails with one message, and the list returns to Guest.
    pick(names(window.get()), 1);
    // Typing after a choice undoes it, even when the text spells a listed name.
    QTest::keyClick(names(window.get())->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(names(window.get())->lineEdit(), u"n"_s);
    QCOMPARE(names(window.get())->currentText(), u"admin"_s);
    type(window.get(), u"TxtPwd"_s, u"Secret1"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window.get(), u"CmdEnter"_s);

    QCOMPARE(signedIn.count(), 0);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(names(window.get())->currentText(), u"Guest"_s);
}

void TestSignIn::chosenEntrySignsInThatMaintainer()
{
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    // Entry 3 has an empty password, so CmdEnter signs it in without typing. The second sign-in
    // follows after picking admin.
    pick(names(window.get()), 3);
    click(window.get(), u"CmdEnter"_s);
    pick(names(window.get()), 1);
    type(window.get(), u"TxtPwd"_s, u"Secret1"_s);
    click(window.get(), u"CmdEnter"_s);

    QCOMPARE(signedIn.count(), 2);
    QCOMPARE(signedIn[0], (QVariantList{u"张老师"_s, u"审核员"_s}));
    QCOMPARE(signedIn[1], (QVariantList{u"admin"_s, u"管理员"_s}));
}

void TestSignIn::wrongPasswordKeepsWindowWithPasswordSelected()
{
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    pick(names(window.get()), 1);
    type(window.get(), u"TxtPwd"_s, u"SECRET1"_s);
    MessageBox::queueAnswer(QMessageBox::Ok);
    click(window.get(), u"CmdEnter"_s);

    QCOMPARE(signedIn.count(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage message = MessageBox::shown().constFirst();
    QCOMPARE(message.text, u"密码输入错误，请重新输入！"_s);
    QCOMPARE(message.title, u"登录错误"_s);
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window->focusWidget(), password(window.get()));
    QCOMPARE(password(window.get())->text(), u"SECRET1"_s);
    // All seven characters of the wrong password are selected, so retyping replaces them, and the
    // chosen name is kept.
    QCOMPARE(password(window.get())->selectionLength(), 7);
    QCOMPARE(names(window.get())->currentText(), u"admin"_s);
}

void TestSignIn::enterInPasswordOnlyMovesToSignIn()
{
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    // Return in the password box only moves the focus to CmdEnter, and the box keeps hiding what
    // was typed.
    QTest::keyClick(password(window.get()), Qt::Key_Return);
    QCOMPARE(signedIn.count(), 0);
    QCOMPARE(window->focusWidget()->objectName(), u"CmdEnter"_s);
    QCOMPARE(password(window.get())->echoMode(), QLineEdit::Password);
}

void TestSignIn::doubleClickSelectsPassword()
{
    auto window = showWindow();
    type(window.get(), u"TxtPwd"_s, u"ab cd"_s);
    password(window.get())->setCursorPosition(0);
    // A double-click selects all five characters, across the blank, not just the word under the
    // pointer.
    QTest::mouseDClick(password(window.get()), Qt::LeftButton, {}, QPoint(4, 8));
    QCOMPARE(password(window.get())->selectionStart(), 0);
    QCOMPARE(password(window.get())->selectionLength(), 5);
}

void TestSignIn::backLeavesTheWindow()
{
    auto window = showWindow();
    QSignalSpy back(window.get(), &Frm_Access::backRequested);
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    // Back emits backRequested, signs no one in and hides the window.
    click(window.get(), u"CmdBack"_s);
    QCOMPARE(back.count(), 1);
    QCOMPARE(signedIn.count(), 0);
    QVERIFY(!window->isVisible());
}

void TestSignIn::backgroundIsTheFifthPictureAndNothingIsWritten_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("folder open for writing") << false;
    // As installed: a signed-in maintainer still gets the picture.
    QTest::newRow("read-only folder") << true;
}

void TestSignIn::backgroundIsTheFifthPictureAndNothingIsWritten()
{
    QFETCH(bool, readOnly);
    const QString folder = m_folder->path();
    const QFile::Permissions permissions = QFile::permissions(folder);
    // The scope guard restores the saved permissions even when a failed check leaves the test
    // early, so the temporary folder can be removed.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, permissions); });
    if (readOnly)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // This snapshot is compared after sign-in to show that showing the window and signing in write
    // nothing to the folder.
    const QMap<QString, QByteArray> before = folderContent(folder);

    auto window = showWindow();
    // Every picture of the bank decodes, so only its pixels tell the fifth from the others.
    const QImage picture = QImage::fromData(maintainersBank(m_adminHash).pictures.at(4));
    QVERIFY(!picture.isNull());
    const QImage drawn = window->grab().toImage();
    // Drawn to fill the window: the corners show the picture's corners.
    const QImage scaled = picture.scaled(drawn.size());
    // Two points inset from opposite corners are compared by QColor::name(), which ignores alpha.
    for (const QPoint corner : {QPoint(3, 3), QPoint(drawn.width() - 4, drawn.height() - 4)})
        QCOMPARE(QColor(drawn.pixel(corner)).name(), QColor(scaled.pixel(corner)).name());
    QCOMPARE(window->windowTitle(), u"题库登录"_s);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    click(window.get(), u"CmdEnter"_s);
    QCOMPARE(signedIn.count(), 1);
    QCOMPARE(folderContent(folder), before);
}

void TestSignIn::missingPictureDoesNotStopTheWindow_data()
{
    QTest::addColumn<QList<QByteArray>>("pictures");
    const QList<QByteArray> stored = maintainersBank(m_adminHash).pictures;
    // The first row keeps only pictures 0 to 3; the second replaces the fifth with bytes that do
    // not decode and keeps the rest.
    QTest::newRow("no fifth row") << stored.first(4);
    QTest::newRow("fifth not a picture")
        << (stored.first(4) << "not a picture"_ba << stored.mid(5));
}

void TestSignIn::missingPictureDoesNotStopTheWindow()
{
    QFETCH(QList<QByteArray>, pictures);
    BankContent content = maintainersBank(m_adminHash);
    content.pictures = pictures;
    QTemporaryDir folder;
    DeskState state;
    m_bank.emplace(openQuestionBank(writeBank(folder.path(), content), suiteKey(), state));
    auto window = showWindow();
    QSignalSpy signedIn(window.get(), &Frm_Access::signedIn);
    QVERIFY(window->isVisible());
    // With no usable fifth picture the corner shows the palette's window colour, and sign-in still
    // works.
    QCOMPARE(QColor(window->grab().toImage().pixel(3, 3)),
             window->palette().color(QPalette::Window));
    click(window.get(), u"CmdEnter"_s);
    QCOMPARE(signedIn.count(), 1);
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
