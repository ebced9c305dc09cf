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

QString finishedText(const QList<SkippedFile>& skipped)
{
    return u"成绩汇总已经完成，请打开当前目录下的\r'成绩汇总.XLS'的文件查看学生成绩。"_s +
           skippedList(skipped);
}

QString skippedFilesText(const QList<SkippedFile>& skipped)
{
    return skippedList(skipped).mid(2);
}

QString cannotReplaceText(const QList<SkippedFile>& skipped)
{
    return u"无法替换当前目录下的'成绩汇总.XLS'，它可能正被其他程序打开。\r"_s +
           u"请关闭它后再运行本程序。成绩已经全部汇总到'成绩汇总.mdb'中。"_s + skippedList(skipped);
}

QString tooLargeText()
{
    return u"成绩记录超过 65535 条，Excel 97-2003 的工作表放不下，没有写出'成绩汇总.XLS'。\r"_s +
           u"成绩已经全部汇总到'成绩汇总.mdb'中。"_s;
}

} // namespace korv
