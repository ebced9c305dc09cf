/*
 * Builds the question window's texts from fixed Chinese wording and the arguments given. No
 * function keeps state, so they can be called in any order.
 */
#include "QuestionTexts.h"

#include "core/AnswerRules.h"
#include "core/PaperSettings.h"

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

constexpr QChar kCr = u'\r';

} // namespace

QString subjectText(int questionNumber, const QString& content)
{
    return u"第"_s + QString::number(questionNumber) + u"题："_s + kCr + kCr + content;
}

QString unreadableQuestionText(const QString& cause)
{
    return u"（无法从题库读取本题：%1。请与监考老师联系。）"_s.arg(cause);
}

QString optionCaption(int option, const QString& text)
{
    // The option is added to the code of 'A', so option 2 gives "C.  " and its text.
    return QChar(u'A' + option) + u".  "_s + text;
}

QString hintText(QuestionType type)
{
    switch (type) {
    case QuestionType::SingleChoice:
        return kCr + u"  单项选择题选项："_s;
    case QuestionType::MultipleChoice:
        return kCr + u"  多项选择题选项："_s;
    case QuestionType::TrueFalse:
        return kCr + u"  判断题选项："_s;
    case QuestionType::FillIn:
        // Only the fill-in heading starts with two breaks; the other types start with one.
        return QString(2, kCr) + u"  请输入填空项："_s;
    }
    // Reached only for a value outside the four types, which gets an empty heading.
    return QString();
}

QString keyText(QuestionType type, const QString& key, bool fromAnswerSheet)
{
    // Coming from the answer sheet adds one blank before a fill-in key; other keys always stand
    // behind seven blanks.
    if (type == QuestionType::FillIn)
        return u"正确答案："_s + kCr + kCr + (fromAnswerSheet ? u" "_s : QString()) +
               shownFillInKey(key);
    return u"正确答案："_s + kCr + kCr + QString(7, u' ') + key;
}

QString trueFalseCaption(int option, bool fromAnswerSheet)
{
    if (option == 0)
        return fromAnswerSheet ? u"正 确"_s : u"正确"_s;
    return fromAnswerSheet ? u"错 误"_s : u"错误"_s;
}

QString lastQuestionText(bool examMode)
{
    // %1 takes the name of the end button of the mode, the only part that differs besides the
    // leading phrase.
    const QString way = u"请单击“查看”，再单击“退出”，然后单击“%1”。"_s;
    return u"已经是最后一题！"_s + kCr +
           (examMode ? u"交卷："_s + way.arg(u"结束考试"_s)
                     : u"结束练习："_s + way.arg(u"结束练习"_s));
}

QString paperSummaryText(const PaperSettings& settings)
{
    // The total comes from questionCount(), while the lines below show SCNo, SMNo, SJNo and STNo
    // in single, multiple, true/false and fill-in order.
    const int total = settings.questionCount();
    return kCr + u"   共 "_s + QString::number(total) + u" 题"_s + kCr + kCr + u"  单选题:  "_s +
           QString::number(settings.SCNo) + kCr + kCr + u"  多选题:  "_s +
           QString::number(settings.SMNo) + kCr + kCr + u"  是非题:  "_s +
           QString::number(settings.SJNo) + kCr + kCr + u"  填空题:  "_s +
           QString::number(settings.STNo);
}

} // namespace korv::desk
