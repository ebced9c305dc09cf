/*
 * Message texts and bank edits for the question list. The count of each type kept by the caller in
 * bankCount is changed only after the bank call returns. A StoreError thrown from the bank
 * therefore leaves the counts as they were. Serials run from 1 up to the type's count.
 */
#include "desk/maintenance/QuestionEditing.h"

#include "desk/state/QuestionBank.h"
#include "exchange/QuestionRules.h"
#include "store/QuestionTable.h"

using namespace korv::store;
using namespace korv::core;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

std::pair<int, int> orderedBlock(int startRow, int endRow)
{
    // For example, a drag from row 7 up to row 3 gives {3, 7}.
    return startRow <= endRow ? std::pair{startRow, endRow} : std::pair{endRow, startRow};
}

QString deletionQuestion(int count)
{
    return u"您正准备删除"_s + QString::number(count) +
           u"条记录。如果单击“是“，将无法撤消删除操作。\r确实要删除这些记录吗？"_s;
}

std::optional<QString> additionRefusal(QuestionType type, int count)
{
    // A type holding kMostQuestionsOfType or more questions is refused; any smaller count may grow
    // by one.
    if (count < kMostQuestionsOfType)
        return std::nullopt;
    return u"%1已有%2道，题号只有四位，不能再添加%1。"_s.arg(questionTypeName(type)).arg(count);
}

QString bankUnchangedText(const QString& failure)
{
    return failure + u"\r题库没有改动。"_s;
}

QString questionNotAddedText(const QString& cause)
{
    return u"新题目没有保存：%1。"_s.arg(cause);
}

QString questionsNotDeletedText(const QString& cause)
{
    return u"题目没有删除：%1。"_s.arg(cause);
}

QString fieldNotStoredText(const QString& subjectId, const QString& cause)
{
    return u"题目%1没有保存：%2。"_s.arg(subjectId, cause);
}

int addQuestion(QuestionBank& bank, std::array<int, 4>& bankCount, QuestionType type)
{
    // The new question takes the next serial: a type holding 12 gets serial 13.
    const int serial = bankCount[typeIndex(type)] + 1;
    appendNewQuestion(bank.database(), type, serial);
    bankCount[typeIndex(type)] = serial;
    return serial;
}

void deleteQuestions(QuestionBank& bank, std::array<int, 4>& bankCount, QuestionType type,
                     int first, int last)
{
    deleteQuestionsAndRenumber(bank.database(), type, first, last);
    // The range is inclusive: deleting serials 3 … 5 takes 3 from the count.
    bankCount[typeIndex(type)] -= last - first + 1;
}

} // namespace korv::desk
