/*
 * Builds the Chinese texts that import and export show: per-type counts, the counts of a plan, the
 * one-line preview summary, and the per-line texts of refusals and duplicates.
 */
#include "ImportTexts.h"

#include "exchange/QuestionRules.h"

#include <QStringList>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

QString perTypeCountText(const std::array<int, 4>& perType)
{
    QStringList parts;
    // Walks kQuestionTypes in its order, indexing perType by typeIndex, so the counts always
    // appear in the same order.
    for (QuestionType type : kQuestionTypes) {
        parts.append(
            u"%1 %2 道"_s.arg(questionTypeName(type),
                              QString::number(perType[static_cast<std::size_t>(typeIndex(type))])));
    }
    return parts.join(u"，"_s);
}

QString importCountsText(const ImportPlan& plan)
{
    return u"%1 道题目（%2），跳过重复 %3 道"_s.arg(QString::number(plan.toAdd.size()),
                                                    perTypeCountText(plan.addedPerType),
                                                    QString::number(plan.duplicates.size()));
}

QString previewCountsText(const QuestionFileReading& reading, const ImportPlan& plan)
{
    const qsizetype refusedRows = refusedRowCount(reading);
    // A refusal that refusedRowCount does not count stops the import outright, so this case is
    // checked before any count.
    if (refusedRows < reading.refusals.size())
        return u"这个文件不能导入。"_s;
    // A bank without room comes before row errors, because skipping the faulty rows would not
    // help.
    if (!plan.overfullTypes.isEmpty())
        return u"题库容纳不下这些题目，不能导入。"_s;
    if (refusedRows == 0) {
        if (plan.toAdd.isEmpty())
            return u"没有可以加入的题目：跳过重复 %1 道。"_s.arg(plan.duplicates.size());
        return u"导入将加入 %1。"_s.arg(importCountsText(plan));
    }
    if (plan.toAdd.isEmpty())
        return u"有错误的题目 %1 道，其余的题目中没有可以加入的，不能导入。"_s.arg(refusedRows);
    return u"有错误的题目 %1 道：不勾选“跳过有错误的题目”不能导入；勾选后导入将加入 %2。"_s.arg(
        QString::number(refusedRows), importCountsText(plan));
}

QString refusalText(const RowRefusal& refusal)
{
    if (refusal.refusesWholeFile())
        return refusal.reason;
    return u"第 %1 行：%2"_s.arg(QString::number(refusal.line), refusal.reason);
}

QString duplicateReason()
{
    return u"与题库中已有或文件中前面的题目重复"_s;
}

QString duplicateText(const ImportedQuestion& question)
{
    // Reuses duplicateReason so this text matches the preview row's problem text.
    return u"第 %1 行：%2"_s.arg(QString::number(question.line), duplicateReason());
}

} // namespace korv::exchange
