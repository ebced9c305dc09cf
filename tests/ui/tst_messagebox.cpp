/*
 * Tests the program's MessageBox and InputBox wrappers in two ways: in test mode, and with the
 * real Qt dialogs. In test mode, show and ask return a queued answer, or the box's default, and
 * record what they were asked to display. With the real dialogs, keys are sent by whenShown while
 * the dialog's exec() runs. init empties the records before each test. cleanup turns test mode off
 * and requires every queued answer to have been used, so a test that queues more than it shows
 * fails. The real-box tests check what a user sees: line breaks turned into LF, plain text, the
 * application name as the fallback title, and a box wide enough for its title.
 */
#include "ui/InputBox.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;
using korv::ui::InputBox;
using korv::ui::MessageBox;

// QTest data columns and QFETCH need the type registered with QMetaType, so Dismissal can serve as
// a column in refusedDismissalWaitsForAButton_data.
Q_DECLARE_METATYPE(korv::ui::MessageBox::Dismissal)

namespace {

// Mixes a lone CR with a CRLF. The real dialogs show each break as a single LF, as displayedText
// does, while the records keep crText unchanged.
const QString crText = u"第一行\r第二行\r\n第三行"_s;
const QString displayedText = u"第一行\n第二行\n第三行"_s;

// Runs inside the exec() of the dialog about to open. Whatever is still open afterwards
// is hidden, which ends its exec(), so a failing test fails instead of hanging.
template <typename Dialog, typename Act> void whenShown(Act act)
{
    // A zero-delay single shot runs only once an event loop spins, which here is the exec() of the
    // box opened by the next call. whenShown must therefore be called before show or ask.
    QTimer::singleShot(0, qApp, [act] {
        // If the active modal widget is not a Dialog, qobject_cast yields null, act is skipped and
        // the QVERIFY below fails the test.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog)
            act(dialog);
        // Hides whatever modal act left open. If act already closed the dialog, there may be
        // nothing to hide.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
        // QVERIFY here returns only from the lambda. The test goes on, and its later checks then
        // meet values that act never set.
        QVERIFY(dialog);
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void unansweredBoxTakesItsDefault_data();
    void unansweredBoxTakesItsDefault();
    void queuedAnswersComeBackInOrder();
    void realBoxAnswersKeysAsOnWindows_data();
    void realBoxAnswersKeysAsOnWindows();
    void boxIsAsWideAsItsTitle();
    void refusedDismissalWaitsForAButton_data();
    void refusedDismissalWaitsForAButton();

    void queuedInput_data();
    void queuedInput();
    void realInputBox_data();
    void realInputBox();
};

void TestMessageBox::initTestCase()
{
    // The application name becomes the title whenever none is given, which is what the "korvane"
    // titles in the rows and checks expect.
    QCoreApplication::setApplicationName(u"korvane"_s);
}

void TestMessageBox::init()
{
    MessageBox::clearShown();
    InputBox::clearShown();
}

void TestMessageBox::cleanup()
{
    // Test mode goes off after every test, so a real-box test gets real dialogs. The tests that
    // need test mode turn it on themselves.
    MessageBox::setTestMode(false);
    InputBox::setTestMode(false);
    // A queued answer left over means a box the test expected was never shown.
    QCOMPARE(MessageBox::queuedAnswerCount(), 0);
    QCOMPARE(InputBox::queuedAnswerCount(), 0);
}

void TestMessageBox::unansweredBoxTakesItsDefault_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QMessageBox::StandardButton>("expected");

    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    // With only OK, NoButton as the default still answers Ok, and the empty title is recorded as
    // the application name.
    QTest::newRow("empty title shows the program")
        << QString() << u"korvane"_s << QMessageBox::Information
        << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::NoButton
        << QMessageBox::Ok;
    QTest::newRow("yes/no starts on yes") << u"交卷"_s << u"交卷"_s << QMessageBox::Question
                                          << yesNo << QMessageBox::NoButton << QMessageBox::Yes;
    QTest::newRow("default button kept") << u"交卷"_s << u"交卷"_s << QMessageBox::Question << yesNo
                                         << QMessageBox::No << QMessageBox::No;
    // Cancel is not on the box, so it is ignored as a default and the answer falls back to Yes, as
    // with NoButton.
    QTest::newRow("default not on the box ignored")
        << QString() << u"korvane"_s << QMessageBox::Question << yesNo << QMessageBox::Cancel
        << QMessageBox::Yes;
    QTest::newRow("ok before cancel")
        << QString() << u"korvane"_s << QMessageBox::Warning
        << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::NoButton << QMessageBox::Ok;
    QTest::newRow("retry before cancel") << u"错误"_s << u"错误"_s << QMessageBox::Critical
                                         << (QMessageBox::Retry | QMessageBox::Cancel)
                                         << QMessageBox::NoButton << QMessageBox::Retry;
}

void TestMessageBox::unansweredBoxTakesItsDefault()
{
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QMessageBox::StandardButton, expected);

    MessageBox::setTestMode(true);
    // ignoreMessage also fails the test if no warning matches, so the warning about the missing
    // answer is required, not just tolerated.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"without a queued answer"_s));
    QCOMPARE(MessageBox::show(nullptr, crText, title, icon, buttons, defaultButton), expected);

    // Counts the shows that fell back on a default instead of a queued answer.
    QCOMPARE(MessageBox::unansweredCount(), 1);
    const QList<korv::ui::ShownMessage> shown = MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    // The record keeps the text as passed, CR included, but keeps the title as shown, with the
    // program's name in place of an empty one.
    QCOMPARE(shown[0].text, crText);
    QCOMPARE(shown[0].title, shownTitle);
    QCOMPARE(shown[0].icon, icon);
    QCOMPARE(shown[0].buttons, buttons);
}

void TestMessageBox::queuedAnswersComeBackInOrder()
{
    // Test mode would answer Yes to both, so only the queue can give No first.
    MessageBox::setTestMode(true);
    // Answers come back first in, first out: No for the first show, Yes for the second.
    MessageBox::queueAnswer(QMessageBox::No);
    MessageBox::queueAnswer(QMessageBox::Yes);

    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    QCOMPARE(MessageBox::show(nullptr, u"退出考试？"_s, {}, QMessageBox::Question, yesNo),
             QMessageBox::No);
    QCOMPARE(MessageBox::show(nullptr, u"交卷？"_s, {}, QMessageBox::Question, yesNo),
             QMessageBox::Yes);
    QCOMPARE(MessageBox::unansweredCount(), 0);
    QCOMPARE(MessageBox::shown().size(), 2);
    QCOMPARE(MessageBox::shown()[1].text, u"交卷？"_s);
}

void TestMessageBox::realBoxAnswersKeysAsOnWindows_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<QMessageBox::StandardButton>("expected");

