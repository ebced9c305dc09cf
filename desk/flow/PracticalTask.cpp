/*
 * Starts a practical task's program as a child QProcess and passes its finish on as the ended
 * signal. Also builds the command line and the failure text the desk shows.
 */
#include "PracticalTask.h"

#include "store/SuiteSettings.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

PracticalTask::PracticalTask(QObject* parent) : QObject(parent)
{
    connect(&m_process, &QProcess::finished, this, &PracticalTask::ended);
}

bool PracticalTask::start(const QString& commandLine)
{
    const QStringList words = QProcess::splitCommand(commandLine);
    // A second start is refused while a program runs, so one object never drives two programs.
    if (words.isEmpty() || m_process.state() != QProcess::NotRunning)
        return false;
    m_process.start(words.first(), words.mid(1));
    // Blocks until the program starts or the wait times out.
    return m_process.waitForStarted();
}

QString practicalTaskCommand(PracticalTaskKind kind, const SuiteSettings& settings)
{
    const bool word = kind == PracticalTaskKind::Word;
    // Nothing assigns the task a number, so every candidate gets task 0.
    const int taskNumber = 0;
    return (word ? settings.wordTaskCommand() : settings.excelTaskCommand()) +
           QString::number(taskNumber) + (word ? u".doc"_s : u".xls"_s);
}

QString practicalTaskFailedText(const QString& command)
{
    return u"无法启动操作题程序：\r%1\r请与监考老师联系。"_s.arg(command);
}

} // namespace korv::desk
