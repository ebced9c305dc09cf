#include "SettingsFileCheck.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

QString utf16Reason()
{
    return u"文件是 UTF-16 编码，请另存为 UTF-8 编码"_s;
}

bool isPrintableAscii(char byte)
{
    return byte >= 0x20 && byte < 0x7f;
}

// An INI file starts with a section, a key, a comment or a blank line, all ASCII: in
// UTF-16 without a BOM its first character is one ASCII byte beside a zero byte.
bool looksLikeUtf16(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    const auto ascii = [](char byte) {
        return isPrintableAscii(byte) || byte == '\r' || byte == '\n';
    };
    return (ascii(bytes[0]) && bytes[1] == 0) || (bytes[0] == 0 && ascii(bytes[1]));
}

SettingsFileCheck unreadable(const QString& reason)
{
    return {SettingsFileCheck::State::Unreadable, reason};
}

} // namespace

SettingsFileCheck checkSettingsFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return unreadable(u"这是一个文件夹，不是文件"_s);
    // A pipe or a device would block the read or never end.
    if (!info.isFile())
        return unreadable(u"这不是普通文件"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(settingsFileNotOpenedReason());
    // Bounded, so a file that grows meanwhile is still judged by what was read.
    const QByteArray bytes = file.read(kMaxSettingsFileSize + 1);
    if (bytes.size() > kMaxSettingsFileSize)
        return unreadable(u"文件大于 64 KB，不是本系统的设置文件"_s);
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return unreadable(utf16Reason());
    if (bytes.contains('\0'))
        return unreadable(looksLikeUtf16(bytes) ? utf16Reason()
                                                : u"文件含有零字节，不是文本文件"_s);
    if (!QByteArrayView(bytes).isValidUtf8())
        return unreadable(u"文件不是有效的 UTF-8 文本，请另存为 UTF-8 编码"_s);
    return {SettingsFileCheck::State::Readable, QString()};
}

QString settingsFileNotOpenedReason()
{
    return u"无法打开该文件（可能没有读取权限）"_s;
}

QString unreadableSettingsMessage(const QString& path, const QString& reason)
{
    return u"无法读取设置文件“%1”：%2。请改正或删除该文件后再试。"_s.arg(
        QDir::toNativeSeparators(path), reason);
}

} // namespace korv::store
