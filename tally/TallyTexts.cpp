#include "TallyTexts.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// Empty when nothing was skipped, so it can follow any closing text.
QString skippedList(const QList<SkippedFile>& skipped)
{
    if (skipped.isEmpty())
        return {};
    QString text = u"\r\r以下 %1 个文件未能汇总，请检查："_s.arg(skipped.size());
    for (const SkippedFile& file : skipped)
        text += u"\r"_s + file.name + u"："_s + file.reason;
    return text;
}

// One heading and one name a line; nothing when the group is empty.
QString fileGroup(const QString& heading, const QStringList& names)
{
    if (names.isEmpty())
        return {};
    QString text = u"\r\r"_s + heading.arg(names.size());
    for (const QString& name : names)
        text += u"\r"_s + name;
    return text;
}

// Empty when every file was either collected or no candidate's, so it can follow any
// closing text.
QString uncollectedList(const UncollectedFiles& files)
{
    return fileGroup(u"以下 %1 个文件是考生再次考试的成绩，已保留，未汇总："_s,
                     files.laterAttempts) +
           fileGroup(u"以下 %1 个文件是未完成的考试（仍在进行或中途中断），未汇总："_s,
                     files.unfinished) +
           fileGroup(u"以下 %1 个文件是已搁置的考试记录（考生未继续作答、无法读取或属于其他题库），"
                     "未汇总："_s,
                     files.setAside);
}

} // namespace

QString introductionText(const QString& jgml)
{
    return u"将'"_s + jgml +
           u"'文件夹下的所有数据库文件(内含学生成绩)，汇总到当前目录下的'成绩汇总.XLS'中。"_s +
           u"\r\r注意：如果'成绩汇总.XLS'正被你打开，请关闭后再运行！"_s;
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

QString finishedText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected)
{
    return u"成绩汇总已经完成，请打开当前目录下的\r'成绩汇总.XLS'的文件查看学生成绩。"_s +
           skippedList(skipped) + uncollectedList(uncollected);
}

QString skippedFilesText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected)
{
    const QString lists = skippedList(skipped) + uncollectedList(uncollected);
    return lists.mid(2);
}

QString cannotReplaceText(const QList<SkippedFile>& skipped, const UncollectedFiles& uncollected)
{
    return u"无法替换当前目录下的'成绩汇总.XLS'，它可能正被其他程序打开。\r"_s +
           u"请关闭它后再运行本程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s +
           skippedList(skipped) + uncollectedList(uncollected);
}

QString tooLargeText(const UncollectedFiles& uncollected)
{
    return u"成绩记录超过 65535 条，Excel 97-2003 的工作表放不下，没有写出'成绩汇总.XLS'。\r"_s +
           u"成绩已经全部汇总到'成绩汇总.mdb'中。"_s + uncollectedList(uncollected);
}

} // namespace korv
