/*
 * Checks the texts and rules of the sign-in and paper-choice flow: the sign-in check, the notice
 * for a number that has already handed in, the introduction, the list of papers to choose from,
 * reading the chosen paper back from typed text, the confirmation shown before the start password,
 * and the password comparison. A local helper builds PaperSettings with three fixed papers and
 * fixed points per type, so the expected totals and entry numbers can be worked out by hand.
 */
#include "core/PaperSettings.h"
#include "desk/flow/FlowTexts.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::core;
using namespace korv::desk;

// Lets PaperSettings travel through a QTest data column.
Q_DECLARE_METATYPE(korv::core::PaperSettings)

namespace {

PaperSettings settings(bool examMode, int singles, int multiples, int trueFalse, int fillIns)
{
    PaperSettings s;
    s.Biaoti = u"期中考试"_s;
    // Three fixed papers, so the list offers four entries with the random paper last.
    s.ZNo = 3;
    s.SCNo = static_cast<qint16>(singles);
    s.SMNo = static_cast<qint16>(multiples);
    s.SJNo = static_cast<qint16>(trueFalse);
    s.STNo = static_cast<qint16>(fillIns);
    // Each type's worth, 2, 3, 1 and 2 points per question, feeds the full marks in the
    // introduction.
    s.SCfs = 2;
    s.SMfs = 3;
    s.SJfs = 1;
    s.STfs = 2;
    // LxKs picks the exam wording over the practice wording.
    s.LxKs = examMode;
    return s;
}

} // namespace

class TestFlowTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signIn_data();
    void signIn();
    void handedIn_data();
    void handedIn();
    void introduction_data();
    void introduction();
    void paperEntries_data();
    void paperEntries();
    void chosenPaper_data();
    void chosenPaper();
    void passwordConfirmation_data();
    void passwordConfirmation();
    void password_data();
    void password();
};

void TestFlowTexts::signIn_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // empty: signed in

    // The same prompt answers a missing number, a missing name or both.
    const QString empty = u"请键入你的学号和姓名！"_s;
    QTest::newRow("number and name") << u"20260101"_s << u"张三"_s << QString();
    QTest::newRow("no number") << QString() << u"张三"_s << empty;
    QTest::newRow("no name") << u"20260101"_s << QString() << empty;
    QTest::newRow("neither") << QString() << QString() << empty;
    // Blanks are not trimmed, so a number and a name made only of blanks pass.
    QTest::newRow("blanks are taken as typed") << u" "_s << u"  "_s << QString();
    // A name holding a character that a file name cannot hold is refused with its own message.
    QTest::newRow("a name that cannot name the file")
        << u"20260101"_s << u"张/三"_s
        << u"学号和姓名中不能含有 \\ / : * ? \" < > | 和“..”等字符，请重新键入。"_s;
}

void TestFlowTexts::signIn()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QCOMPARE(signInProblem(number, name).value_or(QString()), problem);
}

void TestFlowTexts::handedIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("retakeAllowed");
    QTest::addColumn<QString>("text");
    // Only the closing sentence changes with retakeAllowed: a question when a retake is allowed, a
    // referral to the teacher otherwise.
    QTest::newRow("retake allowed")
        << u"张三"_s << true
        << u"学号 2026001 已经交卷（姓名 张三，交卷时间 2026/03/05 09:07:04）。是否重新考试？"_s;
    QTest::newRow("retake forbidden")
        << u"李四"_s << false
        << u"学号 2026001 已经交卷（姓名 李四，交卷时间 2026/03/05 09:07:04）。如需重考，请与老师联系。"_s;
}

void TestFlowTexts::handedIn()
{
    QFETCH(QString, name);
    QFETCH(bool, retakeAllowed);
    QFETCH(QString, text);
    // The hand-in time is shown as year/month/day with a 24-hour time including seconds.
    const QDateTime handedIn(QDate(2026, 3, 5), QTime(9, 7, 4));
    QCOMPARE(handedInText(u"2026001"_s, name, handedIn, retakeAllowed), text);
}

