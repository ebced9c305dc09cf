#pragma once

#include "store/QuestionType.h"

#include <QString>

namespace korv::core {
struct PaperSettings;
} // namespace korv::core

namespace korv::desk {

// The texts of the question window, composed exactly as it shows them; CR (13) alone
// is the line break. fromAnswerSheet: the question was reached by a double-click on
// the answer sheet, which words a few of them slightly differently.

// "第12题：", two line breaks, the question.
QString subjectText(int questionNumber, const QString& content);
// What stands in place of a question the bank could not give; `cause` is
// StoreError::cause().
QString unreadableQuestionText(const QString& cause);
// Option 0 is "A.  " and the option's text, up to option 4, "E.  ".
QString optionCaption(int option, const QString& text);
// The heading inside the frame of the answer controls.
QString hintText(store::QuestionType type);
// "正确答案：", two line breaks, the key behind its blanks; a fill-in key's accepted
// answers joined by " / ".
QString keyText(store::QuestionType type, const QString& key, bool fromAnswerSheet);
// Option 0 is true, option 1 false.
QString trueFalseCaption(int option, bool fromAnswerSheet);
// Told on the last question, with the way to the end from there: 查看, the answer
// sheet's 退出, then the control window's end button of the mode.
QString lastQuestionText(bool examMode);
// The counts per type beside the question.
QString paperSummaryText(const core::PaperSettings& settings);

} // namespace korv::desk
