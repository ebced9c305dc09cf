#pragma once

#include "exchange/QuestionFile.h"

#include <memory>

namespace korv {

std::unique_ptr<QuestionFileCodec> codecFor(QuestionFileFormat format);

// Each format's codec, in a file of its own.
std::unique_ptr<QuestionFileCodec> xlsxCodec();
std::unique_ptr<QuestionFileCodec> xlsCodec();
std::unique_ptr<QuestionFileCodec> csvCodec();
std::unique_ptr<QuestionFileCodec> wordTextCodec();
std::unique_ptr<QuestionFileCodec> giftCodec();
std::unique_ptr<QuestionFileCodec> aikenCodec();

} // namespace korv
