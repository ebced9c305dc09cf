#include "ImportTexts.h"

#include "exchange/QuestionRules.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace korv {

QString perTypeCountText(const std::array<int, 4>& perType)
{
    QStringList parts;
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

QString refusalText(const RowRefusal& refusal)
{
    if (refusal.line == 0)
        return refusal.reason;
    return u"第 %1 行：%2"_s.arg(QString::number(refusal.line), refusal.reason);
}

QString duplicateText(const ImportedQuestion& question)
{
    return u"第 %1 行：与题库中已有或文件中前面的题目重复"_s.arg(question.line);
}

} // namespace korv
