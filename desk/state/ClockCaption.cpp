#include "ClockCaption.h"

#include "core/OverTime.h"

#include <QStringView>

#include <algorithm>

using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Read as a span rather than a time of day, so a limit of three hours or more holds too.
qint64 secondsOfTimeText(const QString& text)
{
    qint64 seconds = 0;
    for (QStringView part : QStringView(text).split(u':'))
        seconds = seconds * 60 + part.toLongLong();
    return seconds;
}

QString noticeText(ClockWindow window, bool countUp, bool examMode)
{
    switch (window) {
    case ClockWindow::Control:
        return examMode ? u"  时间超过，请结束考试！"_s : u"  时间已经超过，请结束练习！"_s;
    case ClockWindow::Question:
        if (examMode)
            return u"  时间已经超过，请立刻结束考试！"_s;
        return countUp ? u"  时间已经超过，要结束练习！"_s : u"  时间已经超过，请结束练习！"_s;
    case ClockWindow::AnswerSheet:
        return examMode ? u"  时间已经超过，请立刻结束考试！"_s
                        : u"  时间已经超过，要抓紧时间哦！"_s;
    }
    return {};
}

} // namespace

QString clockCaption(ClockWindow window, const ClockInputs& inputs, QString& overtimeNotice)
{
    const bool control = window == ClockWindow::Control;
    // A clock set back while the attempt runs shows zero rather than a negative span.
    const qint64 elapsed = std::max<qint64>(inputs.attemptStart.secsTo(inputs.lastTick), 0);
    // Both sides are "hh:mm:ss" with two-digit hours in any real attempt, where comparing
    // the texts and comparing the spans agree; spans also stay right for long limits.
    const qint64 limit = secondsOfTimeText(inputs.timeLimitText);
    const bool oddSecond = inputs.lastTick.time().second() % 2 != 0;
    const QString blank = u" "_s;
    const QString person = inputs.candidateNumber % u' ' % inputs.candidateName;
    const QString allotted = u"总共时间为：%1分钟"_s.arg(inputs.minutes);

    if (inputs.countUp) {
        if (isOverTime(elapsed, limit, true))
            overtimeNotice = noticeText(window, true, inputs.examMode);
        if (oddSecond)
            overtimeNotice = blank;
        const QString head =
            control ? QString(person % u"   "_s) : QString(u"   "_s % person % u"      "_s);
        const QString used = control ? u" 现已用时："_s : u" 现在已用时："_s;
        return head % allotted % used % spanText(elapsed) % overtimeNotice;
    }

    const QString head = person % (control ? u"   "_s : u"    "_s);
    if (isOverTime(elapsed, limit, false)) {
        overtimeNotice = oddSecond ? blank : noticeText(window, false, inputs.examMode);
        return head % u" 现在已超时：" % spanText(elapsed - limit) % overtimeNotice;
    }
    // Only the control window blanks its hidden notice before the limit.
    if (control && oddSecond)
        overtimeNotice = blank;
    return head % allotted % u" 现在还剩时：" % spanText(limit - elapsed);
}

} // namespace korv::desk
