/*
 * Connects the attempt journal to the desk. It builds a journal record from the desk state and
 * checks a found record against the signed-in candidate and the bank. It rebuilds the desk state
 * from an accepted record and decides whether another computer still holds the journal. The
 * remaining functions return the candidate-facing texts for each resume and journal outcome, with
 * \r between lines and paths in native separators.
 */
#include "AttemptResume.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "core/SpanText.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "desk/state/TimeLimitText.h"
#include "store/QuestionTable.h"

#include <QDir>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

AttemptRecord attemptRecordFor(const DeskState& state, const QString& paper)
{
    // Positional fields: current question 1 and no time used; the slots are filled below.
    AttemptRecord record{state.candidateNumber,
                         state.candidateName,
                         state.chosenPaper,
                         paper,
                         state.paperSettings.perType(),
                         1,
                         0,
                         {}};
    const CandidatePaper& candidatePaper = state.candidatePaper;
    // One JournalSlot per paper slot. The locator is stored as decimal text, which restoreAttempt
    // turns back with toInt.
    for (qsizetype i = 0; i < candidatePaper.size(); ++i)
        record.slots.append({QString::number(candidatePaper.slotLocator[i]),
                             candidatePaper.slotAnswer[i], candidatePaper.slotText[i],
                             candidatePaper.slotMark[i], candidatePaper.slotOptionOrder[i]});
    return record;
}

std::optional<QString> resumeProblem(const AttemptRecord& record, const QString& number,
                                     const QString& name, const std::array<int, 4>& bankCount)
{
    // Identity is checked first, then each slot in order; the first problem found is the one
    // returned.
    if (record.number != number || record.name != name)
        return u"答题记录中的学号和姓名（%1 %2）与登录的考生不符"_s.arg(record.number, record.name);
    for (int i = 0; i < record.slots.size(); ++i) {
        const QString& id = record.slots[i].subjectid;
        const QuestionType type = questionTypeOf(i + 1, record.perType);
        bool isNumber = false;
        const int serial = id.mid(1).toInt(&isNumber);
        // An id passes only when it has five characters, its first is the digit of the type that
        // the slot's position asks for, and the other four parse to a serial within that type's
        // bank count. With a count of 40, serial 12 passes; 0 and 41 fail.
        if (id.size() != 5 || id.front() != QChar(u'0' + typeDigit(type)) || !isNumber ||
            serial < 1 || serial > bankCount[typeIndex(type)])
            return u"试卷第 %1 题（题号 %2）在现在的题库中没有，这份答题记录不是在这个题库上做的"_s
                .arg(i + 1)
                .arg(id);
        if (!fitsQuestionType(record.slots[i].optionOrder, type))
            return u"答题记录中第 %1 题的选项顺序“%2”无效"_s.arg(i + 1).arg(
                record.slots[i].optionOrder);
    }
    return std::nullopt;
}

void restoreAttempt(const AttemptRecord& record, QuestionBank& bank, DeskState& state)
{
    QList<QString> ids;
    for (const JournalSlot& slot : record.slots)
        ids.append(slot.subjectid);
    CandidatePaper paper;
    // All keys are read in one call and in slot order, so slotKey[i] belongs to slot i. Nothing is
    // written to state before this call, so a StoreError from it leaves state as it was.
    paper.slotKey = subjectKeysOf(bank.database(), ids);
    for (const JournalSlot& slot : record.slots) {
        paper.slotLocator.append(slot.subjectid.toInt());
        paper.slotMark.append(slot.mark);
        paper.slotAnswer.append(slot.answer);
        paper.slotText.append(slot.text);
        paper.slotOptionOrder.append(slot.optionOrder);
    }

    PaperSettings& settings = state.paperSettings;
    // perType holds the four counts in the order SCNo, SMNo, SJNo, STNo, each narrowed to 16 bits.
    settings.SCNo = static_cast<std::int16_t>(record.perType[0]);
    settings.SMNo = static_cast<std::int16_t>(record.perType[1]);
    settings.SJNo = static_cast<std::int16_t>(record.perType[2]);
    settings.STNo = static_cast<std::int16_t>(record.perType[3]);
    state.candidatePaper = std::move(paper);
    state.chosenPaper = record.chosenPaper;
    state.currentQuestion = record.currentQuestion;
    // Rebuilt from the JSsj already in settings, not from the record.
    state.timeLimitText = timeLimitText(settings.JSsj);
}

