#pragma once

#include "exchange/QuestionFile.h"

#include <QList>
#include <QStringList>

#include <array>
#include <optional>

namespace korv::exchange {

// What an export writes: the questions the format has a form for, counted per type,
// and the names of the types it leaves out.
struct QuestionExport
{
    QList<store::Question> written;
    std::array<int, 4> perType{}; // index typeIndex()
    QStringList leftOutTypes;     // 多选题, 判断题 ...
};

// The bank's questions, or those of `onlyType`, as `codec` can write them.
QuestionExport exportableQuestions(const QList<store::Question>& questions,
                                   const QuestionFileCodec& codec,
                                   std::optional<store::QuestionType> onlyType = std::nullopt);

// "已导出 12 道题目（单选题 3 道，…）到“题目.xlsx”。", and a second line naming what
// the format left out.
QString exportDoneText(const QuestionExport& done, QuestionFileFormat format, const QString& file);

} // namespace korv::exchange
