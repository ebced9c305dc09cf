/*
 * Checks the three question counts typed into the paper settings window and stores them. Each box
 * is parsed, checked against its settings column's declared range and checked against the bank's
 * questions of its type; the first box that fails is returned with a message. The total is looked
 * at only once all three boxes pass. Storing turns a missing settings row or a store error into a
 * reason string, and an empty optional means success.
 */
#include "PaperCounts.h"

#include "core/ReadPaperSettings.h"
#include "store/PaperFit.h"
#include "store/SettingsFields.h"
#include "store/StoreError.h"
#include "ui/FullWidth.h"

#include <algorithm>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Both bounds are inclusive; paperTotalRefusedText states the same 20 and 100, so the two must
// change together.
constexpr int kMinimumTotal = 20;
constexpr int kMaximumTotal = 100;

// The column each box writes, in the boxes' order.
constexpr std::array<std::optional<std::int64_t> SettingsRecord::*, 3> kColumns{
    &SettingsRecord::SCNo, &SettingsRecord::SMNo, &SettingsRecord::SJNo};

std::int64_t leastCount(CountBox box)
{
    // The CountBox value indexes kColumns, so the enum order and the column order must match.
    return settingsField(kColumns[static_cast<std::size_t>(box)]).least;
}

} // namespace

QString countLabel(CountBox box)
{
    switch (box) {
    case CountBox::Single:
        return u"单选题数目"_s;
    case CountBox::Multiple:
        return u"多选题数目"_s;
    case CountBox::TrueFalse:
        return u"判断题数目"_s;
    }
    return {};
}

std::optional<std::int16_t> parseCount(const QString& text)
{
    // Full-width digits are folded to ASCII first, and the digit check below then sees only ASCII.
    const QString digits = foldFullWidth(text).trimmed();
    // toInt alone would also take a sign and blanks inside.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(),
                                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int value = digits.toInt(&ok);
    // A digit string too long for int fails toInt, and 40000 exceeds the int16 limit; both are
    // refused.
    if (!ok || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

bool paperTotalAllowed(int single, int multiple, int trueFalse)
{
    const int total = single + multiple + trueFalse;
    // For example, 10+5+5 = 20 is allowed and 10+5+4 = 19 is refused.
    return total >= kMinimumTotal && total <= kMaximumTotal;
}

std::variant<PaperCounts, CountsRefusal> checkPaperCounts(const std::array<QString, 3>& texts,
                                                          const std::array<int, 4>& bankCount)
{
    std::array<std::int16_t, 3> counts{};
    for (int i = 0; i < 3; ++i) {
        const auto box = static_cast<CountBox>(i);
        const std::optional<std::int16_t> count = parseCount(texts[i]);
        // The refusal states the column's least value as the lower bound, so the message follows
        // the declared range.
        if (!count || !inDeclaredRange(kColumns[static_cast<std::size_t>(i)], *count))
            return CountsRefusal{box, u"%1要填%2~32767之间的整数，请重新输入！"_s.arg(
                                          countLabel(box), QString::number(leastCount(box)))};
        // The boxes are in question type order, single choice first.
        const auto type = kQuestionTypes[static_cast<std::size_t>(i)];
        // bankCount is indexed by typeIndex, not by the box position i.
        const int inBank = bankCount[typeIndex(type)];
        if (!bankHoldsEnough(inBank, *count))
            return CountsRefusal{box, countBeyondBankText(type, inBank, *count)};
        counts[i] = *count;
    }
    if (!paperTotalAllowed(counts[0], counts[1], counts[2]))
        return CountsRefusal{CountBox::Single, paperTotalRefusedText()};
    return PaperCounts{counts[0], counts[1], counts[2]};
}

std::optional<QString> storePaperCounts(Database& bank, const PaperCounts& counts,
                                        const PaperChoices& choices)
{
    try {
        // A false return means the bank has no settings row to write into.
        if (!writePaperCounts(bank, counts.single, counts.multiple, counts.trueFalse, choices))
            return missingSettingsRecordText();
    } catch (const StoreError& error) {
        // A store failure is returned as its cause, for the caller to wrap in
        // paperSettingsNotSavedText.
        return error.cause();
    }
    return std::nullopt;
}

QString paperTotalRefusedText()
{
    return u"所确认输入的题目总数要在20~100的范围之内！"_s;
}

QString paperSettingsUnreadableText(const QString& cause)
{
    return u"无法读取题库中的试卷设置：%1。"_s.arg(cause);
}

QString paperSettingsNotSavedText(const QString& cause)
{
    return u"试卷设置没有保存：%1。\r请排除问题后再按“确认”，或按“返回”放弃修改。"_s.arg(cause);
}

} // namespace korv::desk
