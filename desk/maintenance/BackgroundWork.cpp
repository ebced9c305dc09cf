/*
 * Runs long work in steps on the GUI thread behind a modal progress dialog. workProgress builds
 * the dialog; runInSteps drives a zero-interval timer that calls one step per event-loop turn.
 * When a step reports done or the user cancels, the dialog is hidden, its deletion is scheduled,
 * and the matching callback runs.
 */
#include "BackgroundWork.h"

#include <QProgressBar>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

constexpr int kShowAfterMilliseconds = 1000;

} // namespace

QProgressDialog* workProgress(QWidget* parent, const QString& title, const QString& text, int steps,
                              bool atOnce)
{
    auto* progress = new QProgressDialog(text, u"取消"_s, 0, steps, parent);
    progress->setObjectName(u"WorkProgress"_s);
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setAutoReset(false);
    // With atOnce the dialog shows now; otherwise showing it is left to QProgressDialog's 1000 ms
    // minimum duration.
    progress->setMinimumDuration(atOnce ? 0 : kShowAfterMilliseconds);
    if (atOnce)
        progress->show();
    return progress;
}

void runInSteps(QProgressDialog* progress, std::function<bool()> step,
                std::function<int()> progressOf, std::function<void()> done,
                std::function<void()> cancelled)
{
    // The bar is set directly: QProgressDialog::setValue of a modal box turns the event
    // loop itself, and a step must not run inside another.
    auto* bar = new QProgressBar(progress);
    bar->setRange(progress->minimum(), progress->maximum());
    progress->setBar(bar);
    auto* timer = new QTimer(progress);
    // Bar and timer are children of the dialog, so deleteLater frees them too; the timer stops
    // first so no step runs after the end.
    const auto end = [progress, timer](const std::function<void()>& then) {
        timer->stop();
        progress->hide();
        progress->deleteLater();
        then();
    };
    QObject::connect(progress, &QProgressDialog::canceled, progress,
                     [end, cancelled] { end(cancelled); });
    QObject::connect(timer, &QTimer::timeout, progress, [bar, step, progressOf, end, done] {
        const bool finished = step();
        bar->setValue(progressOf());
        if (finished)
            end(done);
    });
    timer->start(0);
}

} // namespace korv::desk
