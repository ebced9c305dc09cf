#include "SettingsChecks.h"

#include "init/LeadingNumber.h"
#include "store/PaperFit.h"

#include <optional>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::init {

namespace {

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Judged by the number that would be stored, not by the text: a blank box, "00",
// "0.4" and a word all store 0.
bool blankOrZero(const QString& text)
{
    return storedNumber(text) == std::optional<std::int16_t>(0);
}

EntryProblem refusal(const QString& text, const QString& title, const QString& box)
{
    return {text, title, false, box};
}

// The desk cannot start on a number it cannot hold, so one is refused here, at its box.
std::optional<EntryProblem> outOfRange(const QString& text, const QString& name, const QString& box)
{
    if (storedNumber(text))
        return std::nullopt;
    const QString message = u"%1必须在 0～32767 之间！"_s.arg(name);
    return refusal(message, message, box);
}

// A desk on these settings could compose no paper and would have to stop each
// candidate at the paper choice, so a count the bank cannot give is refused here.
std::optional<EntryProblem> beyondBank(const QString& text, QuestionType type,
                                       const std::array<int, 4>& bankCount, const QString& box)
{
    const int perPaper = storedNumber(text).value_or(0);
    const int inBank = bankCount[typeIndex(type)];
    if (bankHoldsEnough(inBank, perPaper))
        return std::nullopt;
    const QString message = countBeyondBankText(type, inBank, perPaper);
    return refusal(message, message, box);
}

struct TypeCount
{
    QuestionType type;
    QString box;
    QString name;
    QString text;
    QString title;
};

} // namespace

QList<EntryProblem> entryProblems(const SettingsEntries& entries,
                                  const std::array<int, 4>& bankCount)
{
    if (blankOrZero(entries.minutes))
        return {refusal(u"计时时间不能为空或为0！ "_s, u"计时时间不能为空或为0！ "_s, u"Text1"_s)};
    if (const auto problem = outOfRange(entries.minutes, u"计时时间"_s, u"Text1"_s))
        return {*problem};
    if (blank(entries.title))
        return {refusal(u"标题不能为空！ "_s, u"标题不能为空！ "_s, u"Text7"_s)};
    if (blankOrZero(entries.papers))
        return {refusal(u"套数不能为空或为0！ "_s, u"套数不能为空或为0！ "_s, u"Text2"_s)};
    if (const auto problem = outOfRange(entries.papers, u"套数"_s, u"Text2"_s))
        return {*problem};
    if (entries.examMode && blank(entries.password))
        return {refusal(u"考试模式下密码不能为空！"_s, u"考试模式下密码不能为空！"_s, u"Text8"_s)};
    if (entries.examMode && blank(entries.resultFolder))
        return {refusal(u"考试模式下'考试结果目录'不能为空！"_s,
                        u"考试模式下'考试结果目录'不能为空！"_s, u"Text9"_s)};
    if (blankOrZero(entries.perPaper[0]))
        return {refusal(u"单选题不能为空或为0！ "_s, u"单选题不能为空或为0！"_s, u"Text3"_s)};
    if (const auto problem = outOfRange(entries.perPaper[0], u"单选题数目"_s, u"Text3"_s))
        return {*problem};
    if (const auto problem =
            beyondBank(entries.perPaper[0], QuestionType::SingleChoice, bankCount, u"Text3"_s))
        return {*problem};

    // The other types may be left out, once the teacher confirms it.
    QList<EntryProblem> problems;
    const TypeCount mayBeNone[] = {
        {QuestionType::MultipleChoice, u"Text4"_s, u"多选题数目"_s, u"没有多选题,是吗？ "_s,
         u"确认是否没有多选题？"_s},
        {QuestionType::TrueFalse, u"Text5"_s, u"是非题数目"_s, u"没有是非题,是吗？ "_s,
         u"确认是否没有是非题？"_s},
        {QuestionType::FillIn, u"Text6"_s, u"填充题数目"_s, u"没有填空题,是吗？ "_s,
         u"确认是否没有填空题？"_s},
    };
    for (std::size_t i = 0; i < std::size(mayBeNone); ++i) {
        const TypeCount& count = mayBeNone[i];
        const QString& text = entries.perPaper[i + 1];
        if (blankOrZero(text)) {
            problems.append({count.text, count.title, true, count.box});
            continue;
        }
        std::optional<EntryProblem> problem = outOfRange(text, count.name, count.box);
        if (!problem)
            problem = beyondBank(text, count.type, bankCount, count.box);
        if (problem) {
            problems.append(*problem);
            return problems;
        }
    }
    return problems;
}

} // namespace korv::init
