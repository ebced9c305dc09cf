// A program the start-up and editor benchmarks start afresh for every figure: a
// first window or a first editor opening is paid once per process, with its page
// faults, so only a new process shows it. It reports on stdout and ends at once:
//
//   shown <steady ns> <cpu ns> <class> <objectName>   each top-level window, once painted
//   clicked <steady ns> <cpu ns>                      "editor": the moment 登录 is pressed
//   peak-rss-kib <KiB>                                the peak resident memory (Linux)
//
// The steady clock is the benchmark's too; the processor time used by the probe,
// unlike the wall-clock time, does not grow when other programs take the processors.
//
// Modes (the first argument):
//   bare            a bare QWidget, the floor every Qt program stands on
//   desk [options]  the desk's own program body with those options
//   editor          the desk with --maintain; the sign-in window's 登录 is pressed for
//                   the first maintainer, whose password is empty in the synthetic bank
#include "desk/DeskProgram.h"
#include "desk/EarlyBank.h"
#include "desk/maintenance/Frm_Access.h"
#include "ui/ProgramStartup.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;
using namespace korv::desk;

using namespace Qt::Literals::StringLiterals;

namespace {

long long steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long cpuNanoseconds()
{
    return static_cast<long long>(std::clock()) * (1'000'000'000LL / CLOCKS_PER_SEC);
}

void reportPeakMemoryAndEnd()
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                std::printf("peak-rss-kib %lld\n",
                            line.mid(6).trimmed().split(' ')[0].toLongLong());
        }
    }
    std::fflush(stdout);
    // Nothing the desk would do on its way out belongs to the figure, and the
    // benchmark removes the folders its lock and marker files lie in.
    _exit(0);
}

QWidget* widgetOfWindow(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// Calls `shown` once for each top-level widget, when its first exposure has been
// painted: that is when a user sees the window, not when show() is called.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(std::function<void(QWidget*)> shown) : m_shown(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        QWidget* widget = widgetOfWindow(window);
        if (!widget || m_seen.contains(widget))
            return false;
        // This watch is installed before any other, so it is the last filter asked and
        // delivering the event here is what the application would do next.
        watched->event(event);
        if (window->isExposed()) {
            m_seen.insert(widget);
            std::printf("shown %lld %lld %s %s\n", steadyNanoseconds(), cpuNanoseconds(),
                        widget->metaObject()->className(), qPrintable(widget->objectName()));
            m_shown(widget);
        }
        return true;
    }

private:
    std::function<void(QWidget*)> m_shown;
    QSet<QWidget*> m_seen;
};

void pressSignIn(QWidget* signIn)
{
    auto* enter = signIn->findChild<QPushButton*>(u"CmdEnter"_s);
    if (!enter)
        reportPeakMemoryAndEnd();
    // From the event loop, as a real click would come.
    QMetaObject::invokeMethod(
        enter,
        [enter] {
            std::printf("clicked %lld %lld\n", steadyNanoseconds(), cpuNanoseconds());
            enter->click();
        },
        Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode != "bare" && mode != "desk" && mode != "editor") {
        std::fprintf(stderr, "usage: %s bare | desk [desk options] | editor\n", argv[0]);
        return 2;
    }
    // The program sees its own name and the options meant for it, not the mode.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    char maintain[] = "--maintain";
    if (mode == "editor")
        arguments.push_back(maintain);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    // As the desk's main() does: the settings are read before the QApplication exists.
    std::optional<korv::core::EarlySettings> settings;
    std::optional<korv::desk::EarlyBank> bank;
    if (mode != "bare") {
        settings.emplace(korv::core::EarlySettings::ofThisProgram());
        bank.emplace(*settings, u"korvane"_s);
    }
    QApplication app(count, arguments.data());

    FirstPaintWatch watch([mode](QWidget* window) {
        if (mode == "editor" && qobject_cast<korv::desk::Frm_Access*>(window))
            pressSignIn(window);
        else
            reportPeakMemoryAndEnd();
    });
    app.installEventFilter(&watch);

    if (mode == "bare") {
        QWidget window;
        window.resize(640, 480);
        window.show();
        return QApplication::exec();
    }
    return korv::desk::runDeskProgram(app, std::move(*settings), std::move(*bank));
}
