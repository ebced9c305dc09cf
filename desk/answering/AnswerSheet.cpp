#include "AnswerSheet.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "core/PaperSettings.h"
#include "core/Scoring.h"
#include "desk/state/CandidatePaper.h"
#include "desk/state/CountText.h"

#include <QFontMetricsF>

#include <algorithm>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

constexpr QChar kCr = u'\r';

// Choice letters are at most five wide; only a fill-in text is ever cut.
QString givenAnswerField(const QString& letters)
{
    return letters.leftJustified(14, u' ', true);
}

// The verdict and the given answer, 18 columns together in 宋体.
void setAnswerColumns(SheetRow& row, const QString& letters, bool matches, bool examMode)
{
    QString& verdict = row[SheetColumn::Verdict];
    QString& given = row[SheetColumn::Given];
    // The check sign is two columns wide in 宋体, so " √" lines up with "x  " there.
    if (matches) {
        verdict = u" "_s + (examMode ? u"    "_s : u" √"_s);
        given = givenAnswerField(letters);
    } else if (answerMatches(letters, QString())) { // nothing answered
        verdict = QString(4, u' ');
        given = QString(14, u' ');
    } else {
        verdict = u" "_s + (examMode ? u"    "_s : u"x  "_s);
        given = givenAnswerField(letters);
    }
}

// The character cell each column starts at in 宋体: two blanks, the mark, three
// blanks, two digits, the verdict of four cells, the 14-character answer.
constexpr std::array<int, kSheetColumnCount> kStartCell = {2, 8, 10, 14, 28};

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

QString SheetRow::text() const
{
    const SheetRow& row = *this;
    return u"  "_s + row[SheetColumn::Mark] + u"   "_s + row[SheetColumn::Number] +
           row[SheetColumn::Verdict] + row[SheetColumn::Given] + row[SheetColumn::Key];
}

qreal sheetColumnStart(SheetColumn column, const QFontMetricsF& metrics)
{
    return kStartCell[static_cast<std::size_t>(column)] * metrics.horizontalAdvance(u'0');
}

std::array<qreal, kSheetColumnCount + 1> sheetColumnPositions(const SheetRow& row,
                                                              const QFontMetricsF& metrics)
{
    std::array<qreal, kSheetColumnCount + 1> x{};
    qreal end = 0;
    for (std::size_t i = 0; i < kSheetColumnCount; ++i) {
        x[i] = std::max(sheetColumnStart(static_cast<SheetColumn>(i), metrics), end);
        // Trailing blanks only pad to the next column; they never push it on.
        QString shown = row.columns[i];
        while (shown.endsWith(u' '))
            shown.chop(1);
        end = x[i] + metrics.horizontalAdvance(shown);
    }
    x[kSheetColumnCount] = end;
    return x;
}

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

AnswerSheetContent buildAnswerSheet(const CandidatePaper& paper, const PaperSettings& settings)
{
    const bool examMode = settings.isExamination();
    const qsizetype total = settings.questionCount();
    // An assembled paper has exactly these slots; the bound only keeps a paper that
    // was never assembled from being read past its end.
    const qsizetype slots = qMin(total, paper.size());

    AnswerSheetContent content;
    content.rows.reserve(slots);
    for (qsizetype slot = 0; slot < slots; ++slot) {
        const int number = static_cast<int>(slot) + 1;
        const QuestionType type = questionTypeOf(number, settings);
        const std::uint8_t code = paper.slotAnswer.at(slot);
        const QString& text = paper.slotText.at(slot);
        const QString key = examMode ? QString() : paper.slotKey.at(slot);
        // Judged in the bank's letters, shown in the candidate's order.
        const bool matches = answerIsRight(type, answerLetters(type, code, text), key);
        if (matches)
            ++content.correct[static_cast<std::size_t>(typeIndex(type))];
        const QString& order = paper.slotOptionOrder.at(slot);
        SheetRow row;
        row[SheetColumn::Mark] = paper.slotMark.at(slot);
        row[SheetColumn::Number] = QString::number(number).rightJustified(2, u'0');
        setAnswerColumns(row, answerLetters(type, shownCode(order, code), text), matches, examMode);
        row[SheetColumn::Key] =
            type == QuestionType::FillIn ? shownFillInKey(key) : shownKey(order, key);
        content.rows << row;
    }
    if (!examMode)
        content.summary = summaryText(settings, content.correct);
    return content;
}

} // namespace korv::desk
