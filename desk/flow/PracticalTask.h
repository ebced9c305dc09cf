#pragma once

#include <QObject>
#include <QProcess>

namespace korv {

// A word-processor or spreadsheet task the candidate works on in its own program.
// The desk waits for the program's end by its signal, so the clocks keep ticking.
class PracticalTask : public QObject
{
    Q_OBJECT

public:
    explicit PracticalTask(QObject* parent = nullptr);

    // Starts the command line; false (and nothing runs) when it cannot start.
    bool start(const QString& commandLine);

Q_SIGNALS:
    void ended();

private:
    QProcess m_process;
};

// The command line of task `taskNumber`: the configured start, the number and the
// file ending, with nothing between them.
QString practicalTaskCommand(const QString& commandStart, int taskNumber, const QString& ending);

} // namespace korv
