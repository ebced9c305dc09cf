// Real desk processes killed with SIGKILL in the middle of an attempt: the journal
// keeps every answer given before the kill, and a desk started afterwards, on this
// program folder or another one over the same result folder, continues the attempt.
//
// The test runs itself as the desk: with --desk it is a child process that drives
// the real Desk and its windows (offscreen) and reports each answer on stdout once
// the click that gave it has returned; the parent kills it at chosen moments.
#include "bank/BankContent.h"
#include "core/AnswerRules.h"
#include "core/SystemClock.h"
#include "desk/desk.h"
#include "store/AttemptJournal.h"
#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/ResultTable.h"
#include "tests/support/BankFixture.h"
#include "tests/support/DeskFixture.h"
#include "tests/support/DeskProcess.h"
#include "tests/support/StoredRows.h"
#include "tests/support/Windows.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

const QString& kNumber = examinee::number;
const QString& kName = examinee::name;

// argv: programFolder, "new" or "resume", answers to give (-1: all), "finish" or "stay".
int runDesk(const QStringList& args)
{
    const QString folder = args.value(0);
    const bool resume = args.value(1) == u"resume"_s;
    const int toGive = args.value(2).toInt();
    const bool finish = args.value(3) == u"finish"_s;

    QCoreApplication::setApplicationName(u"korvane"_s);
    MessageBox::setTestMode(true);
    const SystemClock clock;
    const SuiteSettings settings(folder);
    Desk desk(settings, SuiteKey(settings.databasePassword()), clock,
              QDir(folder).filePath(u"korvane.lock"_s));
    if (!desk.start())
        return 2;
    QObject::connect(&desk, &Desk::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QWidget* start = shown(u"Frm_Start"_s);
    type(start, u"Text1"_s, kNumber);
    type(start, u"Text2"_s, kName);
    MessageBox::queueAnswer(QMessageBox::Yes);
    if (resume)
        MessageBox::queueAnswer(QMessageBox::Yes); // 继续考试
    click(start, u"CmdStart"_s);
    if (!resume)
        choosePaper(0);
    type(shown(u"Frm_mima"_s), u"Text1"_s, examinee::password);
    click(shown(u"Frm_mima"_s), u"Command1"_s);
    if (!resume)
        click(shown(u"Frm_Exam"_s), u"CmdBasic"_s);
    QWidget* questions = shown(u"Frm_Basic"_s);
    if (!questions || MessageBox::unansweredCount() != 0)
        return 3;
    const DeskState& state = desk.state();
    report(u"at %1"_s.arg(state.currentQuestion));

    const PaperSettings& s = state.paperSettings;
    const int total = s.questionCount();
    for (int given = 0; given != toGive;) {
        const int n = state.currentQuestion;
        if (!answeredCorrectly(state, n)) {
            answerCorrectly(questions, state);
            report(u"given %1"_s.arg(n));
            if (++given == toGive)
                break;
        }
        if (n == total)
            break;
        click(questions, u"CmdNext"_s);
    }
    if (finish) {
        click(questions, u"CmdOver"_s);
        click(shown(u"Frm_Answer"_s), u"CmdEsc"_s);
        MessageBox::queueAnswer(QMessageBox::Yes);
        MessageBox::queueAnswer(QMessageBox::Ok); // the result is kept
        click(shown(u"Frm_Exam"_s), u"CmdEsc"_s);
        return MessageBox::unansweredCount() == 0 ? QApplication::exec() : 4;
    }
    report(u"idle"_s);
    return QApplication::exec();
}

} // namespace

class TestKillResume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void killedAttemptsResumeOnAnyDesk();
    void killAtRandomMomentsKeepsEveryReportedAnswer();

private:
    QString programFolder(const QString& name) const { return m_folder->filePath(name); }
    QString results() const { return m_folder->filePath(u"results"_s); }
    QString journal() const { return QDir(results()).filePath(kNumber + kName + u".attempt"_s); }
    void makeProgramFolder(const QString& name);
    struct JournalCheck
    {
        QSet<int> held; // the questions that hold an answer
        QStringList problems;
    };
    // Checks the journal against the answers the children reported: each is there as
    // given, with its mark; nothing else is but what the killed child was giving at
    // that moment.
    JournalCheck verifyJournal(const QSet<int>& reported);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::map<QString, Question> m_bank; // by subjectid
};

void TestKillResume::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    makeProgramFolder(u"pc1"_s);
    makeProgramFolder(u"pc2"_s);
    Database bank = Database::openEncrypted(
        QDir(programFolder(u"pc1"_s)).filePath(u"korvane.mdb"_s), suiteKey());
    m_bank.clear();
    for (const Question& question : listQuestions(bank))
        m_bank[question.subjectid] = question;
}

void TestKillResume::makeProgramFolder(const QString& name)
{
    // The demo bank in examination mode; both desks write where jgml points.
    const BankContent content = examBank(results());
    QVERIFY(QDir().mkpath(programFolder(name)));
    writeBank(programFolder(name), content);
    // korv.ini would send the results elsewhere; jgml must win.
    QSettings(QDir(programFolder(name)).filePath(u"korv.ini"_s), QSettings::IniFormat)
        .setValue(u"desk/resultFolder"_s, m_folder->filePath(u"elsewhere"_s));
}

