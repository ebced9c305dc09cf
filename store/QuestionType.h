#pragma once

#include <array>

namespace korv::store {

// The digit is the first character of a question's subjectid, and the types are
// listed, counted and laid out on a paper in this order.
enum class QuestionType
{
    SingleChoice = 1,
    MultipleChoice = 2,
    TrueFalse = 3,
    FillIn = 4
};

// A subjectid has four digits for the serial.
inline constexpr int kMostQuestionsOfType = 9999;

inline constexpr std::array<QuestionType, 4> kQuestionTypes = {
    QuestionType::SingleChoice, QuestionType::MultipleChoice, QuestionType::TrueFalse,
    QuestionType::FillIn};

constexpr int typeDigit(QuestionType type)
{
    return static_cast<int>(type);
}

// 0-based index into per-type arrays.
constexpr int typeIndex(QuestionType type)
{
    return typeDigit(type) - 1;
}

// The places a question of `type` has for options: A … D for a single choice, A … E
// for a multiple choice, none for the other types.
constexpr int optionPlaces(QuestionType type)
{
    return type == QuestionType::SingleChoice ? 4 : type == QuestionType::MultipleChoice ? 5 : 0;
}

} // namespace korv::store
