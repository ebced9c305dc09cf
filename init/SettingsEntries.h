#pragma once

#include <QString>

#include <array>

namespace korv::init {

// What the settings window holds, as typed: the texts of its boxes and which option
// of each pair is selected. Starts as the window starts.
struct SettingsEntries
{
    QString minutes = QStringLiteral("30"); // Text1
    QString papers;                         // Text2
    std::array<QString, 4> perPaper;        // Text3 ... Text6, in question type order
    QString title;                          // Text7
    QString password;                       // Text8
    QString resultFolder;                   // Text9
    bool countUp = true;                    // Option1, else Option2
    bool examMode = false;                  // Option4, else Option3
    std::array<bool, 4> twoMarks{};         // 2分 selected, in question type order
    bool shuffleQuestions = false;          // Check1 题目乱序: within each type
    bool shuffleOptions = false;            // Check2 选项乱序: of the choice questions
    bool allowRetake = true;                // Check3 允许重考: after handing in
    bool handInAtEnd = false;               // Check4 到时自动交卷: counted-down examinations

    bool operator==(const SettingsEntries&) const = default;
};

} // namespace korv::init
