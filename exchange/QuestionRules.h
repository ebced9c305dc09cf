#pragma once

#include "exchange/QuestionFile.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace korv::exchange {

// 单选题/单选, 多选题/多选, 判断题/是非题/判断, 填空题/填空, or the digit 1-4, with
// blanks around ignored; also the longer headings teachers write (单项选择题,
// 多项选择题, 不定项选择题).
std::optional<store::QuestionType> questionTypeNamed(QStringView text);
// The name a written file gives a type: 单选题, 多选题, 判断题, 填空题.
QString questionTypeName(store::QuestionType type);
// The type a bank question has by its subjectid's first digit.
store::QuestionType typeOfQuestion(const store::Question& question);

// Letters A ... E in order without separators ("A,C" "CA" "a c" -> "AC"); empty when
// something else than letters and separators is there. Letters past E come back as they
// are so the caller can name them.
QString normalisedLetters(QStringView answer);
// 对/错, 正确/错误, √/×, T/F, Y/N, true/false, 是/否 (any case) -> "Y"/"N"; empty otherwise.
QString trueFalseKey(QStringView answer);
// The key as a teacher writes it: a true/false key the bank or a file gives in any of
// the forms above as 对 or 错, the answers a fill-in key accepts joined by "|", any
// other as it is.
QString writtenKey(const ImportedQuestion& question);

// A fill-in answer of a text or table file read as the bank keeps it: "CPU|中央处理器"
// accepts either, and "\|" is a bar within an answer.
QString fillInKeyOfWritten(QStringView written);

// The longest question text or option a question may have. No paper needs more, and a
// text of megabytes takes the desk seconds and hundreds of megabytes to show.
inline constexpr qsizetype kLongestQuestionText = 10'000;
// Why `text` cannot be `field` of a question: the question text and the options are held
// to kLongestQuestionText. Nothing when it can.
std::optional<QString> fieldLengthRefusal(store::QuestionField field, QStringView text);

// Trims every text, normalises the key to the bank's form and checks the question as
// the bank needs it: a refusal reason when it cannot be added, nothing when it can.
std::optional<QString> settleQuestion(ImportedQuestion& question);

// What a bank question becomes in a file: the fields as stored.
ImportedQuestion importedFrom(const store::Question& question);

} // namespace korv::exchange
