/*
 * Checks the clock captions and the overtime notice that each desk window shows while an attempt
 * runs, and the text of the time limit the captions quote. A helper builds the clock inputs for a
 * chosen number of elapsed seconds and a chosen tick parity. The data rows then fix the exact
 * caption for each window, each counting direction and each mode, below, at and past the limit.
 * The clock functions take the previous notice and set a new one, so the last test feeds a single
 * notice through a run of ticks in order. That run shows the notice blinking on even ticks and
 * blanking on odd ones once past the limit.
 */
#include "desk/state/ClockCaption.h"
#include "desk/state/TimeLimitText.h"

#include <QTest>

using namespace korv::core;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;
using korv::desk::ClockWindow;

namespace {

// Turns hours, minutes and seconds into a count of seconds, so the rows read as times; secs(0, 12,
// 5) is 725.
constexpr int secs(int h, int m, int s)
{
    return h * 3600 + m * 60 + s;
}

// A tick elapsed seconds after the start, with the tick's own seconds odd or even as asked.
korv::desk::ClockInputs inputsAt(const QString& number, const QString& name, int minutes,
                                 bool countUp, bool examMode, int elapsed, bool oddTick)
{
    // The start's own second is 0 or 1, chosen so that start plus elapsed has the parity asked
    // for. With elapsed 725 and oddTick false the start is 10:00:01 and the tick falls on
    // 10:12:06, an even second. With oddTick true the start is 10:00:00 and the tick is 10:12:05,
    // an odd second.
    const QDateTime start(QDate(2024, 6, 3), QTime(10, 0, (elapsed + int(oddTick)) % 2), Qt::UTC);
    // The limit text comes from timeLimitText itself, so the caption tests depend only on how the
    // caption uses it. The second time is the tick, elapsed seconds after the start.
    return {number,  name,     minutes, korv::desk::timeLimitText(minutes),
            countUp, examMode, start,   start.addSecs(elapsed)};
}

// The paper choice window's rule, as it reads, for the minutes it covers.
QString ruleText(int m)
{
    // Holds only for 0 to 179 minutes: the hours are 00, 01 or 02, and r is what is left after
    // taking them off. For 125 minutes that gives hours 02 and r 5.
    QString hours = u"01"_s;
    int r = m - 60;
    if (m >= 120) {
        hours = u"02"_s;
        r = m - 120;
    } else if (m < 60) {
        hours = u"00"_s;
        r = m;
    }
    // Prefixing "00" and keeping the last two characters pads r to two digits: r 5 gives "005",
    // then "05", so 125 minutes reads "02:05:00".
    return hours % u':' % QString(u"00"_s + QString::number(r)).right(2) % u":00";
}

} // namespace

class TestClockCaption : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeLimitText_data();
    void timeLimitText();
    void timeLimitTextFollowsTheRule();
    void caption_data();
    void caption();
    void noticeAcrossTicks_data();
    void noticeAcrossTicks();
};

void TestClockCaption::timeLimitText_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");

    // The rows cover both sides of each hour boundary up to three hours, and a limit whose hours
    // need three digits.
    QTest::newRow("none") << 0 << u"00:00:00"_s;
    QTest::newRow("59") << 59 << u"00:59:00"_s;
    QTest::newRow("60") << 60 << u"01:00:00"_s;
    QTest::newRow("90") << 90 << u"01:30:00"_s;
    QTest::newRow("119") << 119 << u"01:59:00"_s;
    QTest::newRow("120") << 120 << u"02:00:00"_s;
    QTest::newRow("179") << 179 << u"02:59:00"_s;
    QTest::newRow("180 goes on to three hours") << 180 << u"03:00:00"_s;
    QTest::newRow("245") << 245 << u"04:05:00"_s;
    // 6000 minutes is 100 hours, so the hours field widens to three digits rather than wrapping or
    // being cut.
    QTest::newRow("hundred hours") << 6000 << u"100:00:00"_s;
}

void TestClockCaption::timeLimitText()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(korv::desk::timeLimitText(minutes), text);
}

void TestClockCaption::timeLimitTextFollowsTheRule()
{
    // Every minute count that ruleText covers is checked, not just the sample rows above.
    for (int m = 0; m < 180; ++m)
        QCOMPARE(korv::desk::timeLimitText(m), ruleText(m));
}

