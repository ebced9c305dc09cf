/*
 * Builds the message box text for a question bank that cannot be opened, naming the file with
 * native separators.
 */
#include "BankOpenError.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

BankOpenError::BankOpenError(const QString& path, const QString& cause)
    : std::runtime_error(cause.toStdString()), m_path(path), m_cause(cause)
{
}

QString BankOpenError::message() const
{
    return u"无法打开题库文件“%1”：\r%2。\r考试系统不能运行，请与老师联系。"_s.arg(
        QDir::toNativeSeparators(m_path), m_cause);
}

} // namespace korv::desk
