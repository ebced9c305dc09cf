#include "bench/WindowProbeRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace korv::bench {

namespace {

long long steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double milliseconds(long long nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

ProbeReport parseReport(long long launchedNs, const QByteArray& output)
{
    ProbeReport report;
    report.launchedNs = launchedNs;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "shown" && words.size() == 5)
            report.shown.append({{words[1].toLongLong(), words[2].toLongLong()},
                                 QString::fromUtf8(words[3]),
                                 QString::fromUtf8(words[4])});
        else if (words[0] == "clicked" && words.size() == 3)
            report.clicked = ProbeMoment{words[1].toLongLong(), words[2].toLongLong()};
        else if (words[0] == "peak-rss-kib" && words.size() == 2)
            report.peakRssKib = words[1].toLongLong();
    }
    if (report.shown.isEmpty())
        throw std::runtime_error("the probe showed no window");
    return report;
}

} // namespace

ProbeSpan ProbeReport::fromLaunchToFirstWindow() const
{
    const ProbeMoment& first = shown.first().at;
    return {milliseconds(first.steadyNs - launchedNs), milliseconds(first.cpuNs)};
}

std::optional<ProbeSpan> ProbeReport::fromClickToLastWindow() const
{
    if (!clicked)
        return std::nullopt;
    const ProbeMoment& last = shown.last().at;
    return ProbeSpan{milliseconds(last.steadyNs - clicked->steadyNs),
                     milliseconds(last.cpuNs - clicked->cpuNs)};
}

ProbeFolder::ProbeFolder()
{
    const QString built =
        QDir(QCoreApplication::applicationDirPath()).filePath(u"korv_window_probe"_s);
    // A copy, not a link: the desk looks for its bank beside the resolved program.
    m_program = QFileInfo(m_bank.path()).dir().filePath(u"korv_window_probe"_s);
    if (!QFile::copy(built, m_program))
        throw std::runtime_error("cannot copy the window probe; build korv_window_probe");
}

ProbeReport ProbeFolder::run(const QStringList& arguments) const
{
    const QTemporaryDir privateFolders;
    const QDir root(privateFolders.path());
    if (!privateFolders.isValid() || !root.mkdir(u"tmp"_s) || !root.mkdir(u"cache"_s))
        throw std::runtime_error("cannot make the probe's private folders");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, root.filePath(u"tmp"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, root.filePath(u"cache"_s));
    // Qt wants the runtime folder private to its user, as the temporary one is.
    environment.insert(u"XDG_RUNTIME_DIR"_s, root.path());
    if (!environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess probe;
    probe.setProcessEnvironment(environment);
    const long long launchedNs = steadyNanoseconds();
    probe.start(m_program, arguments);
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        probe.kill();
        probe.waitForFinished();
        // Qt's warnings on a good run would drown the figures; on a failed one they
        // may say why.
        throw std::runtime_error("the window probe did not finish cleanly: " +
                                 probe.readAllStandardError().right(500).toStdString());
    }
    return parseReport(launchedNs, probe.readAllStandardOutput());
}

} // namespace korv::bench
