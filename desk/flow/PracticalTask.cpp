#include "PracticalTask.h"

namespace korv {

PracticalTask::PracticalTask(QObject* parent) : QObject(parent)
{
    connect(&m_process, &QProcess::finished, this, &PracticalTask::ended);
}

bool PracticalTask::start(const QString& commandLine)
{
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty() || m_process.state() != QProcess::NotRunning)
        return false;
    m_process.start(words.first(), words.mid(1));
    return m_process.waitForStarted();
}

QString practicalTaskCommand(const QString& commandStart, int taskNumber, const QString& ending)
{
    return commandStart + QString::number(taskNumber) + ending;
}

} // namespace korv