void TestClockCaption::caption_data()
{
    QTest::addColumn<ClockWindow>("window");
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("oddTick");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("notice");

    // Short names keep each row on one line; the flags spell out the direction, the mode and the
    // tick parity that each row passes.
    const auto q = ClockWindow::Question;
    const auto a = ClockWindow::AnswerSheet;
    const auto c = ClockWindow::Control;
    const bool up = true, down = false, exam = true, practice = false, odd = true, even = false;

    // Question window, counting up.
    QTest::newRow("question up: 12:05 of 30, even")
        << q << up << exam << 30 << secs(0, 12, 5) << even
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:12:05"_s << u""_s;
    // On an odd tick the caption ends in a single blank, and the notice becomes one blank, even
    // though the limit is not yet reached.
    QTest::newRow("question up: 12:05 of 30, odd")
        << q << up << exam << 30 << secs(0, 12, 5) << odd
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:12:05 "_s << u" "_s;
    // Counting up, elapsed equal to the limit (1800 seconds of 30 minutes) is not yet over, so no
    // notice appears.
    QTest::newRow("question up: at the limit, no notice yet")
        << q << up << exam << 30 << secs(0, 30, 0) << even
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:30:00"_s << u""_s;
    QTest::newRow("question up: over, even")
        << q << up << exam << 30 << secs(0, 30, 1) << even
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:30:01  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    QTest::newRow("question up: over, odd")
        << q << up << exam << 30 << secs(0, 30, 1) << odd
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:30:01 "_s << u" "_s;
    // In practice mode the test passes an empty number and name, so the caption opens with blanks
    // where they would stand.
    QTest::newRow("question up: practice, over")
        << q << up << practice << 30 << secs(0, 31, 0) << even
        << u"          总共时间为：30分钟 现在已用时：00:31:00  时间已经超过，要结束练习！"_s
        << u"  时间已经超过，要结束练习！"_s;

    // Question window, counting down.
    QTest::newRow("question down: 20 of 90")
        << q << down << exam << 90 << secs(0, 20, 0) << even
        << u"2024001 张三    总共时间为：90分钟 现在还剩时：01:10:00"_s << u""_s;
    // Counting down, an odd tick below the limit leaves the notice unchanged; here it stays the
    // empty string it started as.
    QTest::newRow("question down: 20 of 90, odd leaves the notice")
        << q << down << exam << 90 << secs(0, 20, 0) << odd
        << u"2024001 张三    总共时间为：90分钟 现在还剩时：01:10:00"_s << u""_s;
    // Counting down, zero seconds left already counts as over. The caption drops the total and
    // shows the overtime, 00:00:00, with the notice.
    QTest::newRow("question down: at the limit")
        << q << down << exam << 90 << secs(1, 30, 0) << even
        << u"2024001 张三     现在已超时：00:00:00  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    // 95 minutes gone of 90 gives 5400 seconds of limit and 5700 elapsed, so 300 seconds,
    // 00:05:00, over.
    QTest::newRow("question down: 95 of 90, even")
        << q << down << exam << 90 << secs(1, 35, 0) << even
        << u"2024001 张三     现在已超时：00:05:00  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    QTest::newRow("question down: 95 of 90, odd")
        << q << down << exam << 90 << secs(1, 35, 0) << odd
        << u"2024001 张三     现在已超时：00:05:00 "_s << u" "_s;
    // Remaining time is the limit less the elapsed time: 5400 - 1200 = 4200 seconds, shown as
    // 01:10:00.
    QTest::newRow("question down: practice, under")
        << q << down << practice << 90 << secs(0, 20, 0) << even
        << u"     总共时间为：90分钟 现在还剩时：01:10:00"_s << u""_s;
    QTest::newRow("question down: practice, over")
        << q << down << practice << 90 << secs(1, 35, 0) << even
        << u"      现在已超时：00:05:00  时间已经超过，请结束练习！"_s
        << u"  时间已经超过，请结束练习！"_s;

    // Answer sheet.
    QTest::newRow("sheet up: under")
        << a << up << exam << 30 << secs(0, 12, 5) << even
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:12:05"_s << u""_s;
    QTest::newRow("sheet up: exam, over")
        << a << up << exam << 30 << secs(0, 40, 0) << even
        << u"   2024001 张三      总共时间为：30分钟 现在已用时：00:40:00  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    QTest::newRow("sheet up: practice, over")
        << a << up << practice << 30 << secs(0, 40, 0) << even
        << u"          总共时间为：30分钟 现在已用时：00:40:00  时间已经超过，要抓紧时间哦！"_s
        << u"  时间已经超过，要抓紧时间哦！"_s;
    QTest::newRow("sheet up: practice, over, odd")
        << a << up << practice << 30 << secs(0, 40, 1) << odd
        << u"          总共时间为：30分钟 现在已用时：00:40:01 "_s << u" "_s;
    QTest::newRow("sheet down: exam, under")
        << a << down << exam << 90 << secs(0, 20, 0) << even
        << u"2024001 张三    总共时间为：90分钟 现在还剩时：01:10:00"_s << u""_s;
    QTest::newRow("sheet down: exam, over")
        << a << down << exam << 90 << secs(1, 35, 0) << even
        << u"2024001 张三     现在已超时：00:05:00  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    QTest::newRow("sheet down: practice, at the limit")
        << a << down << practice << 90 << secs(1, 30, 0) << even
        << u"      现在已超时：00:00:00  时间已经超过，要抓紧时间哦！"_s
        << u"  时间已经超过，要抓紧时间哦！"_s;

    // Control window.
    QTest::newRow("control up: 95 of 90, even")
        << c << up << exam << 90 << secs(1, 35, 0) << even
        << u"2024001 张三   总共时间为：90分钟 现已用时：01:35:00  时间超过，请结束考试！"_s
        << u"  时间超过，请结束考试！"_s;
    QTest::newRow("control up: 95 of 90, odd")
        << c << up << exam << 90 << secs(1, 35, 0) << odd
        << u"2024001 张三   总共时间为：90分钟 现已用时：01:35:00 "_s << u" "_s;
    // The control window uses its own shorter wording, and, like the question window, shows no
    // notice at the exact limit when counting up.
    QTest::newRow("control up: at the limit, no notice yet")
        << c << up << exam << 90 << secs(1, 30, 0) << even
        << u"2024001 张三   总共时间为：90分钟 现已用时：01:30:00"_s << u""_s;
    QTest::newRow("control up: practice, under, odd")
        << c << up << practice << 90 << secs(0, 20, 1) << odd
        << u"    总共时间为：90分钟 现已用时：00:20:01 "_s << u" "_s;
    QTest::newRow("control up: practice, over")
        << c << up << practice << 90 << secs(1, 35, 0) << even
        << u"    总共时间为：90分钟 现已用时：01:35:00  时间已经超过，请结束练习！"_s
        << u"  时间已经超过，请结束练习！"_s;
    QTest::newRow("control down: under")
        << c << down << exam << 90 << secs(0, 20, 0) << even
        << u"2024001 张三   总共时间为：90分钟 现在还剩时：01:10:00"_s << u""_s;
    // Unlike the question and sheet windows, the control window counting down sets the notice to a
    // blank on an odd tick below the limit, though the caption does not show it.
    QTest::newRow("control down: under, odd blanks the hidden notice")
        << c << down << exam << 90 << secs(0, 20, 1) << odd
        << u"2024001 张三   总共时间为：90分钟 现在还剩时：01:09:59"_s << u" "_s;
    QTest::newRow("control down: at the limit")
        << c << down << exam << 90 << secs(1, 30, 0) << even
        << u"2024001 张三    现在已超时：00:00:00  时间超过，请结束考试！"_s
        << u"  时间超过，请结束考试！"_s;
    QTest::newRow("control down: practice, over, odd")
        << c << down << practice << 90 << secs(1, 35, 1) << odd << u"     现在已超时：00:05:01 "_s
        << u" "_s;
    QTest::newRow("control down: practice, over")
        << c << down << practice << 90 << secs(1, 35, 0) << even
        << u"     现在已超时：00:05:00  时间已经超过，请结束练习！"_s
        << u"  时间已经超过，请结束练习！"_s;

    // Limits and spans beyond the two-digit hours of the paper choice window.
    QTest::newRow("179 minutes, a second left")
        << q << down << exam << 179 << secs(2, 58, 59) << odd
        << u"2024001 张三    总共时间为：179分钟 现在还剩时：00:00:01"_s << u""_s;
    // 245 minutes is 14700 seconds; four hours is 14400, so 300 seconds, 00:05:00, remain.
    QTest::newRow("245 minutes, four hours gone")
        << q << down << exam << 245 << secs(4, 0, 0) << even
        << u"2024001 张三    总共时间为：245分钟 现在还剩时：00:05:00"_s << u""_s;
    QTest::newRow("180 minutes, just over")
        << q << up << exam << 180 << secs(3, 0, 2) << even
        << u"   2024001 张三      总共时间为：180分钟 现在已用时：03:00:02  时间已经超过，请立刻结束考试！"_s
        << u"  时间已经超过，请立刻结束考试！"_s;
    // 26 hours, 3 minutes and 4 seconds shows as 26:03:04, so elapsed hours past a day are not
    // wrapped.
    QTest::newRow("a day and more stays in hours")
        << c << up << exam << 30 << secs(26, 3, 4) << even
        << u"2024001 张三   总共时间为：30分钟 现已用时：26:03:04  时间超过，请结束考试！"_s
        << u"  时间超过，请结束考试！"_s;
}

