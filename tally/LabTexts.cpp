/*
 * Turns LabRow values into the Chinese texts of the monitor: the column titles, the cells of each
 * row, the count line, the notices for a missing folder and for saving, and the CSV export. labCsv
 * builds its table from labColumnTitles and labCells alone, so the saved file shows exactly the
 * cells the window does.
 */
#include "LabTexts.h"

#include "core/SpanText.h"
#include "sheet/CsvWriting.h"

#include <QDir>

using namespace korv::store;
using namespace korv::core;
using namespace korv::sheet;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

// An unreadable row shows only its file name and problem; the other notes are joined with a
// full-width semicolon, giving an empty string when none apply.
QString noteText(const LabRow& row)
{
    if (row.state == LabState::Unreadable)
        return u"文件“%1”无法读取：%2"_s.arg(row.fileName, row.problem);
    QStringList notes;
    // A first attempt gets no note.
    if (row.attempt > 1)
        notes.append(u"第 %1 次"_s.arg(row.attempt));
    // An attempt under way counts those kept before it already.
    if (row.state == LabState::Finished && row.laterAttempt > 0)
        notes.append(u"另有第 %1 次交卷的结果文件"_s.arg(row.laterAttempt));
    if (row.idle)
        notes.append(u"空闲"_s);
    return notes.join(u"；"_s);
}

} // namespace

QStringList labColumnTitles()
{
    return {u"学号"_s,     u"姓名"_s,     u"试卷"_s, u"状态"_s, u"已答"_s,
            u"已用时间"_s, u"最后操作"_s, u"总分"_s, u"备注"_s, u"计算机"_s};
}

// Unreadable leaves the switch, so the last return also covers any value outside the enumeration.
QString labStateText(LabState state)
{
    switch (state) {
    case LabState::Answering:
        return u"答题中"_s;
    case LabState::Overtime:
        return u"超时"_s;
    case LabState::Finished:
        return u"已交卷"_s;
    case LabState::Silent:
        return u"已中断"_s;
    case LabState::Unreadable:
        break;
    }
    return u"无法读取"_s;
}

QStringList labCells(const LabRow& row)
{
    // Filled only when both counts are known; the used time is cut to whole seconds before
    // spanText.
    const QString answered = row.answered && row.total
                                 ? u"%1 题（共 %2 题）"_s.arg(*row.answered).arg(*row.total)
                                 : QString();
    return {row.number,
            row.name,
            row.paper,
            labStateText(row.state),
            answered,
            row.usedMs ? spanText(*row.usedMs / 1000) : QString(),
            row.lastChange.toLocalTime().toString(u"HH:mm:ss"_s),
            row.score ? QString::number(*row.score) : QString(),
            noteText(row),
            row.computer};
}

QString labCountsText(const LabCounts& counts)
{
    QString text =
        u"答题中 %1 人　　超时 %2 人　　已交卷 %3 人　　已中断 %4 人"_s.arg(counts.answering)
            .arg(counts.overtime)
            .arg(counts.finished)
            .arg(counts.silent);
    // The unreadable count is added only when some file could not be read.
    if (counts.unreadable > 0)
        text += u"　　无法读取的文件 %1 个"_s.arg(counts.unreadable);
    return text;
}

QString labFolderMissingText(const QString& folder)
{
    return u"找不到考试结果文件夹“%1”，找到后这里会自动显示。"_s.arg(
        QDir::toNativeSeparators(folder));
}

// The CSV quoting and line endings are left to csvFile; this only puts the titles above the cells.
QByteArray labCsv(const QList<LabRow>& rows)
{
    // A name from a forged file that begins like a formula is kept as text.
    QList<QStringList> table = {labColumnTitles()};
    for (const LabRow& row : rows)
        table.append(labCells(row));
    return csvFile(table);
}

QString labSavedText(const QString& path)
{
    return u"考场监控表已保存为“%1”。"_s.arg(QDir::toNativeSeparators(path));
}

QString labNotSavedText(const QString& path)
{
    return u"无法保存“%1”，请换一个文件夹或文件名再试。"_s.arg(QDir::toNativeSeparators(path));
}

} // namespace korv::tally
