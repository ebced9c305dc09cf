/*
 * Prints a paper as two PDF files, one for the candidates and one with the answer keys.
 * composePrint reads the current settings from the bank and composes the paper by the desk's own
 * rules inside a transaction it never commits. It then reads each slot's question with its options
 * and key rewritten into the order that slot shows. writePrint touches no bank, so it can run on
 * another thread once composePrint has filled `printed`. It lays out both copies and writes them
 * through QSaveFile, committing the paper before the answers. printPaper runs the two halves in
 * that order.
 */
#include "PaperPrint.h"

#include "core/AnswerRules.h"
#include "core/OptionOrder.h"
#include "core/ReadPaperSettings.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/flow/ResultFile.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/SettingsRecord.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace korv::store;
using namespace korv::core;
using namespace korv::transfer;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Slot n of the composed paper becomes question n + 1. Its locator is turned into a bank position
// with the bank's counts per type, and that question is read from the bank.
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
        // Options and key are rewritten through the same order string, so the letters the key
        // names are the letters printed beside the options.
        question.select = shownOptions(order, question.select);
        question.SubjectKey = shownKey(order, question.SubjectKey);
        printed.questions.append(question);
    }
    return printed;
}

QString notWrittenText(const QSaveFile& file)
{
    // The path is shown with native separators; the reason is QSaveFile's own error string.
    return u"无法写入“%1”：%2。"_s.arg(QDir::toNativeSeparators(file.fileName()),
                                       file.errorString());
}

// Both copies are written whole before either takes the place of a file, so that a
// failure leaves no new paper beside the keys of an older print, nor new keys beside an
// older paper.
std::optional<QString> writeCopies(const PrintFiles& files, const QByteArray& paper,
                                   const QByteArray& answers)
{
    QSaveFile paperFile(files.paper);
    QSaveFile answerFile(files.answers);
    // A failed open or a short write returns at once. Neither QSaveFile has been committed then,
    // so both temporary files are dropped and the target files stay as they were.
    for (const auto& [file, bytes] : {std::pair{&paperFile, &paper}, {&answerFile, &answers}}) {
        if (!file->open(QIODevice::WriteOnly) || file->write(*bytes) != bytes->size())
            return notWrittenText(*file);
    }
    // The paper is committed first. If that fails, the answers were never committed, so neither
    // old file has been replaced.
    if (!paperFile.commit())
        return notWrittenText(paperFile);
    if (!answerFile.commit()) {
        // The answers could not replace their file, so the paper just committed is removed again.
        // No new paper is left beside keys from an older print.
        QFile::remove(files.paper);
        return notWrittenText(answerFile);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> readPrintSettings(QuestionBank& bank, PaperSettings& settings)
{
    // A missing settings row and a row that cannot be read both become a sentence for the teacher,
    // ending in the same "cannot print" clause.
    const std::optional<SettingsRecord> record = readSettingsRecord(bank.database());
    if (!record)
        return u"题库中没有设置记录，无法打印试卷。"_s;
    if (const std::optional<QString> problem = readPaperSettings(*record, settings))
        return *problem + u"，无法打印试卷。"_s;
    return std::nullopt;
}

QString proposedPaperFileName(const QString& title)
{
    static const QRegularExpression refused(uR"([\\/:*?"<>|])"_s);
    return QString(title).replace(refused, u"_"_s) + u"-试卷.pdf"_s;
}

// For "D:/x/期中-试卷.pdf", the paper stays as chosen and the answers go to "D:/x/期中-答案.pdf". For
// "D:/x/期中" with no suffix, the paper becomes "D:/x/期中.pdf" and the answers "D:/x/期中-答案.pdf".
// completeBaseName keeps every dot but the last, so "a.b.pdf" pairs with "a.b-答案.pdf".
PrintFiles printFilesFor(const QString& chosen)
{
    const QFileInfo file(chosen);
    const QString suffix = file.suffix().isEmpty() ? u"pdf"_s : file.suffix();
    QString name = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    const QString paperEnding = u"-试卷"_s;
    if (name.endsWith(paperEnding))
        name.chop(paperEnding.size());
    const QDir folder = file.dir();
    return {file.suffix().isEmpty() ? chosen + u".pdf"_s : chosen,
            folder.filePath(name + u"-答案."_s + suffix)};
}

std::optional<QString> printPaper(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                  const PrintChoice& choice, const PrintFiles& files)
{
    PrintedPaper printed;
    if (std::optional<QString> refusal = composePrint(bank, bankCount, choice, printed))
        return refusal;
    return writePrint(printed, files);
}

std::optional<QString> composePrint(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                    const PrintChoice& choice, PrintedPaper& printed)
{
    DeskState composed;
    if (std::optional<QString> problem = readPrintSettings(bank, composed.paperSettings))
        return problem;
    // composePaper reads the bank counts and the chosen paper from `composed`, so both are set
    // before it runs.
    composed.bankCount = bankCount;
    composed.chosenPaper = choice.paper;
    // A random draw marks its questions as the last paper drawn; never committed,
    // so printing leaves the bank as the candidates' desks last left it.
    Transaction leftUnchanged(bank.database());
    if (std::optional<QString> refusal = composePaper(bank, composed))
        return refusal;
    // Read while the transaction is still open, so the questions are those of the draw just made.
    printed = readPrintedPaper(bank, composed);
    return std::nullopt;
}

std::optional<QString> writePrint(const PrintedPaper& printed, const PrintFiles& files,
                                  const std::function<bool()>& stopped)
{
    // Both copies are laid out before `stopped` is asked, so a stop comes only after the slow
    // part.
    const QByteArray paper = paperPdf(printed, false);
    const QByteArray answers = paperPdf(printed, true);
    if (stopped && stopped())
        return std::nullopt;
    return writeCopies(files, paper, answers);
}

TransferMessage printMessage(const std::optional<QString>& failure, const PrintFiles& files)
{
    if (failure)
        return {*failure, u"打印试卷"_s, TransferMessage::Kind::Critical};
    return {u"试卷已保存为“%1”，\r答案已保存为“%2”。"_s.arg(
                QDir::toNativeSeparators(files.paper), QDir::toNativeSeparators(files.answers)),
            u"打印试卷"_s, TransferMessage::Kind::Plain};
}

} // namespace korv::desk
