/*
 * Builds the grading tool's messages in Chinese, with a bare CR as each line break. Closing
 * messages share one Room between their file groups, so that together they name at most
 * kNamesInMessage files. A note follows that counts the rest and says whether the full list file
 * was written. fileListText uses the same groups with unlimited room for that file.
 */
#include "TallyTexts.h"

#include <QDir>

#include <algorithm>
#include <limits>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

namespace {

constexpr qsizetype kNamesInMessage = 20;

// Counts down the names a message still has room for, and the names left out.
struct Room
{
    // Each group takes what it shows from left and adds what it could not show to unlisted, so
    // later groups get only what earlier ones left.
    qsizetype left;
    qsizetype unlisted = 0;
};

// One heading and one line a file, as many as there is room for; nothing when the
// group is empty or the room is used up. The heading counts the whole group.
QString fileGroup(const QString& heading, const QStringList& lines, Room& room)
{
    if (lines.isEmpty())
        return {};
    // For example, with 20 left, 15 skipped files show all 15 and leave 5. Then 8 later attempts
    // show 5 and add 3 to unlisted. Then 4 unfinished show none, add 4 more, and return empty,
    // heading included.
    const qsizetype shown = std::min(room.left, lines.size());
    room.left -= shown;
    room.unlisted += lines.size() - shown;
    if (shown == 0)
        return {};
    // Two CRs leave a blank line before each group. The heading counts the whole group, so it says
    // 8 even when only 5 names follow.
    QString text = u"\r\r"_s + heading.arg(lines.size());
    for (qsizetype i = 0; i < shown; ++i)
        text += u"\r"_s + lines[i];
    return text;
}

// Empty when nothing was skipped, so it can follow any closing text.
QString skippedList(const QList<SkippedFile>& skipped, Room& room)
{
    QStringList lines;
    for (const SkippedFile& file : skipped)
        lines.append(file.name + u"："_s + file.reason);
    return fileGroup(u"以下 %1 个文件未能汇总，请检查："_s, lines, room);
}

// Empty when every file was either collected or no candidate's, so it can follow any
// closing text.
QString uncollectedList(const UncollectedFiles& files, Room& room)
{
    QString text = fileGroup(u"以下 %1 个文件是考生再次考试的成绩，已保留，未汇总："_s,
                             files.laterAttempts, room);
    text += fileGroup(u"以下 %1 个文件是未完成的考试（仍在进行或中途中断），未汇总："_s,
                      files.unfinished, room);
    text +=
        fileGroup(u"以下 %1 个文件是已搁置的考试记录（考生未继续作答、无法读取或属于其他题库），"
                  "未汇总："_s,
                  files.setAside, room);
    return text;
}

// Empty when every collected file's answers went into the analysis.
QString unanalysedList(const QList<SkippedFile>& unanalysed, Room& room)
{
    QStringList lines;
    for (const SkippedFile& file : unanalysed)
        lines.append(file.name + u"："_s + file.reason);
    return fileGroup(u"以下 %1 个文件的成绩已汇总，但其中的答题记录未用于试题分析："_s, lines,
                     room);
}

// What a message says of the files it had no room for and of the list file.
QString listFileNote(qsizetype unlisted, const FileListNote& list)
{
    const QString path = QDir::toNativeSeparators(list.path);
    // With every name shown, the note speaks only of a list file that was due and could not be
    // written.
    if (unlisted == 0)
        return list.path.isEmpty() || list.written
                   ? QString()
                   : u"\r\r无法把这些文件的清单写入'%1'。"_s.arg(path);
    // Files left out: the note counts them and, when a list path was given, says whether that file
    // holds them all.
    const QString more = u"\r\r另外还有 %1 个文件没有列出"_s.arg(unlisted);
    if (list.path.isEmpty())
        return more + u"。"_s;
    if (list.written)
        return more + u"，全部文件的清单已写入'%1'。"_s.arg(path);
    return more + u"，也无法把全部文件的清单写入'%1'。"_s.arg(path);
}

// The lists of a closing message: at most kNamesInMessage names, then the note.
QString messageLists(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected,
                     const FileListNote& list, const QList<SkippedFile>& unanalysed = {})
{
    // One Room for all three kinds, in this order, so skipped files are named first.
    Room room{kNamesInMessage};
    QString text = skippedList(skipped, room);
    text += uncollectedList(uncollected, room);
    text += unanalysedList(unanalysed, room);
    return text + listFileNote(room.unlisted, list);
}

// "'<folder>'文件夹下的", the way the texts name where the summary goes.
QString inFolder(const QString& folder)
{
    return u"'"_s + QDir::toNativeSeparators(folder) + u"'文件夹下的"_s;
}

} // namespace

QString introductionText(const QString& jgml, const QString& outputFolder)
{
    return u"将'"_s + jgml + u"'文件夹下的所有数据库文件(内含学生成绩)，汇总到"_s +
           inFolder(outputFolder) + u"'成绩汇总.XLS'中。"_s +
           u"\r\r注意：如果'成绩汇总.XLS'正被你打开，请关闭后再运行！"_s;
}