void TestFlowTexts::introduction_data()
{
    QTest::addColumn<PaperSettings>("paper");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Worked from the helper's points: 12 + 5 + 5 + 5 = 27 questions and 12×2 + 5×3 + 5×1 + 5×2 =
    // 54 marks. The four papers are the three fixed ones plus the random one, and counts below ten
    // are padded to two places with a space.
    QTest::newRow("exam, counts of 5 and 12")
        << settings(true, 12, 5, 5, 5) << u"张三"_s
        << u"张三同学，你已进入期中考试\r\r"
           "该考试模式含3套固定考卷和一套随机组卷, 总共4套。\r"
           " 每套含：单选题12道，每道2分；多选题 5道，每道3分；\r"
           "         是非题 5道，每道1分；填空题 5道，每道2分；\r"
           "         总共 27道题，满分为： 54分。\r"
           "请按照监考教师的要求选择你的相应题号，切莫搞错！"_s;
    // The per-type field keeps only two digits, so 100 shows as 00, while the totals stay whole:
    // 100 + 0 + 9 + 1 = 110 questions and 200 + 0 + 9 + 2 = 211 marks. Practice mode has its own
    // welcome and closing line.
    QTest::newRow("practice, a count of 100 shows its last two digits")
        << settings(false, 100, 0, 9, 1) << QString()
        << u"\r 欢迎你进入练习模式进行练习\r\r"
           "该练习模式含3套固定练习卷和一套随机组卷, 总共4套。\r"
           " 每套含：单选题00道，每道2分；多选题 0道，每道3分；\r"
           "         是非题 9道，每道1分；填空题 1道，每道2分；\r"
           "         总共 110道题，满分为： 211分。\r"
           "你可以自行查看练习的成绩。"_s;
}

void TestFlowTexts::introduction()
{
    QFETCH(PaperSettings, paper);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(introductionText(paper, name), expected);
}

void TestFlowTexts::paperEntries_data()
{
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<int>("papers");
    QTest::addColumn<QStringList>("expected");
    // Fixed papers are numbered with two digits, and the random paper follows them in every case.
    QTest::newRow("exam") << true << 3
                          << QStringList{u"第01套试卷"_s, u"第02套试卷"_s, u"第03套试卷"_s,
                                         u"随机组卷"_s};
    QTest::newRow("practice") << false << 1 << QStringList{u"第01套练习卷"_s, u"随机组卷"_s};
    // With no fixed papers, only the random entry remains.
    QTest::newRow("only the random paper") << true << 0 << QStringList{u"随机组卷"_s};
    // Twelve papers give thirteen entries; only the twelfth entry is checked, in the else branch
    // below.
    QTest::newRow("two-digit papers") << true << 12 << QStringList{};
}

void TestFlowTexts::paperEntries()
{
    QFETCH(bool, examMode);
    QFETCH(int, papers);
    QFETCH(QStringList, expected);
    PaperSettings s = settings(examMode, 1, 0, 0, 0);
    s.ZNo = static_cast<qint16>(papers);
    const QStringList entries = korv::desk::paperEntries(s);
    // There is one entry per fixed paper plus the random one.
    QCOMPARE(entries.size(), papers + 1);
    if (!expected.isEmpty())
        QCOMPARE(entries, expected);
    else
        QCOMPARE(entries[11], u"第12套试卷"_s);
}

