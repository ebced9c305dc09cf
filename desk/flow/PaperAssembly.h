#pragma once

#include "desk/state/CandidatePaper.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace korv::store {
class Database;
} // namespace korv::store

namespace korv::desk {

class QuestionBank;
struct DeskState;

// Arrays below are indexed by typeIndex(): single, multiple, true/false, fill-in.

// Why no paper can be composed from this bank: a type whose bank holds fewer
// questions than a paper takes of it, or a negative count, in words for the
// candidate. Nothing when every type suffices.
std::optional<QString> paperShortfall(const std::array<int, 4>& bankCount,
                                      const std::array<int, 4>& perPaper);

// Fixed paper `paper`: of each type the perPaper consecutive positions that end at
// (paper × perPaper) mod bankCount, counted around the end of the type. The same
// number always gives the same paper.
// Throws std::invalid_argument when paperShortfall refuses the counts, and
// StoreError when the bank holds fewer rows than bankCount says.
CandidatePaper assembleFixedPaper(store::Database& bank, int paper,
                                  const std::array<int, 4>& bankCount,
                                  const std::array<int, 4>& perPaper);

// A paper drawn at random without repeating a question. Afterwards Choosen is set in
// the bank on exactly the drawn rows, flags of earlier papers cleared, as one change.
// Throws like assembleFixedPaper.
CandidatePaper assembleRandomPaper(store::Database& bank, const std::array<int, 4>& bankCount,
                                   const std::array<int, 4>& perPaper, std::mt19937& random);

// The paper of the attempt, composed when the exam control window loads. SCNo, SMNo,
// SJNo, TmLx and XxLx are read again from the settings row into state.paperSettings (a
// teacher may have changed them since start-up); STNo keeps its start-up value. Paper
// ZNo + 1 is drawn at random, every other number is a fixed paper. With TmLx the
// questions are then shuffled within each type, and with XxLx the options of the
// choice questions (PaperShuffle.h), drawn once for the attempt from a seed taken from
// the clock.
// Returns the refusal text instead, and leaves state.candidatePaper as it was, when
// the settings row or one of the re-read counts is unusable (paperSettings then
// unchanged too) or the bank is too small for the paper. Throws StoreError when the
// bank cannot be read or written.
std::optional<QString> composePaper(QuestionBank& bank, DeskState& state);
// As above with the shuffle drawn from `shuffleSeed`.
std::optional<QString> composePaper(QuestionBank& bank, DeskState& state,
                                    std::uint64_t shuffleSeed);
// Why no paper was composed when the bank at `path` could not be read or written;
// `cause` is StoreError::cause().
QString paperBankFailureText(const QString& path, const QString& cause);

} // namespace korv::desk