std::optional<QString> heldElsewhereText(const AttemptRecord& record, const QDateTime& now,
                                         int silentSeconds, const QString& thisComputer)
{
    if (!record.holder || record.holder->computer == thisComputer)
        return std::nullopt;
    const QDateTime heartbeat = QDateTime::fromMSecsSinceEpoch(record.holder->heartbeatMs);
    const std::int64_t silentMs = heartbeat.msecsTo(now);
    // Computed in 64 bits, so silentSeconds * 1000 cannot overflow. Example: a 120 s window and a
    // heartbeat 50 s ago leave 70000 ms. A heartbeat stamped after now makes silentMs negative, so
    // leftMs exceeds the window.
    const std::int64_t leftMs = std::int64_t{silentSeconds} * 1000 - silentMs;
    if (leftMs <= 0)
        return std::nullopt;
    // Rounds up to whole minutes: 70000 ms gives 2, so the wait told is never shorter than the
    // real one.
    const std::int64_t minutes = (leftMs + 59'999) / 60'000;
    return u"该考生正在另一台电脑上考试（计算机：%1，最后操作：%2）。如果那台电脑已经关机，"
           "请在 %3 分钟后再登录，或请老师处理。"_s.arg(
               record.holder->computer, heartbeat.toLocalTime().toString(u"HH:mm:ss"_s),
               QString::number(minutes));
}

QString takenOverText()
{
    return u"本次考试已在另一台电脑上继续，此电脑上的作答已停止。"_s;
}

QString resumeQuestionText(const AttemptRecord& record)
{
    // usedMs reaches spanText as whole seconds, with the remainder dropped.
    return u"你有一次考试还没有结束：\r\r学号：%1\r姓名：%2\r试卷：%3\r已答：%4 题（共 %5 题）\r"
           "已用时间：%6\r\r要继续这次考试吗？\r选“是”继续答题，时间从上次停下的地方接着计算；"
           "\r选“否”重新开始一次考试，上次的答题记录会保留给监考老师。"_s.arg(
               record.number, record.name, record.paper, QString::number(answeredCount(record)),
               QString::number(record.slots.size()), spanText(record.usedMs / 1000));
}

QString resumeTitle()
{
    return u"继续考试"_s;
}

QString resumeFailedText(const QString& cause)
{
    return u"无法继续考试：%1。\r请告诉监考老师。"_s.arg(cause);
}

QString notAJournalFileText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return u"这是一个文件夹，不是答题记录文件"_s;
    case EntryKind::Link:
        return u"这是一个快捷方式（链接），不是答题记录文件本身"_s;
    // Any kind other than a folder or a link gets this general text.
    default:
        return u"这不是普通文件，不是答题记录"_s;
    }
}

QString journalReadFailedText()
{
    return u"读取时出错，文件可能已损坏"_s;
}

QString journalSetAsideText(const QString& path, const QString& why, const QString& asidePath)
{
    return u"你上次考试的答题记录“%1”不能继续使用：%2。\r\r这份记录已经另存为“%3”，"
           "请告诉监考老师。\r现在开始一次新的考试。"_s.arg(QDir::toNativeSeparators(path), why,
                                                            QDir::toNativeSeparators(asidePath));
}

QString journalStuckText(const QString& path)
{
    return u"你上次考试的答题记录“%1”无法另存，所以不能开始新的考试。\r请告诉监考老师。"_s.arg(
        QDir::toNativeSeparators(path));
}

QString journalFailedText(const QString& folder, const QString& cause)
{
    return u"答题记录无法保存到考试结果文件夹“%1”：%2。\r\r你可以继续答题，但计算机一旦出现故障，"
           "答案可能丢失。请马上告诉监考老师。"_s.arg(QDir::toNativeSeparators(folder), cause);
}

} // namespace korv::desk
