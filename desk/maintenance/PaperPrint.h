#pragma once

#include "desk/maintenance/PaperPdf.h"
#include "transfer/TransferMessage.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace korv::core {
struct PaperSettings;
} // namespace korv::core

namespace korv::desk {

class QuestionBank;

// What the teacher asked to print. `paper` counts as the candidates' paper choice
// does: 1 … ZNo a fixed paper, ZNo + 1 a fresh random draw.
struct PrintChoice
{
    int paper = 1;

    bool operator==(const PrintChoice&) const = default;
};

// The two copies of one print: the candidates' paper, and the teacher's with the answer
// keys after the same pages.
struct PrintFiles
{
    QString paper;
    QString answers;

    bool operator==(const PrintFiles&) const = default;
};

// The file name first proposed for the candidates' copy of a paper titled `title`:
// "<title>-试卷.pdf", the characters Windows refuses in a file name made "_".
QString proposedPaperFileName(const QString& title);

// The files one print writes when the teacher chose `chosen` for the candidates' copy:
// that file, given ".pdf" when its name has no extension, and the teacher's copy beside
// it, whose name ends in "-答案" where the chosen one ends in "-试卷", or adds "-答案".
PrintFiles printFilesFor(const QString& chosen);

// The whole print: the paper settings read afresh from the bank, the paper composed by
// the desk's own rules for `choice` once, and both copies written from that one paper, so
// the keys are those of the paper handed out even when the settings shuffle. The print is
// then one candidate's shuffled paper, its keys in its own letters. The bank is left as it
// was, since a printed random paper is no candidate's attempt. Returns why nothing was
// printed, in words for the teacher; no copy is left without the other then. Throws
// StoreError when the bank cannot be read.
std::optional<QString> printPaper(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                  const PrintChoice& choice, const PrintFiles& files);

// The print in its two halves, so that the bank stays with its thread while the pages are
// laid out on another. The first reads the bank and composes the paper into `printed`, or
// returns why it cannot; it throws StoreError when the bank cannot be read.
std::optional<QString> composePrint(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                    const PrintChoice& choice, PrintedPaper& printed);
// The second touches no bank: both copies laid out and written, or why not. When
// `stopped` says so once they are laid out, nothing is written.
std::optional<QString> writePrint(const PrintedPaper& printed, const PrintFiles& files,
                                  const std::function<bool()>& stopped = {});
// What the teacher is told of a print that wrote `files` or failed for `failure`.
transfer::TransferMessage printMessage(const std::optional<QString>& failure,
                                       const PrintFiles& files);

// The paper settings as the settings row holds them now: a teacher may have changed them
// since the desk started. Returns why they cannot be printed from, in words for the
// teacher, and leaves `settings` as it was then. Throws StoreError when the bank cannot
// be read.
std::optional<QString> readPrintSettings(QuestionBank& bank, core::PaperSettings& settings);

} // namespace korv::desk
