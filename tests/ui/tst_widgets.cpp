/*
 * Tests the widget helpers through Qt Test: twips converted to pixels, carriage-return text, fixed
 * window flags, fonts, fitting windows to the screen, Enter on buttons, and program start-up with
 * its settings file. Each slot builds its own widgets on the stack, so no widget outlives its row.
 * Some helpers act on the whole application. That is why the Enter filter is installed only once
 * per process, and why startProgram is declared last, since Qt Test runs slots in the order they
 * are declared.
 */
#include "store/DatabaseKey.h"
#include "ui/CrText.h"
#include "ui/EnterPressesButtons.h"
#include "ui/FitRules.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"
#include "ui/ProgramStartup.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the Hide events that reach the watched object without swallowing them, so a test can tell
// whether a call made a shown window disappear even briefly.
class HideCounter : public QObject
{
public:
    // Hide events seen since the filter was installed; never reset.
    int hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Passing the event on to the base keeps it delivered, so the filter only observes.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twips_data();
    void twips();
    void twipsRectAndSize();
    void crText_data();
    void crText();
    void fixedWindowStyle_data();
    void fixedWindowStyle();
    void fonts_data();
    void fonts();
    void unreadableSettingsStopTheProgram();
    void fullScreenWindowStaysFixedInsideTheScreen();
    void fitRules_data();
    void fitRules();
    void placedLayoutShrinksToTheScreen();
    void laidOutWindowShrinksToTheScreen();
    void textKeptReadableTakesFreeRoom();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    // Last: it installs the translator and font for the whole process.
    void startProgram();
};

// The rows assume 15 twips per pixel (1440 per inch at 96 pixels per inch), rounded to the nearest
// pixel: 7/15 ≈ 0.47 gives 0 and 8/15 ≈ 0.53 gives 1.
void TestWidgets::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");

    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("just under half") << 7 << 0;
    QTest::newRow("just over half") << 8 << 1;
    QTest::newRow("one inch") << 1440 << 96;
    QTest::newRow("negative") << -30 << -2;
    // -23/15 ≈ -1.53 rounds to -2, where truncation toward zero would give -1.
    QTest::newRow("negative rounds away") << -23 << -2;
}

void TestWidgets::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(korv::ui::twips(twips), pixels);
}

void TestWidgets::twipsRectAndSize()
{
    // Each value is converted on its own: 120/15 = 8, 240/15 = 16, 1215/15 = 81 and 375/15 = 25.
    // Width and height are therefore sizes, not right and bottom edges, which would give a width
    // of 73.
    QCOMPARE(korv::ui::twipsRect(120, 240, 1215, 375), QRect(8, 16, 81, 25));
    // 9600/15 = 640 and 7200/15 = 480.
    QCOMPARE(korv::ui::twipsSize(9600, 7200), QSize(640, 480));
}

void TestWidgets::crText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lone CR") << u"a\rb"_s << u"a\nb"_s;
    QTest::newRow("CR LF is one break") << u"a\r\nb"_s << u"a\nb"_s;
    QTest::newRow("two CRs are two breaks") << u"\r\r"_s << u"\n\n"_s;
    // LF followed by CR is not a pair: the LF stays and the CR becomes a second LF.
    QTest::newRow("LF CR") << u"a\n\rb"_s << u"a\n\nb"_s;
    // Text without a CR, "<" and ">" included, passes through unchanged.
    QTest::newRow("no CR") << u"考试<开始>"_s << u"考试<开始>"_s;
}

