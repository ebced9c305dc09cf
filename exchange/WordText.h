#pragma once

#include "exchange/QuestionFile.h"

#include <QList>
#include <QStringList>
#include <QStringView>

namespace korv::exchange {

// The Word-style text format's rules, for whatever carries its lines: a text file, or a
// Word document's paragraphs.

// The questions of `text`, its lines numbered from 1.
QuestionFileReading questionsFromWordText(QStringView text);
// The lines that hold `questions` in this format, blank ones between questions included.
QStringList wordTextLines(const QList<store::Question>& questions);

} // namespace korv::exchange
