#include "Codecs.h"

namespace korv {

std::unique_ptr<QuestionFileCodec> codecFor(QuestionFileFormat format)
{
    switch (format) {
    case QuestionFileFormat::Xlsx:
        return xlsxCodec();
    case QuestionFileFormat::Xls:
        return xlsCodec();
    case QuestionFileFormat::Csv:
        return csvCodec();
    case QuestionFileFormat::WordText:
        return wordTextCodec();
    case QuestionFileFormat::Gift:
        return giftCodec();
    case QuestionFileFormat::Aiken:
        break;
    }
    return aikenCodec();
}

} // namespace korv
