/*
 * Selects the questions a codec can write, optionally of one type only, counting them per type and
 * naming each type the codec cannot hold. It then words the result for the user, adding a second
 * line when some types were left out.
 */
#include "QuestionExport.h"

#include "exchange/ImportTexts.h"
#include "exchange/QuestionRules.h"

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

QuestionExport exportableQuestions(const QList<Question>& questions, const QuestionFileCodec& codec,
                                   std::optional<QuestionType> onlyType)
{
    QuestionExport result;
    for (const Question& question : questions) {
        const QuestionType type = typeOfQuestion(question);
        if (onlyType && type != *onlyType)
            continue;
        if (!codec.canHold(type)) {
            // Each left-out type is named once, in the order it is first met.
            if (!result.leftOutTypes.contains(questionTypeName(type)))
                result.leftOutTypes.append(questionTypeName(type));
            continue;
        }
        result.written.append(question);
        ++result.perType[static_cast<std::size_t>(typeIndex(type))];
    }
    return result;
}

QString exportDoneText(const QuestionExport& done, QuestionFileFormat format, const QString& file)
{
    QString text = u"已导出 %1 道题目（%2）到“%3”。"_s.arg(QString::number(done.written.size()),
                                                           perTypeCountText(done.perType), file);
    if (!done.leftOutTypes.isEmpty())
        text += u"\n%1 格式不能保存%2，这些题目未导出。"_s.arg(formatName(format),
                                                               done.leftOutTypes.join(u"、"_s));
    return text;
}

} // namespace korv::exchange
