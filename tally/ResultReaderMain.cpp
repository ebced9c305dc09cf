// korvreader: reads result files for korvtally in a process of its own, so a forged
// file that crashes the database engine, loops or eats memory costs only itself.
// stdin: the key as a pragma literal on the first line, then one base64-encoded path
// a line; stdout: one encoded outcome a line, in the same order.
#include "store/DatabaseKey.h"
#include "tally/ResultFileReading.h"

#include <cstdio>
#include <iostream>
#include <string>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace {

constexpr int kTimeLimitMs = 1500;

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

} // namespace

int main()
{
    limitMemory();
    std::string line;
    if (!std::getline(std::cin, line))
        return 2;
    const std::optional<korv::DatabaseKey> key =
        korv::DatabaseKey::fromPragmaLiteral(QByteArray::fromStdString(line));
    if (!key)
        return 2;
    std::fputs(korv::kReaderReady, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    while (std::getline(std::cin, line)) {
        const QString path =
            QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(line)));
        const QByteArray answer =
            korv::encodeOutcome(korv::readUntrustedResultFile(path, *key, kTimeLimitMs)) + '\n';
        std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout);
        std::fflush(stdout);
    }
    return 0;
}