void TestWidgets::crText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(korv::ui::crToLineBreaks(text), expected);
    QLabel label;
    korv::ui::setCrText(&label, text);
    // The label must hold the same converted text and take it as plain text, so markup-like
    // characters show as they are.
    QCOMPARE(label.text(), expected);
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestWidgets::fixedWindowStyle_data()
{
    QTest::addColumn<Qt::WindowFlags>("initial");
    QTest::addColumn<Qt::WindowFlags>("expected");
    QTest::addColumn<bool>("changes");

    // The flags every fixed window ends with. The rows show that the system menu, close button and
    // frameless hints are dropped, while others such as stays-on-top are kept.
    const Qt::WindowFlags fixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QTest::newRow("window") << Qt::WindowFlags(Qt::Window) << (Qt::Window | fixed) << true;
    QTest::newRow("dialog stays dialog")
        << (Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        << (Qt::Dialog | fixed) << true;
    QTest::newRow("on top, frameless")
        << (Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        << (Qt::Window | Qt::WindowStaysOnTopHint | fixed) << true;
    // Flags that are already fixed make the call report no change.
    QTest::newRow("already fixed") << (Qt::Window | fixed) << (Qt::Window | fixed) << false;
}

void TestWidgets::fixedWindowStyle()
{
    QFETCH(Qt::WindowFlags, initial);
    QFETCH(Qt::WindowFlags, expected);
    QFETCH(bool, changes);

    // Shown before the call because Qt hides a visible widget whose window flags change; the
    // visibility check afterwards shows the call leaves it visible.
    QWidget window(nullptr, initial);
    window.show();
    QCOMPARE(korv::ui::applyFixedWindowStyle(&window), changes);
    QCOMPARE(window.windowFlags(), expected);
    QVERIFY(window.isVisible());

    // A timer re-applies the style every second; that must not hide the window even once.
    HideCounter counter;
    window.installEventFilter(&counter);
    // The second call finds nothing to change, so it must return false without sending a Hide
    // event.
    QVERIFY(!korv::ui::applyFixedWindowStyle(&window));
    QCOMPARE(counter.hides, 0);
    QVERIFY(window.isVisible());
}

void TestWidgets::fonts_data()
{
    QTest::addColumn<bool>("monospaced");

    QTest::newRow("interface") << false;
    QTest::newRow("monospaced") << true;
}

void TestWidgets::fonts()
{
    QFETCH(bool, monospaced);
    // Skipped rather than failed on a system without a Simplified Chinese font.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        QSKIP("No Simplified Chinese font installed (e.g. fonts-wqy-microhei)");

    const QFont font = monospaced ? korv::ui::monospacedCjkFont(12) : korv::ui::interfaceFont();
    // The family must be installed itself, not matched to some fallback.
    QCOMPARE(QFontInfo(font).family(), font.family());
    const QFontMetrics metrics(font);
    // Shows the font covers a CJK character itself.
    QVERIFY(metrics.inFontUcs4(U'确'));
    if (monospaced)
        QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
}

void TestWidgets::unreadableSettingsStopTheProgram()
{
    // The name is set first because the error box title is compared against it.
    QCoreApplication::setApplicationName(u"korvtally"_s);
    // Test mode lets the error box take the queued answer instead of waiting for a click.
    // clearShown drops boxes recorded by earlier slots, so the count starts at zero.
    korv::ui::MessageBox::setTestMode(true);
    korv::ui::MessageBox::clearShown();
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(korv::store::SuiteSettings::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Notepad's "Unicode": QSettings would find no password in it and use the default.
    const QString text = u"[database]\npassword=学校2026\n"_s;
    // The text is written as raw UTF-16 code units, two bytes each, after a two-byte prefix, so
    // the file is not UTF-8.
    file.write("\xff\xfe");
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.close();

    // The single Critical box is answered with Ok.
    korv::ui::MessageBox::queueAnswer(QMessageBox::Ok);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(!korv::ui::startProgram(*app, u"korvtally"_s, folder.path()));
    QCOMPARE(korv::ui::MessageBox::shown().size(), 1);
    const korv::ui::ShownMessage shown = korv::ui::MessageBox::shown().constFirst();
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.title, u"korvtally"_s);
    // The message must name the file with the platform's native separators, inside the quotes, and
    // name the encoding; on failure the full text is printed.
    QVERIFY2(shown.text.contains(u"“%1”"_s.arg(QDir::toNativeSeparators(path))) &&
                 shown.text.contains(u"UTF-16"_s),
             qPrintable(shown.text));

    // Same file rewritten as UTF-8; Truncate ensures no UTF-16 bytes remain.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    const std::optional<korv::core::ProgramStart> start =
        korv::ui::startProgram(*app, u"korvtally"_s, folder.path());
    QVERIFY(start);
    QCOMPARE(start->settings.databasePassword(), u"学校2026"_s);
    // The key must be derived from the password just read, the same way forPassword derives it.
    QCOMPARE(start->key.get(), korv::store::DatabaseKey::forPassword(u"学校2026"_s));
    // Still one box: the successful start showed none.
    QCOMPARE(korv::ui::MessageBox::shown().size(), 1);
    // No box fell back to its default, so every box shown had a queued answer.
    QCOMPARE(korv::ui::MessageBox::unansweredCount(), 0);
    // Switched off again so that dialogs in later slots are not answered from the queue or by
    // default.
    korv::ui::MessageBox::setTestMode(false);
}

// Its title bar, where the clock is, stays on the screen: the frame lies inside the
// free area of the screen, at a size and place the candidate cannot change.
void TestWidgets::fullScreenWindowStaysFixedInsideTheScreen()
{
    QWidget window;
    korv::ui::coverScreenAroundDesignArea(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.contains(window.frameGeometry()));
    // Equal minimum and maximum sizes make the size fixed.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const QPoint placed = window.pos();

    window.move(placed + QPoint(40, 30));
    // The move is undone, so the window stays where it was placed.
    QCOMPARE(window.pos(), placed);
    window.resize(window.size() / 2);
    // The resize is undone as well.
    QCOMPARE(window.size(), window.maximumSize());
}

void TestWidgets::fitRules_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("factor");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<qreal>("fittedPointSize");
    // A design smaller than the room gives a factor of 1, not an enlargement.
    QTest::newRow("fits: never enlarged")
        << QSize(400, 300) << QSize(800, 600) << 1.0 << 12.0 << 12.0;
    // 800/1000 = 0.8, and 12 × 0.8 = 9.6.
    QTest::newRow("too wide") << QSize(1000, 300) << QSize(800, 600) << 0.8 << 12.0 << 9.6;
    // 600/1200 = 0.5; 14 × 0.5 = 7 is raised to 9, the smallest size a shrunk text gets.
    QTest::newRow("too tall") << QSize(400, 1200) << QSize(800, 600) << 0.5 << 14.0 << 9.0;
    // 800/1600 = 0.5 is tighter than 600/900 ≈ 0.67; 9 × 0.5 would be 4.5, so the text stays at 9.
    QTest::newRow("both: the tighter side")
        << QSize(1600, 900) << QSize(800, 600) << 0.5 << 9.0 << 9.0;
    // 8 × 0.5 = 4, but a size already under 9 is kept as it is.
    QTest::newRow("small text is left as it is")
        << QSize(1600, 1200) << QSize(800, 600) << 0.5 << 8.0 << 8.0;
}

void TestWidgets::fitRules()
{
    QFETCH(QSize, design);
    QFETCH(QSize, room);
    QFETCH(double, factor);
    QFETCH(qreal, pointSize);
    QFETCH(qreal, fittedPointSize);
    QCOMPARE(korv::ui::fitFactor(design, room), factor);
    QCOMPARE(korv::ui::fittedPointSize(pointSize, factor), fittedPointSize);
    // Controls that met still meet once shrunk.
    const QRect left = korv::ui::scaledRect(QRect(0, 0, 333, 20), factor);
    const QRect right = korv::ui::scaledRect(QRect(333, 0, 333, 20), factor);
    // With 0.8, the shared edge at 333 maps to 266.4 for both rectangles, so whatever rounding
    // scaledRect uses must end the left one exactly one pixel before the right one begins.
    QCOMPARE(left.right() + 1, right.left());
}

// A window that places its controls itself, twice as large as the screen: shown, it
// lies whole on the screen with every control inside it, its text smaller but readable.
// When it later changes its own size and moves a control, in its own units, the change
// is shrunk alike.
void TestWidgets::placedLayoutShrinksToTheScreen()
{
    korv::ui::fitWindowsToScreen(*qApp);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Twice the screen, so once the frame is counted the factor comes out at most 0.5.
    const QSize design = available.size() * 2;
    QWidget window;
    window.setFixedSize(design);
    // Near the bottom-right corner, where an unshrunk control would lie off the screen.
    const QRect cornerDesign(design.width() - 400, design.height() - 120, 360, 100);
    auto* corner = new QPushButton(u"查看"_s, &window);
    corner->setGeometry(cornerDesign);
    auto* title = new QLabel(u"计算机考试"_s, &window);
    title->setFont(korv::ui::interfaceFont(16));
    title->setGeometry(20, 20, 400, 60);
    // Placed a quarter of the screen in, so the window must also be moved to fit.
    window.move(available.topLeft() + QPoint(available.width() / 4, available.height() / 4));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The whole frame fills the screen across, and everything shrank alike.
    QVERIFY(available.contains(window.frameGeometry()));
    QCOMPARE(window.frameGeometry().width(), available.width());
    // The factor is read back from the shown window because the frame width is not known
    // beforehand.
    const double factor = double(window.width()) / design.width();
    QCOMPARE(corner->geometry(), korv::ui::scaledRect(cornerDesign, factor));
    // 16 × factor is at most 8, which is raised to the 9-point floor.
    QCOMPARE(title->font().pointSizeF(), 9.0);

    // Later the window's code lays itself out anew, in its own units.
    const QSize wider(design.width() * 2, design.height());
    // Doubling only the width halves the factor again; the corner control moves to the new corner
    // in design units.
    const QRect moved(wider.width() - 400, wider.height() - 120, 360, 100);
    window.setFixedSize(wider);
    corner->setGeometry(moved);
    // QTRY_COMPARE waits because the refit after setFixedSize may arrive through events rather
    // than at once.
    QTRY_COMPARE(window.frameGeometry().width(), available.width());
    const double narrower = double(window.width()) / wider.width();
    // The new geometry must be scaled by the new factor, not the first one.
    QCOMPARE(corner->geometry(), korv::ui::scaledRect(moved, narrower));
    QVERIFY(available.contains(window.frameGeometry()));
}

// Text at the smallest size needs more than its shrunk control: the control grows into
// the free room beside it, but not over the next control.
void TestWidgets::textKeptReadableTakesFreeRoom()
{
    korv::ui::fitWindowsToScreen(*qApp);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setFixedSize(available.size() * 2);
    auto* caption = new QLabel(u"单选题：10"_s, &window);
    caption->setFont(korv::ui::interfaceFont(9));
    // Sized to its own hint in design units, so shrinking to about a half leaves it too small for
    // 9-point text.
    caption->setGeometry(QRect(QPoint(40, 40), caption->sizeHint()));
    auto* cramped = new QLabel(u"多选题：5"_s, &window);
    cramped->setFont(korv::ui::interfaceFont(9));
    cramped->setGeometry(QRect(QPoint(40, 200), cramped->sizeHint()));
    auto* neighbour = new QLabel(u"二"_s, &window);
    // The neighbour starts 10 design units right of the cramped label, so that label can grow only
    // up to there.
    const int neighbourLeft = 40 + cramped->width() + 10;
    neighbour->setGeometry(neighbourLeft, 200, 40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The window did shrink.
    QVERIFY(window.width() < available.width() * 2);
    QCOMPARE(caption->font().pointSizeF(), 9.0);
    // The caption kept 9 points and grew back to its full hint, since nothing stands beside it.
    QVERIFY(caption->width() >= caption->sizeHint().width());
    QVERIFY(caption->height() >= caption->sizeHint().height());
    // The cramped label grew until it touches the neighbour, not over it, and stays narrower than
    // its hint.
    QCOMPARE(cramped->geometry().right() + 1, neighbour->geometry().left());
    QVERIFY(cramped->width() < cramped->sizeHint().width());
}

// A window with a layout asks for more than the screen holds: it is given the screen.
void TestWidgets::laidOutWindowShrinksToTheScreen()
{
    korv::ui::fitWindowsToScreen(*qApp);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QPushButton(u"导出"_s);
    layout->addWidget(button);
    // Larger than the free area by 640 by 240, placed at its top-left corner.
    window.resize(available.size() + QSize(640, 240));
    window.move(available.topLeft());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(available.contains(window.frameGeometry()));
    // The layout keeps its button inside the shrunk window.
    QVERIFY(window.rect().contains(button->geometry()));
}

void TestWidgets::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("key");
    QTest::newRow("plain window, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("plain window, keypad Enter") << false << int(Qt::Key_Enter);
    // Enter still presses the focused button only, not the default one as well.
    QTest::newRow("dialog with another default button") << true << int(Qt::Key_Return);
}

void TestWidgets::enterPressesTheFocusedButton()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    // The static lambda installs the filter once for the whole process, though this function runs
    // once per data row.
    static const bool installed = [] {
        korv::ui::letEnterPressFocusedButtons(*qApp);
        return true;
    }();
    QVERIFY(installed);
    std::unique_ptr<QWidget> window =
        inDialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(window.get());
    auto* first = new QPushButton(u"一"_s);
    auto* second = new QPushButton(u"二"_s);
    auto* edit = new QLineEdit;
    for (QWidget* control :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(edit)})
        layout->addWidget(control);
    // Only in the dialog does the first button become the default, which Enter must not also
    // press.
    first->setDefault(inDialog);
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
    window->show();
    window->activateWindow();
    // Key events reach the focused widget only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    second->setFocus();
    // Keypad Enter carries KeypadModifier, which the filter ignores; any other modifier makes it
    // pass the key on.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(second, Qt::Key(key), keypad);
    QCOMPARE(secondClicks.size(), 1);
    QCOMPARE(firstClicks.size(), 0);
    // Enter in a text box is the window's own business.
    edit->setFocus();
    // The filter acts only on push buttons, so the line edit emits returnPressed itself and the
    // second button is not clicked again.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(returnPressed.size(), 1);
    QCOMPARE(secondClicks.size(), 1);
}

