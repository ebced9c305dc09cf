#include "PaperAssembly.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "core/ReadPaperSettings.h"
#include "core/SlotLocator.h"
#include "desk/flow/PaperShuffle.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/Database.h"
#include "store/PaperFit.h"
#include "store/QuestionTable.h"
#include "store/ResultTable.h"
#include "store/SettingsRecord.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDir>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

void requireSufficientBank(const std::array<int, 4>& bankCount, const std::array<int, 4>& perPaper)
{
    // Both rules assume B(t) >= N(t): past it the fixed rule reads outside its type
    // and the random rule would draw for ever.
    if (const std::optional<QString> refusal = paperShortfall(bankCount, perPaper))
        throw std::invalid_argument(refusal->toStdString());
    for (const int count : bankCount) {
        if (count < 0)
            throw std::invalid_argument("negative question count");
    }
}

CandidatePaper emptyPaper(const std::array<int, 4>& perPaper)
{
    qsizetype slots = 0;
    for (const int count : perPaper)
        slots += count;
    CandidatePaper paper;
    paper.slotLocator.fill(0, slots);
    paper.slotKey.resize(slots);
    paper.slotMark.fill(markText(false), slots);
    paper.slotAnswer.fill(0, slots);
    paper.slotText.resize(slots);
    paper.slotOptionOrder.resize(slots);
    return paper;
}

[[noreturn]] void throwBankShorterThanCounted(const Database& bank)
{
    // The counts come from start-up or the editor; a bank that changed behind the
    // desk's back cannot give the paper they promise.
    throw StoreError(StoreError::Kind::Engine, bank.path(),
                     u"table subjects holds fewer rows than the desk counted"_s);
}

std::mt19937 clockSeededGenerator()
{
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), static_cast<std::uint32_t>(ticks),
                       static_cast<std::uint32_t>(ticks >> 32)};
    return std::mt19937(seed);
}

// The options each slot's question offers; 0 for a slot of a type without options.
QList<int> offeredOptionsOf(Database& bank, const CandidatePaper& paper,
                            const std::array<int, 4>& perType)
{
    QList<QString> ids;
    for (const std::int32_t locator : paper.slotLocator)
        ids.append(QString::number(locator));
    const QList<std::array<QString, 5>> options = optionTextsOf(bank, ids);
    QList<int> offered;
    for (qsizetype slot = 0; slot < options.size(); ++slot)
        offered.append(offeredOptions(questionTypeOf(int(slot) + 1, perType), options[slot]));
    return offered;
}

std::uint64_t clockSeed()
{
    std::mt19937 random = clockSeededGenerator();
    return (std::uint64_t{random()} << 32) | random();
}

// The counts of the settings row, checked as at start-up. Only the single-choice,
// multiple-choice and true/false counts are taken over: a teacher may have changed
// them since, while the fill-in count keeps its start-up value. The shuffle flags are
// taken over too, so a changed setting holds from the next paper on.
std::optional<QString> rereadCounts(Database& bank, PaperSettings& settings)
{
    const std::optional<SettingsRecord> record = readSettingsRecord(bank);
    if (!record)
        return u"题库中没有设置记录，无法组卷。请与老师联系。"_s;
    PaperSettings reread;
    if (const std::optional<QString> problem = readPaperSettings(*record, reread))
        return *problem + u"，无法组卷。请与老师联系。"_s;
    settings.SCNo = reread.SCNo;
    settings.SMNo = reread.SMNo;
    settings.SJNo = reread.SJNo;
    settings.TmLx = reread.TmLx;
    settings.XxLx = reread.XxLx;
    return std::nullopt;
}

} // namespace

std::optional<QString> paperShortfall(const std::array<int, 4>& bankCount,
                                      const std::array<int, 4>& perPaper)
{
    for (const QuestionType type : kQuestionTypes) {
        const int t = typeIndex(type);
        const QString name = resultTypeName(type);
        if (perPaper[t] < 0)
            return u"每套试卷要求的%1数为 %2，不能为负数，无法组卷。请与老师联系。"_s.arg(name).arg(
                perPaper[t]);
        if (!bankHoldsEnough(bankCount[t], perPaper[t]))
            return u"题库中的%1只有 %2 道，少于每套试卷要求的 %3 道，无法组卷。请与老师联系。"_s
                .arg(name)
                .arg(bankCount[t])
                .arg(perPaper[t]);
    }
    return std::nullopt;
}

