#include "ReadPaperSettings.h"

#include "core/PaperSettings.h"
#include "store/SettingsRecord.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

struct NumberField
{
    const std::optional<std::int64_t> SettingsRecord::*source;
    std::int16_t PaperSettings::*target;
    const char16_t* label;
    std::int16_t least = 0;
};

// In the order the desk reads them.
constexpr NumberField kNumberFields[] = {
    {&SettingsRecord::SCNo, &PaperSettings::SCNo, u"单选题数（SCNo）", kLeastSingleChoice},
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
    PaperSettings read;
    for (const NumberField& field : kNumberFields) {
        const std::optional<std::int64_t>& value = record.*field.source;
        const QString label = QString::fromUtf16(field.label);
        if (!value)
            return u"设置记录中“%1”没有值"_s.arg(label);
        if (*value < field.least || *value > std::numeric_limits<std::int16_t>::max())
            return u"设置记录中“%1”的值 %2 超出了 %3～32767 的范围"_s.arg(
                label, QString::number(*value), QString::number(field.least));
        read.*field.target = static_cast<std::int16_t>(*value);
    }
    // A yes/no without a value counts as no (YxCk below aside), a text without one as empty:
    // neither keeps the desk from running.
    read.Biaoti = record.Biaoti.value_or(QString());
    read.ZFjs = record.ZFjs.value_or(false);
    read.LxKs = record.LxKs.value_or(false);
    read.mima = record.mima.value_or(QString());
    read.TmLx = record.TmLx.value_or(false);
    read.XxLx = record.XxLx.value_or(false);
    // Second attempts were always allowed before the teacher could forbid them.
    read.YxCk = record.YxCk.value_or(true);
    read.DsJj = record.DsJj.value_or(false);
    settings = read;
    return std::nullopt;
}

QString missingSettingsRecordText()
{
    return u"题库中没有设置记录，请先用 korvinit 设置考试"_s;
}

} // namespace korv