void TestWidgets::startProgram()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Read as the programs' main() reads them, before a QApplication would exist.
    const std::optional<korv::core::ProgramStart> start =
        korv::ui::startProgram(*app, u"korvinit"_s, korv::core::EarlySettings::ofThisProgram());

    QVERIFY(start);
    // The program folder is the test executable's own folder.
    QCOMPARE(start->settings.programFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(QCoreApplication::applicationName(), u"korvinit"_s);
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().territory(), QLocale::China);
    QCOMPARE(QApplication::font(), korv::ui::interfaceFont());

    // Standard button texts expected from the installed translator; Yes and No keep their
    // mnemonics.
    const QList<std::pair<QDialogButtonBox::StandardButton, QString>> buttons{
        {QDialogButtonBox::Ok, u"确定"_s},
        {QDialogButtonBox::Cancel, u"取消"_s},
        {QDialogButtonBox::Yes, u"是(&Y)"_s},
        {QDialogButtonBox::No, u"否(&N)"_s},
    };
    for (const auto& [button, text] : buttons) {
        // A button box holding just one standard button, to read that button's label.
        const QDialogButtonBox box(button);
        QCOMPARE(box.button(button)->text(), text);
    }
}

// QTEST_MAIN creates the QApplication that the slots cast the instance to.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
