/*
 * Reads what the grading tool needs from the encrypted question bank: the settings row's folder,
 * title, full marks, minutes and clock direction, plus the question texts by subjectid. Without a
 * settings row, only the question texts are filled.
 */
#include "TallyBank.h"

#include "store/Database.h"
#include "store/QuestionTable.h"
#include "store/SettingsFields.h"

#include <array>
#include <cstdint>
#include <utility>

using namespace korv::store;

namespace korv::tally {

namespace {

// Capping each count and each mark here keeps every product at or below 32767 × 32767, so the sum
// of four fits in int64.
constexpr std::int64_t kMostMarks = 32767;

} // namespace

std::optional<int> fullMarksOf(const SettingsRecord& s)
{
    const std::array<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>, 4> types{
        {{s.SCNo, s.SCfs}, {s.SMNo, s.SMfs}, {s.SJNo, s.SJfs}, {s.STNo, s.STfs}}};
    std::int64_t sum = 0;
    for (const auto& [count, marks] : types) {
        if (!count || !marks || *count < 0 || *marks < 0 || *count > kMostMarks ||
            *marks > kMostMarks)
            return std::nullopt;
        // For example, 20 questions at 2, 10 at 3, 10 at 1 and 5 at 4 give 40 + 30 + 10 + 20 =
        // 100.
        sum += *count * *marks;
    }
    // Beyond what a stored total can reach, the settings do not describe the results.
    if (sum <= 0 || sum > kMostMarks)
        return std::nullopt;
    return static_cast<int>(sum);
}

TallyBank readTallyBank(const QString& bankPath, const DatabaseKey& key)
{
    Database bank = Database::openEncrypted(bankPath, key);
    TallyBank read;
    if (const std::optional<SettingsRecord> settings = readSettingsRecord(bank)) {
        read.jgml = settings->jgml.value_or(QString());
        read.title = settings->Biaoti.value_or(QString());
        read.fullMarks = fullMarksOf(*settings);
        // A time outside the field's declared range leaves minutes empty.
        if (settings->JSsj && inDeclaredRange(&SettingsRecord::JSsj, *settings->JSsj))
            read.minutes = int(*settings->JSsj);
        read.countUp = settings->countsUp();
    }
    read.questionTexts = questionContents(bank);
    return read;
}

} // namespace korv::tally