    const QMessageBox::StandardButtons ok = QMessageBox::Ok;
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
    // Enter takes the default button. Escape takes OK alone, No on yes/no, and Cancel when Cancel
    // is present.
    QTest::newRow("enter on ok") << ok << QMessageBox::NoButton << int(Qt::Key_Return)
                                 << QMessageBox::Ok;
    QTest::newRow("escape on ok") << ok << QMessageBox::NoButton << int(Qt::Key_Escape)
                                  << QMessageBox::Ok;
    QTest::newRow("enter on yes/no")
        << yesNo << QMessageBox::NoButton << int(Qt::Key_Return) << QMessageBox::Yes;
    // Key_Enter is the keypad's key. With No as the default, it must answer No just as Return
    // would.
    QTest::newRow("enter on yes/no, no default")
        << yesNo << QMessageBox::No << int(Qt::Key_Enter) << QMessageBox::No;
    QTest::newRow("escape on yes/no")
        << yesNo << QMessageBox::NoButton << int(Qt::Key_Escape) << QMessageBox::No;
    QTest::newRow("escape on yes/no/cancel")
        << yesNoCancel << QMessageBox::NoButton << int(Qt::Key_Escape) << QMessageBox::Cancel;
}

void TestMessageBox::realBoxAnswersKeysAsOnWindows()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(int, key);
    QFETCH(QMessageBox::StandardButton, expected);

    // Captured by reference and filled inside exec(); they are read only after show has returned.
    QString displayed;
    Qt::TextFormat format = Qt::AutoText;
    QString windowTitle;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        displayed = box->text();
        format = box->textFormat();
        windowTitle = box->windowTitle();
        QTest::keyClick(box, Qt::Key(key));
    });
    const QMessageBox::StandardButton answer =
        MessageBox::show(nullptr, crText, {}, QMessageBox::Question, buttons, defaultButton);

    QCOMPARE(answer, expected);
    QCOMPARE(displayed, displayedText);
    // The box must display the text literally, not as rich text.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(windowTitle, u"korvane"_s);
    QCOMPARE(MessageBox::shown().size(), 1);
    // Even a real box is recorded, with the text as passed.
    QCOMPARE(MessageBox::shown()[0].text, crText);
}

// A short text under a longer title: the title bar would cut the title short.
void TestMessageBox::boxIsAsWideAsItsTitle()
{
    const QString title = u"权限修改失败提示"_s;
    int width = 0;
    int titleWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        width = box->width();
        QFont bold = box->font();
        // The title is measured in the box's own font made bold.
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The answer is not checked; Return only closes the box.
    MessageBox::show(nullptr, u"好"_s, title, QMessageBox::NoIcon);
    // A nonzero width proves the lambda ran and measured the title.
    QVERIFY(titleWidth > 0);
    // The title, the title bar's icon and close box, and a margin.
    QVERIFY2(width >= titleWidth + 64, qPrintable(u"%1 < %2 + 64"_s.arg(width).arg(titleWidth)));
}

