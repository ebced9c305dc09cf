/*
 * Counts the bank's questions of each type and words the refusal shown when a paper asks for more
 * of a type than the bank holds.
 */
#include "PaperFit.h"

#include "store/QuestionTable.h"
#include "store/ResultTable.h"

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

std::array<int, 4> countQuestionsPerType(Database& database)
{
    // Zero-initialised, so a slot no type fills stays 0.
    std::array<int, 4> counts{};
    for (const QuestionType type : kQuestionTypes)
        counts[typeIndex(type)] = countQuestionsOfType(database, type);
    return counts;
}

QString countBeyondBankText(QuestionType type, int inBank, int perPaper)
{
    return u"题库中的%1只有 %2 道，少于每套试卷要求的 %3 道，请重新输入！"_s
        .arg(resultTypeName(type))
        .arg(inBank)
        .arg(perPaper);
}

} // namespace korv::store