TestKillResume::JournalCheck TestKillResume::verifyJournal(const QSet<int>& reported)
{
    JournalCheck check;
    AttemptRecord record;
    try {
        record = AttemptJournal::readUntrusted(journal(), suiteKey(), 2000);
    } catch (const std::exception& error) {
        check.problems << u"journal unreadable: %1"_s.arg(QString::fromUtf8(error.what()));
        return check;
    }
    const PaperSettings counts = countsOf(record);
    int unreported = 0;
    for (int n = 1; n <= record.slots.size(); ++n) {
        const JournalSlot& slot = record.slots[n - 1];
        const QuestionType type = questionTypeOf(n, counts);
        const JournalSlot correct = correctAnswer(type, m_bank.at(slot.subjectid).SubjectKey);
        const bool hasAnswer = slot.answer != 0 || !slot.text.isEmpty();
        const bool isCorrect = slot.answer == correct.answer && slot.text == correct.text;
        // The ticks given so far of a multiple choice the kill cut short.
        const bool halfGiven = type == QuestionType::MultipleChoice && hasAnswer && !isCorrect &&
                               (slot.answer & ~correct.answer) == 0 && !reported.contains(n);
        if (reported.contains(n)) {
            if (!isCorrect)
                check.problems << u"question %1 lost its answer"_s.arg(n);
            if ((slot.mark == u"  *"_s) != (n % 4 == 0))
                check.problems << u"question %1 lost its mark"_s.arg(n);
        } else if (hasAnswer) {
            ++unreported;
        }
        if (hasAnswer && !isCorrect && !halfGiven)
            check.problems << u"question %1 holds an answer nobody gave"_s.arg(n);
        if (hasAnswer && isCorrect)
            check.held.insert(n);
    }
    if (unreported > 1)
        check.problems << u"%1 answers that were never reported"_s.arg(unreported);
    return check;
}

void TestKillResume::killedAttemptsResumeOnAnyDesk()
{
    QSet<int> given;
    {
        // Killed early in the single-choice questions.
        DeskProcess desk({programFolder(u"pc1"_s), u"new"_s, u"3"_s, u"stay"_s});
        QVERIFY(desk.waitFor(u"idle"_s));
        desk.kill();
        for (const int n : desk.given())
            given.insert(n);
    }
    QCOMPARE(given, (QSet<int>{1, 2, 3}));
    JournalCheck check = verifyJournal(given);
    QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u"; "_s)));
    QCOMPARE(check.held, given);
    const AttemptRecord first = AttemptJournal::readUntrusted(journal(), suiteKey(), 2000);

    {
        // Same PC: continues where it stopped, and is killed among the fill-in
        // questions right after typing.
        DeskProcess desk({programFolder(u"pc1"_s), u"resume"_s, u"20"_s, u"stay"_s});
        QVERIFY(desk.waitFor(u"idle"_s));
        QCOMPARE(desk.startedAt(), 3);
        desk.kill();
        for (const int n : desk.given())
            given.insert(n);
    }
    QCOMPARE(given.size(), 23);
    check = verifyJournal(given);
    QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u"; "_s)));
    QCOMPARE(check.held, given);
    const AttemptRecord second = AttemptJournal::readUntrusted(journal(), suiteKey(), 2000);
    QCOMPARE(second.slots.first().subjectid, first.slots.first().subjectid);
    QVERIFY(second.usedMs >= first.usedMs);

    {
        // Another PC over the same result folder: one more answer, then hand in.
        DeskProcess desk({programFolder(u"pc2"_s), u"resume"_s, u"1"_s, u"finish"_s});
        QVERIFY(desk.exitedNormally());
        QCOMPARE(desk.startedAt(), second.currentQuestion);
        for (const int n : desk.given())
            given.insert(n);
    }
    QCOMPARE(given.size(), 24);

    // Every answer given before each kill is scored; the one left out is not.
    const std::array<int, 4> points = pointsFor(given, countsOf(first));
    Database file =
        Database::openEncrypted(QDir(results()).filePath(kNumber + kName + u".mdb"_s), suiteKey());
    const ResultRecord result = test::firstStoredResult(file).value_or(ResultRecord{});
    QCOMPARE(result.学号, kNumber);
    QCOMPARE(result.试卷号, u"第1套试卷"_s);
    QCOMPARE((std::array<int, 4>{result.单选题, result.多选题, result.是非题, result.填空题}),
             points);
    QCOMPARE(result.总分, points[0] + points[1] + points[2] + points[3]);
    // Nothing half-written or left over: the result file, and the journal each resuming
    // desk found and set aside for one of its own.
    QCOMPARE(QDir(results()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kNumber + kName + u".attempt.1"_s, kNumber + kName + u".attempt.2"_s,
                          kNumber + kName + u".mdb"_s}));
    QVERIFY(!QDir(m_folder->filePath(u"elsewhere"_s)).exists());
}

void TestKillResume::killAtRandomMomentsKeepsEveryReportedAnswer()
{
    // Killed while answering at full speed, at moments that fall inside the
    // journal's writes as often as between them.
    QSet<int> given;
    for (int round = 0; round < 4; ++round) {
        DeskProcess desk(
            {programFolder(u"pc1"_s), round == 0 ? u"new"_s : u"resume"_s, u"-1"_s, u"stay"_s});
        QVERIFY(desk.waitForAnswers(3));
        QTest::qSleep(static_cast<int>(QRandomGenerator::global()->bounded(15)));
        desk.kill();
        for (const int n : desk.given())
            given.insert(n);
        const JournalCheck check = verifyJournal(given);
        QVERIFY2(check.problems.isEmpty(),
                 qPrintable(u"round %1: "_s.arg(round) + check.problems.join(u"; "_s)));
        // What the kill interrupted counts as given once it reached the disk.
        given = check.held;
    }
    QVERIFY(!QDir(results()).entryList({u"*.mdb"_s}, QDir::Files).size());
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--desk"_s)
        return runDesk(args.mid(2));
    TestKillResume test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killresume.moc"
