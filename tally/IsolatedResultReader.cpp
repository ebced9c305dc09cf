#include "IsolatedResultReader.h"

#include "store/DatabaseKey.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

// The reader gives up on a file itself a little earlier; this catches a reader that
// is stuck where the engine cannot interrupt it.
constexpr int kPerFileMs = 2000;
// A reader that has just started loads its libraries first, slowly on an old PC.
constexpr int kStartUpMs = 5000;

QString failedReadText()
{
    return u"读取时出错，已跳过"_s;
}

} // namespace

IsolatedResultReader::IsolatedResultReader(const DatabaseKey& key, QString program)
    : m_keyLiteral(key.pragmaLiteral()), m_program(std::move(program))
{
}

IsolatedResultReader::~IsolatedResultReader()
{
    stopReader();
}

QString IsolatedResultReader::defaultProgram()
{
#ifdef Q_OS_WIN
    const QString name = u"korvreader.exe"_s;
#else
    const QString name = u"korvreader"_s;
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool IsolatedResultReader::startReader()
{
    m_reader.setProgram(m_program);
    m_reader.setArguments({});
    // The reader's own complaints (a crash report) are not the teacher's business.
    m_reader.setStandardErrorFile(QProcess::nullDevice());
    m_reader.start();
    if (!m_reader.waitForStarted(kStartUpMs))
        return false;
    m_reader.write(m_keyLiteral + '\n');
    // It says it is ready once its libraries are loaded and the key taken, so the
    // time limit of each file is the file's alone.
    if (answerWithin(kStartUpMs) == QByteArray(kReaderReady))
        return true;
    m_reader.kill();
    m_reader.waitForFinished(1000);
    return false;
}

void IsolatedResultReader::stopReader()
{
    if (m_reader.state() == QProcess::NotRunning)
        return;
    m_reader.closeWriteChannel();
    if (!m_reader.waitForFinished(1000)) {
        m_reader.kill();
        m_reader.waitForFinished(1000);
    }
}

std::optional<QByteArray> IsolatedResultReader::answerWithin(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!m_reader.canReadLine()) {
        if (m_reader.state() != QProcess::Running ||
            !m_reader.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    return m_reader.readLine().chopped(1);
}

ResultFileOutcome IsolatedResultReader::read(const QString& path)
{
    if (m_reader.state() != QProcess::Running && !startReader())
        return u"无法启动读取程序“%1”"_s.arg(QDir::toNativeSeparators(m_program));
    m_reader.write(path.toUtf8().toBase64() + '\n');
    const std::optional<QByteArray> line = answerWithin(kPerFileMs);
    if (line) {
        if (std::optional<ResultFileOutcome> outcome = decodeOutcome(*line))
            return *std::move(outcome);
    }
    // Whatever the reader did with this file, the next one gets a fresh reader.
    m_reader.kill();
    m_reader.waitForFinished(1000);
    return failedReadText();
}

} // namespace korv
