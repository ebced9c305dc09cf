/*
 * Exports a bank's questions with the codec for the requested format, keeping those the codec can
 * write, optionally of one type. It then writes the file and builds a critical or a plain message
 * from the result.
 */
#include "QuestionExportRun.h"

#include "exchange/Codecs.h"
#include "store/QuestionTable.h"

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::transfer {

QuestionExportOutcome exportBank(Database& bank, const ExportRequest& request)
{
    const auto codec = codecFor(request.format);
    QuestionExportOutcome outcome{
        exportableQuestions(listQuestions(bank), *codec, request.onlyType), {}, {}};
    // A failure holds writeFile's reason and selects the critical message.
    outcome.failure = writeFile(request.file, codec->write(outcome.done.written));
    outcome.message =
        outcome.failure
            ? TransferMessage{u"无法写入“%1”：%2。"_s.arg(request.file, *outcome.failure),
                              u"导出题目"_s, TransferMessage::Kind::Critical}
            : TransferMessage{exportDoneText(outcome.done, request.format, request.file),
                              u"导出题目"_s, TransferMessage::Kind::Plain};
    return outcome;
}

} // namespace korv::transfer