void TestFlowTexts::chosenPaper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chosen");

    // Entry text must match exactly and yields its 1-based place; the random entry is place 4
    // because these settings hold three fixed papers.
    QTest::newRow("first entry") << u"第01套试卷"_s << 1;
    QTest::newRow("last fixed paper") << u"第03套试卷"_s << 3;
    QTest::newRow("random paper") << u"随机组卷"_s << 4;
    // 0 means the text named no entry: unpadded numbers, trailing blanks and partial texts do not
    // match.
    QTest::newRow("number without the leading zero") << u"第1套试卷"_s << 0;
    QTest::newRow("blank after the entry") << u"随机组卷 "_s << 0;
    QTest::newRow("part of an entry") << u"随机"_s << 0;
    // The number a candidate was told, as typed.
    QTest::newRow("number") << u"3"_s << 3;
    QTest::newRow("number of the random paper") << u"4"_s << 4;
    QTest::newRow("number with leading zero") << u"02"_s << 2;
    QTest::newRow("number with blanks around") << u" 1 "_s << 1;
    // The leading full-width space is trimmed and the full-width three reads as 3.
    QTest::newRow("full-width number") << u"　３"_s << 3;
    // Five is past the four entries.
    QTest::newRow("number past the entries") << u"5"_s << 0;
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("negative") << u"-1"_s << 0;
    QTest::newRow("sign") << u"+2"_s << 0;
    QTest::newRow("fraction") << u"2.0"_s << 0;
    QTest::newRow("blank inside") << u"1 2"_s << 0;
    // Too large for 64 bits, so it is refused rather than overflowing.
    QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << 0;
    // 4294967297 is 2^32 + 1, which cut down to 32 bits would become 1, a valid entry; it must be
    // refused instead.
    QTest::newRow("number past 32 bits wrapping to an entry") << u"4294967297"_s << 0;
}

void TestFlowTexts::chosenPaper()
{
    QFETCH(QString, text);
    QFETCH(int, chosen);
    // The settings give three fixed papers, so every case chooses among four entries.
    QCOMPARE(chosenPaperOf(korv::desk::paperEntries(settings(true, 20, 0, 0, 0)), text), chosen);
}

void TestFlowTexts::passwordConfirmation_data()
{
    QTest::addColumn<int>("chosenPaper");
    QTest::addColumn<QString>("paperText");
    // A fixed paper is named by its unpadded number.
    QTest::newRow("fixed paper") << 2 << u"第2套试卷；"_s;
    // With three fixed papers, choice 4 is the random paper.
    QTest::newRow("random paper") << 4 << u"随机组卷；"_s;
    // No check is made that the choice names an entry; 0 is written as paper 0.
    QTest::newRow("typed text naming no entry") << 0 << u"第0套试卷；"_s;
}

void TestFlowTexts::passwordConfirmation()
{
    QFETCH(int, chosenPaper);
    QFETCH(QString, paperText);
    // The confirmation opens with 24 spaces and keeps the name exactly as given, leading blank
    // included.
    QCOMPARE(passwordConfirmationText(u"2026001"_s, u" 李 四"_s, chosenPaper, 3),
             QString(24, u' ') +
                 u"请再次确认：\r\r你的学号是：2026001，姓名是： 李 四，你选的是"_s + paperText +
                 u"\r\r如果正确，请等待监考教师发布开考密码，且将密码键入后\r\r"
                 "按'开始考试'按钮，否则按'重新登录'按钮。"_s);
    // The chosen entry's text is quoted back exactly.
    QCOMPARE(paperConfirmationText(u"第01套试卷"_s), u"你选择了第01套试卷，是选这套吗？"_s);
}

void TestFlowTexts::password_data()
{
    QTest::addColumn<QString>("mima");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << u"ks2026"_s << u"ks2026"_s << true;
    // Spaces around the typed text are trimmed before comparing, and the comparison is
    // case-sensitive.
    QTest::newRow("blanks around") << u"ks2026"_s << u"  ks2026 "_s << true;
    QTest::newRow("other case") << u"ks2026"_s << u"KS2026"_s << false;
    // Only spaces are trimmed; a tab stays and spoils the match.
    QTest::newRow("tab is not a blank") << u"ks2026"_s << u"\tks2026"_s << false;
    QTest::newRow("blank inside kept") << u"ks 2026"_s << u" ks 2026"_s << true;
    // The stored password is used as it is, so a stored leading space cannot match the trimmed
    // typing.
    QTest::newRow("stored password not trimmed") << u" ks"_s << u" ks"_s << false;
    // Typed blanks trim to nothing and so match an empty stored password.
    QTest::newRow("empty password, blanks typed") << QString() << u"   "_s << true;
}

void TestFlowTexts::password()
{
    QFETCH(QString, mima);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(passwordMatches(mima, typed), matches);
}

QTEST_GUILESS_MAIN(TestFlowTexts)
#include "tst_flowtexts.moc"
