/*
 * Translates between the stored settings record and the window's entries in both directions. The
 * member-pointer tables let the four per-type count fields and the four mark fields be walked by
 * question-type index, matching entries.perPaper and entries.twoMarks. Reading turns each number
 * into box text and leaves a control at its starting value when its field has none. Writing stores
 * each box's leading number, trimmed texts and 1 or 2 per mark, and takes KeyDisp from the
 * previous record.
 */
#include "SettingsMapping.h"

#include "init/LeadingNumber.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::init {

namespace {

using Count = std::optional<std::int64_t> SettingsRecord::*;
// Indexed like entries.perPaper and twoMarks, so swapping two members here would put one type's
// count into another type's box and back into the wrong field on save.
constexpr std::array<Count, 4> kPerPaper{&SettingsRecord::SCNo, &SettingsRecord::SMNo,
                                         &SettingsRecord::SJNo, &SettingsRecord::STNo};
constexpr std::array<Count, 4> kMarks{&SettingsRecord::SCfs, &SettingsRecord::SMfs,
                                      &SettingsRecord::SJfs, &SettingsRecord::STfs};

QString boxText(const std::optional<std::int64_t>& value)
{
    // A field with no value gives an empty box rather than "0"; a stored 30 shows as "30".
    return value ? QString::number(*value) : QString();
}

std::int64_t stored(const QString& text)
{
    // The check has refused every text outside the range before a record is made.
    return storedNumber(text).value_or(0);
}

} // namespace

SettingsEntries entriesFromRecord(const SettingsRecord& record)
{
    SettingsEntries entries;
    entries.minutes = boxText(record.JSsj);
    entries.papers = boxText(record.ZNo);
    for (std::size_t type = 0; type < kPerPaper.size(); ++type)
        entries.perPaper[type] = boxText(record.*kPerPaper[type]);
    entries.title = record.Biaoti.value_or(QString());
    entries.password = record.mima.value_or(QString());
    entries.resultFolder = record.jgml.value_or(QString());
    if (record.ZFjs)
        entries.countUp = *record.ZFjs;
    if (record.LxKs)
        entries.examMode = *record.LxKs;
    for (std::size_t type = 0; type < kMarks.size(); ++type) {
        const std::optional<std::int64_t>& marks = record.*kMarks[type];
        // A missing mark or a stored 1 shows as one mark; any other stored value, such as 2,
        // selects 2分.
        entries.twoMarks[type] = marks && *marks != 1;
    }
    entries.shuffleQuestions = record.shufflesQuestions();
    entries.shuffleOptions = record.shufflesOptions();
    entries.allowRetake = record.allowsRetake();
    entries.handInAtEnd = record.handsInAtEnd();
    return entries;
}

SettingsRecord recordFromEntries(const SettingsEntries& entries, const SettingsRecord& previous)
{
    SettingsRecord record;
    record.UserID = u"1"_s;
    record.JSsj = stored(entries.minutes);
    record.ZNo = stored(entries.papers);
    for (std::size_t type = 0; type < kPerPaper.size(); ++type)
        record.*kPerPaper[type] = stored(entries.perPaper[type]);
    // Texts are stored trimmed, so " 期末 " comes back into the box as "期末".
    record.Biaoti = entries.title.trimmed();
    record.mima = entries.password.trimmed();
    record.jgml = entries.resultFolder.trimmed();
    record.ZFjs = entries.countUp;
    record.LxKs = entries.examMode;
    for (std::size_t type = 0; type < kMarks.size(); ++type)
        record.*kMarks[type] = entries.twoMarks[type] ? 2 : 1;
    // The record starts default-constructed, so a field that neither the entries nor this line
    // sets keeps its default rather than the value in `previous`.
    record.KeyDisp = previous.showsKey();
    record.TmLx = entries.shuffleQuestions;
    record.XxLx = entries.shuffleOptions;
    record.YxCk = entries.allowRetake;
    record.DsJj = entries.handInAtEnd;
    return record;
}

} // namespace korv::init
