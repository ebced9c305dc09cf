#pragma once

#include "desk/maintenance/PaperPdf.h"

#include <QString>

#include <array>
#include <optional>

namespace korv {

struct PaperSettings;
class QuestionBank;

// What the teacher asked to print. `paper` counts as the candidates' paper choice
// does: 1 … ZNo a fixed paper, ZNo + 1 a fresh random draw.
struct PrintChoice
{
    int paper = 1;
    // The teacher's copy: the answer-key pages follow the questions. Without it no key
    // appears anywhere, so the copy can be handed to candidates.
    bool withKeys = false;

    bool operator==(const PrintChoice&) const = default;
};

// The whole print: the paper settings read afresh from the bank, the paper composed by
// the desk's own rules for `choice`, written as a PDF to `path`. With the settings that
// shuffle, the print is one candidate's shuffled paper, its keys in its own letters. The
// bank is left as it was, since a printed random paper is no candidate's attempt. Returns why
// nothing was printed, in words for the teacher. Throws StoreError when the bank cannot be read.
std::optional<QString> printPaper(QuestionBank& bank, const std::array<int, 4>& bankCount,
                                  const PrintChoice& choice, const QString& path);

// The paper settings as the settings row holds them now: a teacher may have changed them
// since the desk started. Returns why they cannot be printed from, in words for the
// teacher, and leaves `settings` as it was then. Throws StoreError when the bank cannot
// be read.
std::optional<QString> readPrintSettings(QuestionBank& bank, PaperSettings& settings);

} // namespace korv