QString distributionFiguresText(const ScoreDistribution& d)
{
    // For example, a mean of 72.456 shows as 72.46.
    const auto twoDecimals = [](double value) { return QString::number(value, 'f', 2); };
    return u"人数：%1\r平均分：%2\r中位数：%3\r标准差：%4\r最高分：%5\r最低分：%6"_s.arg(d.count)
        .arg(twoDecimals(d.mean), twoDecimals(d.median), twoDecimals(d.deviation))
        .arg(d.highest)
        .arg(d.lowest);
}

QString chartTitleText(const QString& examTitle, QDate day)
{
    // Month and day carry no leading zero, so the fifth day reads 5日.
    const QString date = u"%1年%2月%3日"_s.arg(day.year()).arg(day.month()).arg(day.day());
    // simplified() collapses the title's runs of whitespace. A blank title leaves the date alone.
    const QString title = examTitle.simplified();
    return title.isEmpty() ? date : title + u' ' + date;
}

QString chartSavedText(const QString& path)
{
    return u"成绩分布图已保存为'%1'。"_s.arg(QDir::toNativeSeparators(path));
}

QString chartNotSavedText(const QString& path)
{
    return u"无法保存成绩分布图'%1'。\r请检查该文件夹能否写入，或该文件是否正被其他程序打开。"_s
        .arg(QDir::toNativeSeparators(path));
}

QString folderMissingText(const QString& jgml)
{
    return u"不存在'"_s + jgml + u"'这个文件夹,或者虽然有这个文件夹，"_s +
           u"\r但该文件夹下没有学生的'成绩'文件，请退出后检查。"_s;
}

QString noResultFolderText()
{
    return u"还没有设置考试结果所在的文件夹。\r请先用 korvinit 设置结果文件夹，再运行本程序。"_s;
}

QString summaryFailedText(const QString& path, const QString& cause)
{
    return u"无法建立或打开汇总数据库'"_s + QDir::toNativeSeparators(path) + u"'：\r"_s + cause +
           u"。\r没有汇总任何成绩。"_s;
}

QString nothingToExportText()
{
    return u"没有数据导出"_s;
}

QString nothingToExportTitle()
{
    return u"错误提示"_s;
}

QString linkOrFolderOutputText(const QString& path)
{
    return u"'"_s + QDir::toNativeSeparators(path) +
           u"'是一个符号链接或文件夹，不是本程序写出的文件。\r"_s +
           u"请删除它或给它改名后再运行本程序。没有汇总任何成绩。"_s;
}

QString finishedText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                     const UncollectedFiles& uncollected, const FileListNote& list,
                     const QList<SkippedFile>& unanalysed)
{
    return u"成绩汇总已经完成，请打开"_s + inFolder(outputFolder) +
           u"\r'成绩汇总.XLS'的文件查看学生成绩。"_s +
           messageLists(skipped, uncollected, list, unanalysed);
}

QString skippedFilesText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected,
                         const FileListNote& list)
{
    // mid(2) drops the two CRs before the first group or note, so this message opens with its
    // heading.
    return messageLists(skipped, uncollected, list).mid(2);
}

QString cannotReplaceText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                          const UncollectedFiles& uncollected, const FileListNote& list)
{
    return u"无法替换"_s + inFolder(outputFolder) +
           u"'成绩汇总.XLS'，它可能正被其他程序打开。\r"_s +
           u"请关闭它后再运行本程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s +
           messageLists(skipped, uncollected, list);
}

QString summaryDiskFullText(const QString& outputFolder)
{
    return u"磁盘已满，无法写出"_s + inFolder(outputFolder) +
           u"'成绩汇总.mdb'。\r请腾出磁盘空间后再运行本程序。没有汇总任何成绩。"_s;
}

QString spreadsheetDiskFullText(const QString& outputFolder, const QList<SkippedFile>& skipped,
                                const UncollectedFiles& uncollected, const FileListNote& list)
{
    return u"磁盘已满，无法写出"_s + inFolder(outputFolder) +
           u"'成绩汇总.XLS'。\r请腾出磁盘空间后再运行本程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s +
           messageLists(skipped, uncollected, list);
}

QString tooLargeText(const QString& outputFolder, const UncollectedFiles& uncollected,
                     const FileListNote& list)
{
    // This message names no skipped files, only the uncollected ones and the list-file note.
    return u"成绩记录超过 65535 条，Excel 97-2003 的工作表放不下，没有写出'成绩汇总.XLS'。\r"_s +
           u"成绩已经全部汇总到"_s + inFolder(outputFolder) + u"'成绩汇总.mdb'中。"_s +
           messageLists({}, uncollected, list);
}

QString fileListText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected,
                     const QList<SkippedFile>& unanalysed)
{
    // With no real limit every name is written, and unlisted stays 0.
    Room room{std::numeric_limits<qsizetype>::max()};
    const QString lists = skippedList(skipped, room) + uncollectedList(uncollected, room) +
                          unanalysedList(unanalysed, room);
    // mid(2) drops the first group's leading breaks, and the last CR ends the final line.
    // writeNotepadText later turns each CR into CRLF.
    return lists.isEmpty() ? QString() : lists.mid(2) + u"\r"_s;
}

} // namespace korv::tally
