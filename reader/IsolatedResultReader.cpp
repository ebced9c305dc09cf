#include "IsolatedResultReader.h"

#include "reader/QuestionFileAnswer.h"
#include "store/DatabaseKey.h"
#include "store/ReaderProgram.h"

#include <QDeadlineTimer>
#include <QDir>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::reader {

namespace {

// The reader gives up on a file itself a little earlier; this catches a reader that
// is stuck where the engine cannot interrupt it.
constexpr int kPerFileMs = 2000;
// A reader that has just started loads its libraries first, slowly on an old PC.
constexpr int kStartUpMs = 5000;
// A full bank reads in about a second in any format, a file at the size limit in a few;
// the reader cannot interrupt a format's library, so this stops a file that never ends.
constexpr int kQuestionFileMs = 20'000;

} // namespace

QString IsolatedResultReader::failedReadText()
{
    return u"读取时出错，已跳过"_s;
}

IsolatedResultReader::IsolatedResultReader(const DatabaseKey& key, QString program)
    : m_keyLiteral(key.pragmaLiteral()), m_program(std::move(program))
{
}

IsolatedResultReader::~IsolatedResultReader()
{
    stopReader();
}

bool IsolatedResultReader::startReader()
{
    m_reader = std::make_unique<QProcess>();
    m_reader->setProgram(m_program);
    // The reader's own complaints (a crash report) are not the teacher's business.
    m_reader->setStandardErrorFile(QProcess::nullDevice());
    m_reader->start();
    if (!m_reader->waitForStarted(kStartUpMs))
        return false;
    m_reader->write(m_keyLiteral + '\n');
    // It says it is ready once its libraries are loaded and the key taken, so the
    // time limit of each file is the file's alone.
    if (answerWithin(kStartUpMs) == QByteArray(kReaderReady))
        return true;
    stopReader();
    return false;
}

void IsolatedResultReader::stopReader()
{
    if (!m_reader || m_reader->state() == QProcess::NotRunning)
        return;
    m_reader->closeWriteChannel();
    if (!m_reader->waitForFinished(1000)) {
        m_reader->kill();
        m_reader->waitForFinished(1000);
    }
}

std::optional<QByteArray> IsolatedResultReader::answerWithin(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!m_reader->canReadLine()) {
        if (m_reader->state() != QProcess::Running ||
            !m_reader->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    return m_reader->readLine().chopped(1);
}

bool IsolatedResultReader::readerRunning() const
{
    return m_reader && m_reader->state() == QProcess::Running;
}

template <typename Outcome>
QList<Outcome> IsolatedResultReader::exchange(const QStringList& paths, const QByteArray& request,
                                              std::optional<Outcome> (*decode)(const QByteArray&),
                                              const std::function<void(qsizetype)>& done)
{
    QList<Outcome> outcomes;
    outcomes.reserve(paths.size());
    const auto settle = [&](Outcome outcome) {
        outcomes.append(std::move(outcome));
        if (done)
            done(outcomes.size());
    };
    while (outcomes.size() < paths.size()) {
        if (!readerRunning() && !startReader()) {
            const QString reason =
                u"无法启动读取程序“%1”"_s.arg(QDir::toNativeSeparators(m_program));
            while (outcomes.size() < paths.size())
                settle(reason);
            break;
        }
        // Every file still to read goes to the reader at once: asking file by file
        // would wait for a round trip through the pipes each time.
        for (qsizetype i = outcomes.size(); i < paths.size(); ++i)
            m_reader->write(request + paths[i].toUtf8().toBase64() + '\n');
        while (outcomes.size() < paths.size()) {
            const std::optional<QByteArray> line = answerWithin(kPerFileMs);
            std::optional<Outcome> outcome = line ? decode(*line) : std::nullopt;
            if (!outcome) {
                // The reader did not get through this file; a fresh one takes the rest.
                settle(failedReadText());
                m_reader->kill();
                m_reader->waitForFinished(1000);
                break;
            }
            settle(*std::move(outcome));
        }
    }
    return outcomes;
}

QList<ResultFileOutcome> IsolatedResultReader::readAll(const QStringList& paths,
                                                       const std::function<void(qsizetype)>& done)
{
    return exchange<ResultFileOutcome>(paths, QByteArray(), &decodeOutcome, done);
}

QList<JournalOutcome> IsolatedResultReader::readJournals(const QStringList& paths)
{
    return exchange<JournalOutcome>(paths, QByteArray(kJournalRequest), &decodeJournalOutcome, {});
}

AttemptOutcome IsolatedResultReader::readAttempt(const QString& path)
{
    return exchange<AttemptOutcome>({path}, QByteArray(kAttemptRequest), &decodeAttemptOutcome, {})
        .constFirst();
}

QuestionFileReading IsolatedResultReader::readQuestionFile(const QString& path,
                                                           QuestionFileFormat format,
                                                           QString program)
{
    // A question file is not encrypted: the reader takes a key before anything else, and
    // this one goes unused.
    IsolatedResultReader reader(DatabaseKey{}, std::move(program));
    if (!reader.startReader())
        return refusedFile(u"无法启动读取程序“%1”，文件没有读取"_s.arg(
            QDir::toNativeSeparators(reader.m_program)));
    reader.m_reader->write(questionFileRequest(path, format) + '\n');
    const std::optional<QByteArray> line = reader.answerWithin(kQuestionFileMs);
    if (auto reading = line ? decodeQuestionFileReading(*line) : std::nullopt)
        return *std::move(reading);
    reader.m_reader->kill();
    return refusedFile(u"读取这个文件时读取程序出错退出或超时，文件可能已损坏或是伪造的"_s);
}

} // namespace korv::reader
