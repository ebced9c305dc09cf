#include "AnswerSheet.h"

#include "desk/answering/AnswerRules.h"
#include "desk/answering/Scoring.h"
#include "desk/flow/FlowTexts.h"
#include "desk/state/CandidatePaper.h"
#include "desk/state/PaperSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

constexpr QChar kCr = u'\r';

// Choice letters are at most five wide; only a fill-in text is ever cut.
QString givenAnswerField(const QString& letters)
{
    return letters.leftJustified(14, u' ', true);
}

QString answerField(const QString& letters, bool matches, bool examMode)
{
    // The check sign is two columns wide in the list's font, so " √" lines up with "x  ".
    if (matches)
        return u" "_s + (examMode ? u"    "_s : u" √"_s) + givenAnswerField(letters);
    const bool unanswered = answerMatches(letters, QString());
    if (unanswered)
        return QString(18, u' ');
    return u" "_s + (examMode ? u"    "_s : u"x  "_s) + givenAnswerField(letters);
}

QString summaryLine(const QString& type, int count, int correct, int points)
{
    return type + u"一共 "_s + twoCharacterCount(count) + u" 题，"_s + type + u"答对 "_s +
           twoCharacterCount(correct) + u"题,每题"_s + QString::number(points) + u"分"_s +
           u"    得分是："_s + QString::number(correct * points) + u"分"_s;
}

QString summaryText(const PaperSettings& s, const std::array<int, 4>& correct)
{
    const int total = scoreFor(correct, s).total;
    return summaryLine(u"单选题"_s, s.SCNo, correct[0], s.SCfs) + kCr +
           summaryLine(u"多选题"_s, s.SMNo, correct[1], s.SMfs) + kCr +
           summaryLine(u"判断题"_s, s.SJNo, correct[2], s.SJfs) + kCr +
           summaryLine(u"填空题"_s, s.STNo, correct[3], s.STfs) + kCr + u"您的总的得分是："_s +
           QString::number(total) + u"分"_s;
}

} // namespace

QString sheetHeader(int total, bool examMode)
{
    if (examMode) {
        if (total <= 25)
            return u"标记 题号 选择     "_s;
        if (total <= 50)
            return u"标记 题号 选择               标记 题号 选择 "_s;
        return u"标记 题号 选择               标记 题号 选择               标记 题号 选择"_s;
    }
    if (total <= 25)
        return u"标记 题号 选择     答案"_s;
    if (total <= 50)
        return u"标记 题号 选择     答案      标记 题号 选择     答案"_s;
    return u"标记 题号 选择     答案      标记 题号 选择     答案      标记 题号 选择     答案"_s;
}

AnswerSheetContent buildAnswerSheet(CandidatePaper& paper, const PaperSettings& settings)
{
    const bool examMode = settings.LxKs;
    const qsizetype total = settings.SCNo + settings.SMNo + settings.SJNo + settings.STNo;
    // An assembled paper has exactly these slots; the bound only keeps a paper that
    // was never assembled from being read past its end.
    const qsizetype slots = qMin(total, paper.size());
    if (paper.slotLetters.size() < slots)
        paper.slotLetters.resize(slots);

    AnswerSheetContent content;
    content.rows.reserve(slots);
    for (qsizetype slot = 0; slot < slots; ++slot) {
        const int number = static_cast<int>(slot) + 1;
        const QuestionType type = questionTypeOf(number, settings);
        const QString letters =
            answerLetters(type, paper.slotAnswer.at(slot), paper.slotText.at(slot));
        paper.slotLetters[slot] = letters;
        const QString shownKey = examMode ? QString() : paper.slotKey.at(slot);
        const bool matches = answerMatches(letters, shownKey);
        if (matches)
            ++content.correct[static_cast<std::size_t>(typeIndex(type))];
        content.rows << u"  "_s + paper.slotMark.at(slot) + u"   "_s +
                            QString::number(number).rightJustified(2, u'0') +
                            answerField(letters, matches, examMode) + shownKey;
    }
    if (!examMode)
        content.summary = summaryText(settings, content.correct);
    return content;
}

} // namespace korv
