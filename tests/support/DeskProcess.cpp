/*
 * Helpers on both sides of a desk test run in a child process. On the child side, examBank,
 * correctAnswer, answeredCorrectly and answerCorrectly set up an exam bank and give correct
 * answers through the real widgets, and report writes each event as one stdout line. On the parent
 * side, DeskProcess starts this same test binary with --desk, optionally inside its own UTS
 * namespace under a chosen host name. It collects the child's trimmed stdout lines in m_lines,
 * where waitFor, waitForAnswers, lineAfter, given and startedAt read them. kill and exitedNormally
 * drain whatever output is left, so lines written just before the end are still seen.
 */
#include "tests/support/DeskProcess.h"

#include "desk/state/DeskState.h"
#include "store/PasswordHash.h"
#include "tests/support/Windows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace korv::test {

BankContent examBank(const QString& results)
{
    // Starts from the demo bank with hashed maintainer passwords and `results` as where results
    // go, then overrides only the settings below.
    BankContent content =
        demoBankContent(hashPassword(u"admin"_s), results, hashPassword(u"guest"_s));
    // LxKs is switched on, mima becomes the examinee password, and SCfs, SMfs, SJfs and STfs take
    // marks[0] to marks[3] in that order.
    content.settings.LxKs = true;
    content.settings.mima = examinee::password;
    content.settings.SCfs = examinee::marks[0];
    content.settings.SMfs = examinee::marks[1];
    content.settings.SJfs = examinee::marks[2];
    content.settings.STfs = examinee::marks[3];
    return content;
}

void report(const QString& line)
{
    // Without the flush, stdout to a pipe would be block-buffered and the parent could wait on a
    // line that was already written.
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

PaperSettings countsOf(const AttemptRecord& record)
{
    PaperSettings counts;
    // perType indexes 0 to 3 map to SCNo, SMNo, SJNo and STNo; each count is narrowed to 16 bits.
    counts.SCNo = static_cast<std::int16_t>(record.perType[0]);
    counts.SMNo = static_cast<std::int16_t>(record.perType[1]);
    counts.SJNo = static_cast<std::int16_t>(record.perType[2]);
    counts.STNo = static_cast<std::int16_t>(record.perType[3]);
    return counts;
}

JournalSlot correctAnswer(QuestionType type, const QString& key)
{
    JournalSlot slot;
    // The letters are trimmed and uppercased for the codes, but a fill-in keeps the key exactly as
    // stored.
    const QString letters = key.trimmed().toUpper();
    switch (type) {
    case QuestionType::SingleChoice:
    case QuestionType::MultipleChoice:
        // Each letter sets one bit counted from A, so key "AC" gives 1 | 4 = 5 and "b" gives 2.
        for (const QChar letter : letters)
            slot.answer |= static_cast<std::uint8_t>(1 << (letter.unicode() - u'A'));
        break;
    case QuestionType::TrueFalse:
        // Only "Y" codes as 1; any other key codes as 2.
        slot.answer = letters == u"Y"_s ? 1 : 2;
        break;
    case QuestionType::FillIn:
        slot.text = key;
        break;
    }
    return slot;
}

// A kill between two ticks of a multiple choice leaves it half given; it is then
// completed, not taken as answered.
bool answeredCorrectly(const DeskState& state, int questionNumber)
{
    const CandidatePaper& paper = state.candidatePaper;
    const JournalSlot correct = correctAnswer(questionTypeOf(questionNumber, state.paperSettings),
                                              paper.slotKey[questionNumber - 1]);
    // Both the code and the text must match: a choice compares a default text and a fill-in a
    // default code. Question numbers are 1-based, so slot index questionNumber - 1 is used.
    return paper.slotAnswer[questionNumber - 1] == correct.answer &&
           paper.slotText[questionNumber - 1] == correct.text;
}

void answerCorrectly(QWidget* questions, const DeskState& state)
{
    const int n = state.currentQuestion;
    const QString key = state.candidatePaper.slotKey[n - 1].trimmed().toUpper();
    // Every fourth question (4, 8, …) gets its mark ticked first; the box is clicked only while it
    // is unticked, because a click on a ticked box would clear it.
    if (n % 4 == 0 && !child<QCheckBox>(questions, u"ChkMark"_s)->isChecked())
        click(questions, u"ChkMark"_s);
    switch (questionTypeOf(n, state.paperSettings)) {
    case QuestionType::SingleChoice:
        // The option is chosen by the key's first letter, so key "C" clicks OptA_2.
        click(questions, u"OptA_%1"_s.arg(key.front().unicode() - u'A'));
        break;
    case QuestionType::MultipleChoice:
        // Only unticked boxes are clicked, so a half-given multiple choice left by a kill is
        // completed rather than toggled back.
        for (const QChar letter : key) {
            const QString box = u"ChkA_%1"_s.arg(letter.unicode() - u'A');
            if (!child<QCheckBox>(questions, box)->isChecked())
                click(questions, box);
        }
        break;
    case QuestionType::TrueFalse:
        // "Y" clicks OptJA_0; any other key clicks OptJA_1.
        click(questions, key == u"Y"_s ? u"OptJA_0"_s : u"OptJA_1"_s);
        break;
    case QuestionType::FillIn:
        // Return after typing lets the edit commit the text, as a candidate would.
        type(questions, u"TCtext"_s, state.candidatePaper.slotKey[n - 1]);
        QTest::keyClick(child<QLineEdit>(questions, u"TCtext"_s), Qt::Key_Return);
        break;
    }
}

std::array<int, 4> pointsFor(const QSet<int>& given, const PaperSettings& counts)
{
    std::array<int, 4> points{};
    // Each given question adds its type's mark once, since a set cannot repeat. For example, if
    // questions 1 and 2 are single choice, points[0] becomes 1 + 1 = 2.
    for (const int n : given) {
        const int t = typeIndex(questionTypeOf(n, counts));
        points[t] += examinee::marks[t];
    }
    return points;
}

namespace {

// The name is set inside a namespace of its own, then the child replaces the shell.
const QString kNamedShell = u"hostname \"$0\" && exec \"$@\""_s;

} // namespace

DeskProcess::DeskProcess(const QStringList& args, const QString& computer)
{
    const QStringList desk =
        QStringList{QCoreApplication::applicationFilePath(), u"--desk"_s} + args;
    // Without a computer name, the binary runs directly with --desk and the test's arguments.
    if (computer.isEmpty()) {
        m_process.setProgram(desk.first());
        m_process.setArguments(desk.mid(1));
    } else {
        // unshare --uts runs sh -c with kNamedShell. The computer name becomes $0, which hostname
        // sets, and the desk command becomes "$@", which exec runs in place of the shell, so kill
        // and processId reach the desk itself.
        m_process.setProgram(u"unshare"_s);
        m_process.setArguments(QStringList{u"--uts"_s, u"sh"_s, u"-c"_s, kNamedShell, computer} +
                               desk);
    }
    // Only stdout is read as lines; the child's stderr goes straight to the test's own stderr.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
}

DeskProcess::~DeskProcess()
{
    // Kills without asking, so a test that forgot to end its child does not leave it running; at
    // most five seconds are spent waiting.
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool DeskProcess::canNameComputers()
{
    QProcess probe;
    // With no arguments after $0, "$@" expands to nothing, so the shell execs plain hostname,
    // which prints the name just set. This is true only when unshare exists, is allowed, and the
    // name really took effect in the new namespace.
    probe.start(u"unshare"_s,
                {u"--uts"_s, u"sh"_s, u"-c"_s, kNamedShell + u" hostname"_s, u"korv-probe"_s});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0 && probe.readAllStandardOutput().trimmed() == "korv-probe";
}

bool DeskProcess::waitFor(const QString& line, int timeoutMs)
{
    return waitUntil([&] { return m_lines.contains(line); }, timeoutMs);
}

bool DeskProcess::waitForAnswers(qsizetype count)
{
    // Also returns true once the child reports "idle", so callers must check given().size()
    // themselves.
    return waitUntil([&] { return given().size() >= count || m_lines.contains(u"idle"_s); }, 60000);
}

bool DeskProcess::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The timeout is checked only between polls, so a wait can run up to about 200 ms past
    // timeoutMs.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Once the child has ended, waitForReadyRead would return immediately and the loop would
        // spin; the last output is drained once and the condition decides.
        if (m_process.state() == QProcess::NotRunning) {
            readRemainingLines();
            return done();
        }
        m_process.waitForReadyRead(200);
        // Only complete lines are taken; a line still missing its newline stays buffered for a
        // later pass.
        while (m_process.canReadLine())
            m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
    }
    return true;
}

