/*
 * Copies the settings row into the desk's 16-bit PaperSettings, checking each number against the
 * range SettingsFields.h declares for it. A table of member pointers pairs each optional 64-bit
 * field of the record with its 16-bit target and a label for the teacher. readPaperSettings walks
 * that table in order and stops at the first field that has no value or is out of range. The
 * static_assert ties the narrowing cast to the declared ranges at compile time.
 */
#include "ReadPaperSettings.h"

#include "core/PaperSettings.h"
#include "store/SettingsFields.h"

#include <algorithm>
#include <limits>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::core {

namespace {

struct NumberField
{
    std::optional<std::int64_t> SettingsRecord::*source;
    std::int16_t PaperSettings::*target;
    const char16_t* label;
};

// The desk holds every number in 16 bits.
static_assert(std::ranges::all_of(kSettingsFields, [](const SettingsField& field) {
    // Every declared range must lie within 0 to 32767, so any value that passes inDeclaredRange
    // survives the int16 cast unchanged.
    return field.least >= 0 && field.most <= std::numeric_limits<std::int16_t>::max();
}));

// In the order the desk reads them.
constexpr NumberField kNumberFields[] = {
    {&SettingsRecord::SCNo, &PaperSettings::SCNo, u"单选题数（SCNo）"},
    {&SettingsRecord::SMNo, &PaperSettings::SMNo, u"多选题数（SMNo）"},
    {&SettingsRecord::SJNo, &PaperSettings::SJNo, u"是非题数（SJNo）"},
    {&SettingsRecord::STNo, &PaperSettings::STNo, u"填空题数（STNo）"},
    {&SettingsRecord::ZNo, &PaperSettings::ZNo, u"总共套数（ZNo）"},
    {&SettingsRecord::SCfs, &PaperSettings::SCfs, u"单选题分值（SCfs）"},
    {&SettingsRecord::SMfs, &PaperSettings::SMfs, u"多选题分值（SMfs）"},
    {&SettingsRecord::SJfs, &PaperSettings::SJfs, u"是非题分值（SJfs）"},
    {&SettingsRecord::STfs, &PaperSettings::STfs, u"填空题分值（STfs）"},
    {&SettingsRecord::JSsj, &PaperSettings::JSsj, u"计时时间（JSsj）"},
};

} // namespace

std::optional<QString> readPaperSettings(const SettingsRecord& record, PaperSettings& settings)
{
    // Filled in a copy and assigned only at the end, so an early return leaves the caller's
    // settings untouched.
    PaperSettings read;
    for (const NumberField& field : kNumberFields) {
        const std::optional<std::int64_t>& value = record.*field.source;
        const QString label = QString::fromUtf16(field.label);
        if (!value)
            return u"设置记录中“%1”没有值"_s.arg(label);
        // For example, with a declared range of 1～100 and a value of 150, the text names 150, 1
        // and 100.
        if (!inDeclaredRange(field.source, *value)) {
            const SettingsField& declared = settingsField(field.source);
            return u"设置记录中“%1”的值 %2 超出了 %3～%4 的范围"_s.arg(
                label, QString::number(*value), QString::number(declared.least),
                QString::number(declared.most));
        }
        read.*field.target = static_cast<std::int16_t>(*value);
    }
    // A text without a value reads as empty, a flag as its declaration says: neither
    // keeps the desk from running.
    read.Biaoti = record.Biaoti.value_or(QString());
    read.mima = record.mima.value_or(QString());
    read.ZFjs = record.countsUp();
    read.LxKs = record.isExamination();
    read.TmLx = record.shufflesQuestions();
    read.XxLx = record.shufflesOptions();
    read.YxCk = record.allowsRetake();
    read.DsJj = record.handsInAtEnd();
    settings = read;
    return std::nullopt;
}

QString missingSettingsRecordText()
{
    return u"题库中没有设置记录，请先用 korvinit 设置考试"_s;
}

} // namespace korv::core
