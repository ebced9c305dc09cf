#pragma once

#include "store/QuestionType.h"

#include <QString>

#include <array>
#include <cstdint>

namespace korv {

struct PaperSettings;

// How a stored answer is read and judged. The question window, the answer sheet and
// the scoring at the end of an attempt all go through these, so they cannot disagree.

// The type of 1-based question n: the paper lists its single-choice questions first,
// then the multiple-choice, true/false and fill-in ones, by the counts in settings.
QuestionType questionTypeOf(int questionNumber, const PaperSettings& settings);

// The answer as the sheet shows it and the key is written: one letter (A … D, Y/N) or
// a blank for the choice and true/false codes, the ticked letters padded to five for a
// multiple choice, the typed text unchanged for a fill-in.
QString answerLetters(QuestionType type, std::uint8_t code, const QString& fillInText);

// Outer blanks and letter case never matter; nothing else is forgiven, so a
// multiple-choice key must list its letters in order without separators.
bool answerMatches(const QString& letters, const QString& key);

// The 1-based row of the question in the bank listing, which holds the types in order.
// 0 for a locator without a type digit (an unfilled slot).
int bankPosition(std::int32_t slotLocator, const std::array<int, 4>& bankCount);

} // namespace korv
