#pragma once

#include "tally/ResultFileReading.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace korv {

class DatabaseKey;

// Reads result files through the reader process (korvreader beside the programs):
// one process for many files, a fresh one after any file it did not survive. A file
// that crashes the reader, takes longer than the time limit or passes its memory
// limit is skipped with a reason; the files after it are read as usual.
class IsolatedResultReader
{
public:
    explicit IsolatedResultReader(const DatabaseKey& key, QString program = defaultProgram());
    ~IsolatedResultReader();
    IsolatedResultReader(const IsolatedResultReader&) = delete;
    IsolatedResultReader& operator=(const IsolatedResultReader&) = delete;

    ResultFileOutcome read(const QString& path);

    static QString defaultProgram();

private:
    bool startReader();
    void stopReader();
    std::optional<QByteArray> answerWithin(int ms);

    QByteArray m_keyLiteral;
    QString m_program;
    QProcess m_reader;
};

} // namespace korv
