/*
 * Routes open and save requests through one process-wide queue of paths. While the queue holds
 * answers, each call takes the oldest one without showing anything. Only an empty queue lets the
 * system dialog open, and open and save calls draw from the same queue in the order it was filled.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace korv::ui {

namespace {

// A function-local static, so every call in the process shares one queue, created on its first
// use.
QQueue<QString>& queuedAnswers()
{
    static QQueue<QString> answers;
    return answers;
}

} // namespace

QString FileDialog::openFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 QString* selectedFilter)
{
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();
    // An empty directory leaves the starting folder to Qt, whereas a save starts at `proposed`.
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter, selectedFilter);
}

QString FileDialog::saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 QString* selectedFilter, const QString& proposed)
{
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter, selectedFilter);
}

void FileDialog::queueAnswer(const QString& path)
{
    queuedAnswers().enqueue(path);
}

} // namespace korv::ui
