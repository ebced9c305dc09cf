// korvreader: reads result files, attempt journals and question files to import for the
// programs in a process of its own, so a forged file that crashes the database engine or
// a file format's library, loops or eats memory costs only itself. stdin: the key as a
// pragma literal on the first line, then one base64-encoded path a line, a journal's
// after "J " (its progress) or "A " (the whole attempt), a question file's after "Q " and
// its format; stdout: one encoded outcome a line, in the same order.
// With --bank it reads the whole bank at the one path given instead, for a program
// whose last start died opening it; the exit code says how that went.
#include "reader/JournalReading.h"
#include "reader/QuestionFileAnswer.h"
#include "reader/ResultFileReading.h"
#include "store/DatabaseKey.h"
#include "store/ReaderProgram.h"
#include "store/WholeBankRead.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::reader;
#endif

namespace {

constexpr int kTimeLimitMs = 1500;
// A genuine bank of tens of thousands of questions reads in well under a second.
constexpr int kBankTimeLimitMs = 10'000;

// Bounds what one forged file can take before the engine gives up on it. Address
// sanitizer reserves terabytes of address space up front, so it runs without.
void limitMemory()
{
#if defined(Q_OS_UNIX) && !defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t kBytes = rlim_t{1} << 30;
    const rlimit limit{kBytes, kBytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

QString pathFrom(const std::string& line)
{
    return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(line)));
}

int checkBank(const korv::store::DatabaseKey& key)
{
    std::string line;
    if (!std::getline(std::cin, line))
        return 2;
    return korv::store::readWholeBankWithin(pathFrom(line), key, kBankTimeLimitMs)
               ? 0
               : korv::store::kReaderBankTooSlow;
}

void writeLine(const QByteArray& answer)
{
    std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    limitMemory();
    std::string line;
    if (!std::getline(std::cin, line))
        return 2;
    const std::optional<korv::store::DatabaseKey> key =
        korv::store::DatabaseKey::fromPragmaLiteral(QByteArray::fromStdString(line));
    if (!key)
        return 2;
    if (argc == 2 && std::strcmp(argv[1], korv::store::kReaderBankOption) == 0)
        return checkBank(*key);
    std::fputs(korv::reader::kReaderReady, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    while (std::getline(std::cin, line)) {
        if (line.starts_with(korv::reader::kQuestionFileRequest)) {
            writeLine(korv::reader::answerQuestionFileRequest(QByteArray::fromStdString(line)));
            continue;
        }
        if (line.starts_with(korv::reader::kAttemptRequest)) {
            writeLine(korv::reader::encodeAttemptOutcome(korv::reader::readUntrustedAttempt(
                pathFrom(line.substr(std::strlen(korv::reader::kAttemptRequest))), *key,
                kTimeLimitMs)));
            continue;
        }
        writeLine(line.starts_with(korv::reader::kJournalRequest)
                      ? korv::reader::encodeJournalOutcome(korv::reader::readUntrustedJournal(
                            pathFrom(line.substr(std::strlen(korv::reader::kJournalRequest))), *key,
                            kTimeLimitMs))
                      : korv::reader::encodeOutcome(korv::reader::readUntrustedResultFile(
                            pathFrom(line), *key, kTimeLimitMs)));
    }
    return 0;
}
