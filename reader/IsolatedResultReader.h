#pragma once

#include "exchange/QuestionFile.h"
#include "reader/JournalReading.h"
#include "reader/ResultFileReading.h"
#include "store/ReaderProgram.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::reader {

// Reads result files and attempt journals through the reader process (korvreader
// beside the programs): one process for many files, kept for the next call until this
// object goes, and a fresh one after any file it did not survive. A file that crashes
// the reader, takes longer than the time limit or passes its memory limit is skipped
// with a reason; the files after it are read as usual.
class IsolatedResultReader
{
public:
    explicit IsolatedResultReader(const store::DatabaseKey& key,
                                  QString program = store::readerProgramPath());
    ~IsolatedResultReader();
    IsolatedResultReader(const IsolatedResultReader&) = delete;
    IsolatedResultReader& operator=(const IsolatedResultReader&) = delete;

    // One outcome per path, in order; `done` hears how many are known so far.
    QList<ResultFileOutcome> readAll(const QStringList& paths,
                                     const std::function<void(qsizetype)>& done = {});
    // The same for journals.
    QList<JournalOutcome> readJournals(const QStringList& paths);
    // The whole attempt a journal found in the folder holds, for the desk to take up.
    AttemptOutcome readAttempt(const QString& path);

    // The questions of a file to import, read by a reader of its own. A file the reader
    // does not survive or does not finish in time is refused as a whole.
    static exchange::QuestionFileReading
    readQuestionFile(const QString& path, exchange::QuestionFileFormat format,
                     QString program = store::readerProgramPath());

    // The reason given for a file the reader did not survive or did not finish in time.
    static QString failedReadText();

private:
    template <typename Outcome>
    QList<Outcome> exchange(const QStringList& paths, const QByteArray& request,
                            std::optional<Outcome> (*decode)(const QByteArray&),
                            const std::function<void(qsizetype)>& done);
    bool readerRunning() const;
    bool startReader();
    void stopReader();
    std::optional<QByteArray> answerWithin(int ms);

    QByteArray m_keyLiteral;
    QString m_program;
    // A new process object for every start, so nothing meant for a reader that died
    // reaches the next one.
    std::unique_ptr<QProcess> m_reader;
};

} // namespace korv::reader
