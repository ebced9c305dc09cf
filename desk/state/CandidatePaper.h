#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace korv::desk {

// One attempt's paper: parallel arrays over the slots, slot i being question
// number i + 1, single-choice slots first, then multiple-choice, true/false, fill-in.
// The arrays are as long as the paper.
struct CandidatePaper
{
    QList<std::int32_t> slotLocator; // encodeSlotLocator(); 0 unfilled
    QList<QString> slotKey;          // the question's SubjectKey, copied at assembly
    QList<QString> slotMark;         // review mark, three characters
    QList<std::uint8_t> slotAnswer;  // answer code: option k has the bit 2^k
    QList<QString> slotText;         // fill-in text as typed
    QList<QString> slotOptionOrder;  // the options' order on screen (OptionOrder.h)

    qsizetype size() const { return slotLocator.size(); }
};

// What the candidate has given for one question, as the question window shows it
// before it is captured into the paper.
struct GivenAnswer
{
    std::uint8_t code = 0; // as slotAnswer
    QString text;          // as slotText
    QString mark;          // as slotMark

    bool operator==(const GivenAnswer&) const = default;
};

// The review mark of a slot: "  *" when marked, three blanks when not.
inline QString markText(bool marked)
{
    return marked ? QStringLiteral("  *") : QStringLiteral("   ");
}

inline bool isMarked(const QString& mark)
{
    return mark == markText(true);
}

} // namespace korv::desk
