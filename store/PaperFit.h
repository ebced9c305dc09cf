#pragma once

#include "store/QuestionType.h"

#include <QString>

#include <array>

namespace korv::store {

class Database;

// The questions of each type in the bank, index typeIndex().
std::array<int, 4> countQuestionsPerType(Database& database);

// Whether a bank holding `inBank` questions of a type can give a paper `perPaper` of
// them: neither way of composing a paper goes past the questions of a type, and a paper
// never repeats one.
constexpr bool bankHoldsEnough(int inBank, int perPaper)
{
    return perPaper <= inBank;
}

// What a settings window tells the teacher when a paper would take `perPaper`
// questions of `type` from a bank that holds only `inBank`.
QString countBeyondBankText(QuestionType type, int inBank, int perPaper);

} // namespace korv::store
