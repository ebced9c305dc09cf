#include "BankOpening.h"

#include "DatabaseKey.h"
#include "ReaderProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

// The reader gives up on the bank itself after its own limit; this catches a reader
// stuck where the engine cannot interrupt it, or one still loading on an old PC.
constexpr int kCheckMs = 20'000;

} // namespace

BankOpening::BankOpening(QString markerPath) : m_markerPath(std::move(markerPath))
{
    QDir().mkpath(QFileInfo(m_markerPath).absolutePath());
    QFile marker(m_markerPath);
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.close();
}

BankOpening::~BankOpening()
{
    if (!m_markerPath.isEmpty())
        QFile::remove(m_markerPath);
}

BankOpening::BankOpening(BankOpening&& other) noexcept
    : m_markerPath(std::exchange(other.m_markerPath, QString()))
{
}

QString BankOpening::markerPath(const QString& folder, const QString& programName,
                                const QString& bankPath)
{
    const QByteArray bankHash =
        QCryptographicHash::hash(QFileInfo(bankPath).absoluteFilePath().toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(folder).filePath(
        u"%1-%2.opening"_s.arg(programName, QString::fromLatin1(bankHash)));
}

QString BankOpening::defaultMarkerFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"korvane"_s);
}

BankCheck checkBankInReader(const QString& bankPath, const DatabaseKey& key, const QString& reader)
{
    QProcess process;
    process.setProgram(reader);
    process.setArguments({QString::fromLatin1(kReaderBankOption)});
    // The reader's crash report is not the teacher's business; the outcome is.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kCheckMs))
        return BankCheck::ReaderMissing;
    // The key goes through the pipe, never onto a command line others can read.
    process.write(key.pragmaLiteral() + '\n' + bankPath.toUtf8().toBase64() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(kCheckMs)) {
        process.kill();
        process.waitForFinished(1000);
        return BankCheck::Damaged;
    }
    const bool readable = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return readable ? BankCheck::Readable : BankCheck::Damaged;
}

} // namespace korv::store