void TestClockCaption::caption()
{
    QFETCH(ClockWindow, window);
    QFETCH(bool, countUp);
    QFETCH(bool, examMode);
    QFETCH(int, minutes);
    QFETCH(int, elapsed);
    QFETCH(bool, oddTick);
    QFETCH(QString, caption);
    QFETCH(QString, notice);

    // The number and name are set only in exam mode, which is why the practice rows start with
    // blanks.
    const QString number = examMode ? u"2024001"_s : QString();
    const QString name = examMode ? u"张三"_s : QString();
    // Each row starts from an empty notice, so the rows that keep the notice unchanged expect it
    // to stay empty.
    QString overtimeNotice;
    QCOMPARE(korv::desk::clockCaption(
                 window, inputsAt(number, name, minutes, countUp, examMode, elapsed, oddTick),
                 overtimeNotice),
             caption);
    QCOMPARE(overtimeNotice, notice);
}

void TestClockCaption::noticeAcrossTicks_data()
{
    QTest::addColumn<ClockWindow>("window");
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<QList<int>>("ticks"); // elapsed seconds; odd ones are odd seconds
    QTest::addColumn<QStringList>("notices");

    // The notices that appear past the limit; every other notice in these rows is one blank or
    // empty.
    const QString exam = u"  时间已经超过，请立刻结束考试！"_s;
    const QString control = u"  时间超过，请结束考试！"_s;

    // Before the limit an odd second's blank stays, even at the limit itself.
    QTest::newRow("counting up blinks once past the limit")
        << ClockWindow::Question << true << QList<int>{57, 58, 59, 60, 61, 62, 63, 64}
        << QStringList{u" "_s, u" "_s, u" "_s, u" "_s, u" "_s, exam, u" "_s, exam};
    // Counting down, the limit itself (tick 60) already brings the notice, and odd ticks before it
    // blank a notice that the caption does not show.
    QTest::newRow("control counting down blanks unseen before the limit")
        << ClockWindow::Control << false << QList<int>{57, 58, 60, 61, 62}
        << QStringList{u" "_s, u" "_s, control, u" "_s, control};
    // Counting down, the answer sheet leaves the empty notice alone before the limit, then blinks
    // like the others once past it.
    QTest::newRow("sheet counting down leaves the notice alone before the limit")
        << ClockWindow::AnswerSheet << false << QList<int>{57, 58, 59, 60, 61}
        << QStringList{u""_s, u""_s, u""_s, exam, u" "_s};
}

