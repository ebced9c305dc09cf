#pragma once

#include "store/AnswerTable.h"

#include <QString>

namespace korv::test {

// A row of an answer table as the analysis reads it: the type from the subjectid's
// first digit, the answer given and whether it was right.
inline store::AnswerRow answer(const QString& subjectid, const QString& given, bool right)
{
    store::AnswerRow row;
    row.type = static_cast<store::QuestionType>(subjectid.at(0).digitValue());
    row.subjectid = subjectid;
    row.answer = given;
    row.right = right;
    return row;
}

} // namespace korv::test