QString DeskProcess::lineAfter(const QString& prefix) const
{
    // Returns the first match only: with lines "at 5" and "at 9", prefix "at " gives "5". A null
    // string comes back when nothing matches.
    for (const QString& line : m_lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

QList<int> DeskProcess::given() const
{
    QList<int> numbers;
    // The 6 skips "given ", so "given 12" yields 12; duplicates are kept and a non-numeric tail
    // yields 0.
    for (const QString& line : m_lines)
        if (line.startsWith(u"given "_s))
            numbers.append(line.mid(6).toInt());
    return numbers;
}

int DeskProcess::startedAt() const
{
    // A missing "at " line gives a null string, which converts to 0.
    return lineAfter(u"at "_s).toInt();
}

void DeskProcess::send(const QString& line)
{
    // The newline ends the line for the child's line-based reading of stdin.
    m_process.write((line + u'\n').toUtf8());
    m_process.waitForBytesWritten(5000);
}

void DeskProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
    // Draining after death keeps the lines written just before the kill visible to given() and
    // lineAfter().
    readRemainingLines();
}

bool DeskProcess::exitedNormally(int timeoutMs)
{
    // Drains whether or not the process finished in time. The result is true only for a normal
    // exit with code 0 within the timeout.
    const bool finished = m_process.waitForFinished(timeoutMs);
    readRemainingLines();
    return finished && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void DeskProcess::readRemainingLines()
{
    // Complete lines come first. Then the unterminated tail is split on newlines, dropping empty
    // pieces, so a buffer holding "given 3\nidl" yields "given 3" and then "idl".
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
    for (const QByteArray& line : m_process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            m_lines.append(QString::fromUtf8(line).trimmed());
}

} // namespace korv::test
