#include "PaperPrint.h"

#include "desk/answering/AnswerRules.h"
#include "desk/answering/OptionOrder.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/flow/ResultFile.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "desk/state/ReadPaperSettings.h"
#include "exchange/Codecs.h"
#include "store/SettingsRecord.h"
#include "store/Transaction.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

PrintedPaper readPrintedPaper(QuestionBank& bank, const DeskState& composed)
{
    const PaperSettings& settings = composed.paperSettings;
    PrintedPaper printed{settings.Biaoti,
                         paperDesignation(composed.chosenPaper, settings.ZNo),
                         settings.perType(),
                         settings.marksPerType(),
                         {}};
    const CandidatePaper& paper = composed.candidatePaper;
    printed.questions.reserve(paper.size());
    for (qsizetype slot = 0; slot < paper.size(); ++slot) {
        Question question =
            bank.questionAt(bankPosition(paper.slotLocator[slot], composed.bankCount));
        // Printed as a candidate would see this paper, keys in the same letters.
        const QString& order = paper.slotOptionOrder[slot];
        question.select = shownOptions(order, question.select);
        question.SubjectKey = shownKey(order, question.SubjectKey);
        printed.questions.append(question);
    }
    return printed;
}

} // namespace

std::optional<QString> readPrintSettings(QuestionBank& bank, PaperSettings& settings)
{
    const std::optional<SettingsRecord> record = readSettingsRecord(bank.database());
    if (!record)
        return u"题库中没有设置记录，无法打印试卷。"_s;
    if (const std::optional<QString> problem = readPaperSettings(*record, settings))
        return *problem + u"，无法打印试卷。"_s;
    return std::nullopt;
}

std::optional<QString> printPaper(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                  const PrintChoice& choice, const QString& path)
{
    DeskState composed;
    if (std::optional<QString> problem = readPrintSettings(bank, composed.paperSettings))
        return problem;
    composed.bankCount = bankCount;
    composed.chosenPaper = choice.paper;
    PrintedPaper printed;
    {
        // A random draw marks its questions as the last paper drawn; never committed,
        // so printing leaves the bank as the candidates' desks last left it.
        Transaction leftUnchanged(bank.database());
        if (std::optional<QString> refusal = composePaper(bank, composed))
            return refusal;
        printed = readPrintedPaper(bank, composed);
    }
    if (const std::optional<QString> failure = writeFile(path, paperPdf(printed, choice.withKeys)))
        return u"无法写入“%1”：%2。"_s.arg(QDir::toNativeSeparators(path), *failure);
    return std::nullopt;
}

} // namespace korv