void TestClockCaption::noticeAcrossTicks()
{
    QFETCH(ClockWindow, window);
    QFETCH(bool, countUp);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, notices);
    // Each tick needs its expected notice; a mismatch in the data would otherwise read past the
    // end of one list.
    QCOMPARE(ticks.size(), notices.size());

    // A single notice is carried through all the ticks, in order, because each call starts from
    // the notice the previous tick left.
    QString overtimeNotice;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        // A limit of one minute puts the limit at 60 seconds, and the tick's parity is that of its
        // elapsed seconds, as the data column says.
        const QString caption = korv::desk::clockCaption(
            window,
            inputsAt(u"2024001"_s, u"张三"_s, 1, countUp, true, ticks[i], ticks[i] % 2 != 0),
            overtimeNotice);
        QCOMPARE(overtimeNotice, notices[i]);
        // Counting up, the caption must end with the elapsed time followed by the notice just
        // produced. Both windows tested this way put the notice at the end; an odd tick appends
        // one blank.
        if (countUp)
            QVERIFY(caption.endsWith(u"已用时："_s %
                                     QTime(0, 0).addSecs(ticks[i]).toString(u"hh:mm:ss"_s) %
                                     overtimeNotice));
    }
}

QTEST_GUILESS_MAIN(TestClockCaption)
#include "tst_clockcaption.moc"