CandidatePaper assembleFixedPaper(Database& bank, int paper, const std::array<int, 4>& bankCount,
                                  const std::array<int, 4>& perPaper)
{
    requireSufficientBank(bankCount, perPaper);
    CandidatePaper result = emptyPaper(perPaper);
    int slot = 0;
    int bankOffset = 0;
    for (const QuestionType type : kQuestionTypes) {
        const int count = bankCount[typeIndex(type)];
        const int taken = perPaper[typeIndex(type)];
        if (count > 0 && taken > 0) {
            // 64 bits: paper × taken reaches past 2^31 for large typed paper numbers.
            const std::int64_t product = std::int64_t{paper} * taken;
            const int end = static_cast<int>((product % count + count) % count);
            // Runs of consecutive positions, in the order their slots come: a window
            // that wraps lists its part from position 1 before the part at the end.
            std::vector<std::pair<int, int>> runs; // first position, length
            if (end == 0)
                runs = {{count - taken + 1, taken}};
            else if (end < taken)
                runs = {{1, end}, {count - taken + 1 + end, taken - end}};
            else
                runs = {{end - taken + 1, taken}};
            for (const auto& [first, length] : runs) {
                const QList<Question> rows = questionsAt(bank, bankOffset + first, length);
                if (rows.size() != length)
                    throwBankShorterThanCounted(bank);
                for (int j = 0; j < length; ++j, ++slot) {
                    result.slotLocator[slot] = encodeSlotLocator({type, first + j});
                    result.slotKey[slot] = rows[j].SubjectKey;
                }
            }
        } else {
            slot += taken;
        }
        bankOffset += count;
    }
    return result;
}

CandidatePaper assembleRandomPaper(Database& bank, const std::array<int, 4>& bankCount,
                                   const std::array<int, 4>& perPaper, std::mt19937& random)
{
    requireSufficientBank(bankCount, perPaper);
    CandidatePaper result = emptyPaper(perPaper);

    Transaction transaction(bank);
    // Positions map to ids in memory, so a draw costs no query and a taken row is
    // known without reading its flag back.
    const QList<QString> ids = listSubjectIds(bank);
    qsizetype counted = 0;
    for (const int count : bankCount)
        counted += count;
    if (ids.size() < counted)
        throwBankShorterThanCounted(bank);

    std::vector<bool> taken(static_cast<std::size_t>(ids.size()), false);
    QList<QString> drawn;
    drawn.reserve(result.size());
    int bankOffset = 0;
    for (const QuestionType type : kQuestionTypes) {
        const int count = bankCount[typeIndex(type)];
        if (count > 0) {
            std::uniform_int_distribution<int> draw(1, count);
            for (int j = 0; j < perPaper[typeIndex(type)]; ++j) {
                int position = 0;
                do
                    position = draw(random);
                while (taken[static_cast<std::size_t>(bankOffset + position - 1)]);
                taken[static_cast<std::size_t>(bankOffset + position - 1)] = true;
                result.slotLocator[drawn.size()] = encodeSlotLocator({type, position});
                drawn.append(ids[bankOffset + position - 1]);
            }
        }
        bankOffset += count;
    }

    markChosen(bank, drawn);
    const QList<QString> keys = subjectKeysOf(bank, drawn);
    for (qsizetype slot = 0; slot < keys.size(); ++slot)
        result.slotKey[slot] = keys[slot];
    transaction.commit();
    return result;
}

std::optional<QString> composePaper(QuestionBank& bank, DeskState& state)
{
    return composePaper(bank, state, clockSeed());
}

std::optional<QString> composePaper(QuestionBank& bank, DeskState& state, std::uint64_t shuffleSeed)
{
    if (std::optional<QString> problem = rereadCounts(bank.database(), state.paperSettings))
        return problem;
    const PaperSettings& settings = state.paperSettings;
    const std::array<int, 4> perPaper = settings.perType();
    if (std::optional<QString> refusal = paperShortfall(state.bankCount, perPaper))
        return refusal;

    if (state.chosenPaper == settings.ZNo + 1) {
        std::mt19937 random = clockSeededGenerator();
        state.candidatePaper =
            assembleRandomPaper(bank.database(), state.bankCount, perPaper, random);
    } else {
        state.candidatePaper =
            assembleFixedPaper(bank.database(), state.chosenPaper, state.bankCount, perPaper);
    }
    std::mt19937_64 random(shuffleSeed);
    if (settings.shufflesQuestions())
        shuffleWithinTypes(state.candidatePaper, perPaper, random);
    if (settings.shufflesOptions())
        shuffleOptions(state.candidatePaper, perPaper,
                       offeredOptionsOf(bank.database(), state.candidatePaper, perPaper), random);
    return std::nullopt;
}

QString paperBankFailureText(const QString& path, const QString& cause)
{
    return u"无法读取题库“%1”：%2。请与老师联系。"_s.arg(QDir::toNativeSeparators(path), cause);
}

} // namespace korv::desk
