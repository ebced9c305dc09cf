#pragma once

#include <QObject>
#include <QProgressDialog>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace korv::desk {

// The box of a piece of work that may take more than a second: `text`, a bar running to
// `steps` (a busy bar when 0) and 取消. It keeps the rest of the program out of reach
// while it is shown; it is shown once the work has taken a second, or at once when
// `atOnce`. It goes when the work ends or is cancelled.
QProgressDialog* workProgress(QWidget* parent, const QString& title, const QString& text, int steps,
                              bool atOnce);

// Runs `work` on a thread of its own, so the windows keep drawing. `done` hears its result
// back on the GUI thread, or `cancelled` hears that the teacher chose 取消; the result of
// cancelled work is dropped when it ends. `work` must not touch what the GUI thread uses:
// a database connection stays with the thread that opened it.
template <typename Result>
void runOffGuiThread(QProgressDialog* progress, std::function<Result()> work,
                     std::function<void(Result)> done, std::function<void()> cancelled)
{
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(progress, &QProgressDialog::canceled, progress, [progress, cancelled] {
        progress->hide();
        cancelled();
    });
    QObject::connect(thread, &QThread::finished, progress,
                     [progress, result, done = std::move(done)] {
                         const bool wasCanceled = progress->wasCanceled();
                         progress->hide();
                         progress->deleteLater();
                         if (!wasCanceled && result->has_value())
                             done(std::move(**result));
                     });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Runs `step` on the GUI thread, once per turn of the event loop, until it returns true;
// the bar shows `progressOf()` after each. For work that must stay on the GUI thread, as
// the bank's connection does, cut into steps short enough to keep the windows drawing.
// Then the box goes and `done` hears it; after 取消 no further step runs and `cancelled`
// hears it instead.
void runInSteps(QProgressDialog* progress, std::function<bool()> step,
                std::function<int()> progressOf, std::function<void()> done,
                std::function<void()> cancelled);

} // namespace korv::desk
