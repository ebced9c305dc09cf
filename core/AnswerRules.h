#pragma once

#include "store/QuestionType.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace korv::store {
struct AttemptRecord;
} // namespace korv::store

namespace korv::core {

struct PaperSettings;

// How a stored answer is read and judged. The question window, the answer sheet and
// the scoring at the end of an attempt all go through these, so they cannot disagree.

// The type of 1-based question n: the paper lists its single-choice questions first,
// then the multiple-choice, true/false and fill-in ones, by its counts per type
// (index typeIndex()). Past the counts a question is a fill-in one.
store::QuestionType questionTypeOf(int questionNumber, const std::array<int, 4>& perType);
store::QuestionType questionTypeOf(int questionNumber, const PaperSettings& settings);

// The single-choice option (0 … 3) a code selects: option k for code 2^k, none for any
// other code.
std::optional<int> singleChoiceOption(std::uint8_t code);
// The multiple-choice boxes (A … E) a code ticks, taken off from the highest option
// down. Every window and the scoring read a code by this one rule, so a code above 31,
// which five boxes cannot make, still ticks the same boxes wherever it is shown.
std::array<bool, 5> tickedOptions(std::uint8_t code);
// The true/false option a code selects: 0 (true) for 1, 1 (false) for 2. Any other code
// but 0 shows as false in the question window, and as nothing when the question was
// reached from the answer sheet.
std::optional<int> trueFalseOption(std::uint8_t code, bool fromAnswerSheet);
// The code of choosing option k (single choice, true/false): 2^k.
std::uint8_t optionCode(int option);
// The code of the ticked boxes: option k adds 2^k.
std::uint8_t tickedCode(const std::array<bool, 5>& ticked);

// The answer as the sheet shows it and the key is written: one letter (A … D, Y/N) or
// a blank for the choice and true/false codes, the ticked letters padded to five for a
// multiple choice, the typed text unchanged for a fill-in.
QString answerLetters(store::QuestionType type, std::uint8_t code, const QString& fillInText);

// Outer blanks and letter case never matter; nothing else is forgiven, so a
// multiple-choice key must list its letters in order without separators.
bool answerMatches(const QString& letters, const QString& key);

// A fill-in key may accept several answers, one a line: the answer box holds one line,
// so no key stored before holds a line break, and each of them stays one answer,
// however it is written.
inline constexpr int kMostAcceptedAnswers = 8;
// The answers `key` accepts. A blank line accepts nothing, so an unanswered question
// never counts as right by it; a key without a line break is one answer as it is.
QStringList acceptedAnswers(const QString& key);
// The key holding `answers` (blank ones left out), or why it cannot: none is given,
// or more than kMostAcceptedAnswers are.
std::optional<QString> acceptedAnswersRefusal(const QStringList& answers);
QString fillInKey(const QStringList& answers);
// The accepted answers as the answer sheet and the printed key show them.
QString shownFillInKey(const QString& key);

// Whether the given answer earns the marks: it matches the key, or for a fill-in
// question any answer the key accepts.
bool answerIsRight(store::QuestionType type, const QString& letters, const QString& key);

// The questions of a journalled attempt that hold an answer, as the answer sheet
// counts them.
int answeredCount(const store::AttemptRecord& record);

// The 1-based row of the question in the bank listing, which holds the types in order.
// 0 for a locator without a type digit (an unfilled slot).
int bankPosition(std::int32_t slotLocator, const std::array<int, 4>& bankCount);

} // namespace korv::core
