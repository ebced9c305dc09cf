/*
 * Builds a StoreError from its kind, path and engine text, with the engine text also becoming
 * what() through runtime_error. cause maps each kind to a fixed Chinese phrase for a message box.
 */
#include "StoreError.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

StoreError::StoreError(Kind kind, const QString& path, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_kind(kind), m_path(path), m_detail(detail)
{
}

QString StoreError::cause() const
{
    switch (m_kind) {
    case Kind::Missing:
        return u"文件不存在"_s;
    case Kind::AlreadyExists:
        return u"文件已经存在"_s;
    case Kind::WrongPassword:
        return u"数据库密码不正确，或者文件已损坏"_s;
    case Kind::NotADatabase:
        return u"不是本系统的数据库文件"_s;
    case Kind::WrongSchema:
        return u"数据库中缺少本系统所需的表或字段"_s;
    case Kind::Io:
        return u"无法读写该文件（可能没有权限、磁盘已满或文件正被其他程序使用）"_s;
    case Kind::DiskFull:
        return u"磁盘已满"_s;
    case Kind::OutOfMemory:
        return u"内存不足"_s;
    case Kind::Engine:
        // Engine breaks out to the general phrase after the switch, as does any value that is not
        // one of the enumerators.
        break;
    }
    return u"数据库操作失败"_s;
}

} // namespace korv::store
