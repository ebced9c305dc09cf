#pragma once

#include <QString>

#include <stdexcept>

namespace korv::desk {

// Why the desk cannot run on its question bank, in words for the message box that
// ends it.
class BankOpenError : public std::runtime_error
{
public:
    BankOpenError(const QString& path, const QString& cause);

    QString path() const { return m_path; }
    QString cause() const { return m_cause; }
    // The whole text of the message box: names the file and the cause.
    QString message() const;

private:
    QString m_path;
    QString m_cause;
};

} // namespace korv::desk
