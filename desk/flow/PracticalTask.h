#pragma once

#include <QObject>
#include <QProcess>

namespace korv::store {
class SuiteSettings;
} // namespace korv::store

namespace korv::desk {

enum class PracticalTaskKind
{
    Word,
    Excel
};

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

// The command line of a task of `kind`: the start that `settings` configure for it,
// the task number and the file ending (".doc", ".xls"), with nothing between them.
QString practicalTaskCommand(PracticalTaskKind kind, const store::SuiteSettings& settings);
// The task's program could not be started with `command`.
QString practicalTaskFailedText(const QString& command);

} // namespace korv::desk
