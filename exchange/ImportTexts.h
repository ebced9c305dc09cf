#pragma once

#include "exchange/QuestionFile.h"
#include "exchange/QuestionImport.h"

#include <QString>

#include <array>

namespace korv::exchange {

// "单选题 3 道，多选题 0 道，判断题 1 道，填空题 2 道".
QString perTypeCountText(const std::array<int, 4>& perType);
// "12 道题目（单选题 3 道，…），跳过重复 2 道".
QString importCountsText(const ImportPlan& plan);
// What 导入 of a preview adds: with 跳过有错误的题目 and without when rows are refused,
// or why it adds nothing.
QString previewCountsText(const QuestionFileReading& reading, const ImportPlan& plan);
// "第 7 行：没有答案"; a refusal of the whole file is its reason alone.
QString refusalText(const RowRefusal& refusal);
// "与题库中已有或文件中前面的题目重复".
QString duplicateReason();
// "第 9 行：" and the reason above.
QString duplicateText(const ImportedQuestion& question);

} // namespace korv::exchange
