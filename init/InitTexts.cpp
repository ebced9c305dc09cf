/*
 * Builds korvinit's Chinese closing and error texts, showing paths with the platform's separators
 * and starting each new line with a carriage return.
 */
#include "InitTexts.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv::init {

QString settingsSavedText()
{
    return u"korvinit完成！"_s;
}

QString bankOpenFailedText(const QString& path, const QString& cause)
{
    return u"无法打开题库文件“%1”：\r%2。\r请把题库文件 korvane.mdb 放在 korvinit 所在的文件夹中。"_s
        .arg(QDir::toNativeSeparators(path), cause);
}

QString saveFailedText(const QString& path, const QString& cause)
{
    return u"设置无法保存到题库文件“%1”：\r%2。\r原来的设置没有改变。"_s.arg(
        QDir::toNativeSeparators(path), cause);
}

} // namespace korv::init