void TestMessageBox::refusedDismissalWaitsForAButton_data()
{
    // Dismissal tells show whether Escape and window closing answer the box or are refused.
    QTest::addColumn<MessageBox::Dismissal>("dismissal");
    QTest::addColumn<bool>("byEscape"); // else closed by the window system (Alt+F4)
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<QMessageBox::StandardButton>("expected");

    const auto answers = MessageBox::Dismissal::Answers;
    const auto refused = MessageBox::Dismissal::Refused;
    // When dismissals answer, both Escape and a close give No, the escape button of a yes/no box.
    QTest::newRow("escape answers no") << answers << true << false << QMessageBox::No;
    QTest::newRow("alt+f4 answers no") << answers << false << false << QMessageBox::No;
    // Left open, the box then takes Enter: its default, Yes.
    QTest::newRow("escape refused") << refused << true << true << QMessageBox::Yes;
    QTest::newRow("alt+f4 refused") << refused << false << true << QMessageBox::Yes;
}

void TestMessageBox::refusedDismissalWaitsForAButton()
{
    QFETCH(MessageBox::Dismissal, dismissal);
    QFETCH(bool, byEscape);
    QFETCH(bool, stillOpen);
    QFETCH(QMessageBox::StandardButton, expected);

    bool open = false;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        if (byEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            // setSpontaneous marks the close event as coming from the window system, as Alt+F4's
            // would. notify delivers it to the box at once.
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::instance()->notify(box, &close);
        }
        // A box still visible after the attempt refused it. Return then answers, so Yes in the
        // result also shows that the refusal happened.
        open = box->isVisible();
        if (open)
            QTest::keyClick(box, Qt::Key_Return);
    });
    const QMessageBox::StandardButton answer =
        MessageBox::show(nullptr, u"要继续这次考试吗？"_s, {}, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, dismissal);
    QCOMPARE(open, stillOpen);
    QCOMPARE(answer, expected);
}

void TestMessageBox::queuedInput_data()
{
    QTest::addColumn<bool>("queue");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("unanswered");

    // A queued empty string is an answer, not a cancel. Only a queued nullopt cancels.
    QTest::newRow("typed") << true << u"张三"_s << false << u"张三"_s << false << 0;
    QTest::newRow("emptied, not cancelled")
        << true << QString() << false << QString() << false << 0;
    QTest::newRow("cancelled") << true << QString() << true << QString() << true << 0;
    // With nothing queued, ask returns its default text and counts one unanswered box.
    QTest::newRow("nothing queued keeps default")
        << false << QString() << false << u"默认"_s << false << 1;
}

void TestMessageBox::queuedInput()
{
    QFETCH(bool, queue);
    QFETCH(QString, answer);
    QFETCH(bool, cancel);
    QFETCH(QString, expected);
    QFETCH(bool, cancelled);
    QFETCH(int, unanswered);

    InputBox::setTestMode(true);
    if (queue)
        InputBox::queueAnswer(cancel ? std::nullopt : std::optional<QString>(answer));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"without a queued answer"_s));

    const std::optional<QString> result =
        InputBox::ask(nullptr, u"请输入密码：\r（区分大小写）"_s, {}, u"默认"_s, true);

    QCOMPARE(!result.has_value(), cancelled);
    QCOMPARE(result.value_or(QString()), expected);
    QCOMPARE(InputBox::unansweredCount(), unanswered);
    QCOMPARE(InputBox::shown().size(), 1);
    const korv::ui::ShownInput shown = InputBox::shown()[0];
    // The prompt is recorded with its CR as passed. The empty title is recorded as the application
    // name.
    QCOMPARE(shown.prompt, u"请输入密码：\r（区分大小写）"_s);
    QCOMPARE(shown.title, u"korvane"_s);
    QCOMPARE(shown.defaultText, u"默认"_s);
    QVERIFY(shown.masked);
}

void TestMessageBox::realInputBox_data()
{
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("cancelled");

    // Typing "secret" must leave exactly "secret", so the typed text replaces the default rather
    // than adding to it.
    QTest::newRow("masked, typing replaces default")
        << true << u"secret"_s << int(Qt::Key_Return) << u"secret"_s << false;
    QTest::newRow("enter keeps default")
        << false << QString() << int(Qt::Key_Return) << u"默认"_s << false;
    // Escape cancels even after typing, so ask returns no value at all.
    QTest::newRow("escape cancels")
        << false << u"abc"_s << int(Qt::Key_Escape) << QString() << true;
}

void TestMessageBox::realInputBox()
{
    QFETCH(bool, masked);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(bool, cancelled);

    // NoEcho is neither expected outcome, so a lambda that never ran cannot pass the echo check.
    QLineEdit::EchoMode echoMode = QLineEdit::NoEcho;
    QString prompt;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit);
        echoMode = edit->echoMode();
        // The prompt label's text, to check that the CR was shown as a line break.
        prompt = dialog->findChild<QLabel*>()->text();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key(key));
    });
    const std::optional<QString> result =
        InputBox::ask(nullptr, u"考号：\r姓名："_s, u"登录"_s, u"默认"_s, masked);

    // Masked input must echo as Password, and unmasked input as Normal.
    QCOMPARE(echoMode, masked ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(prompt, u"考号：\n姓名："_s);
    QCOMPARE(!result.has_value(), cancelled);
    QCOMPARE(result.value_or(QString()), expected);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
