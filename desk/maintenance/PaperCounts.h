#pragma once

#include "store/SettingsRecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace korv::store {
class Database;
} // namespace korv::store

namespace korv::desk {

// The three boxes of the paper settings window, in reading order.
enum class CountBox
{
    Single,
    Multiple,
    TrueFalse
};

// Questions per paper as the settings row stores them (16-bit, 0 ... 32767).
struct PaperCounts
{
    std::int16_t single = 0;
    std::int16_t multiple = 0;
    std::int16_t trueFalse = 0;

    bool operator==(const PaperCounts&) const = default;
};

// Why the counts were refused: the box to correct and what to tell the teacher.
struct CountsRefusal
{
    CountBox box;
    QString message;

    bool operator==(const CountsRefusal&) const = default;
};

// "单选题数目" ...: the name of a box as its label shows it, without the colon.
QString countLabel(CountBox box);

// A whole number 0 ... 32767, blanks around it allowed; full-width digits count as
// digits, since a Chinese input method in full-width mode types them. Unlike korvinit,
// which reads the number a box starts with, this window refuses anything else and
// names the box, so "12 套" or "12.5" is corrected by the teacher rather than stored
// as a number the teacher did not see.
std::optional<std::int16_t> parseCount(const QString& text);

// The fill-in questions take no part: they are not set in this window.
bool paperTotalAllowed(int single, int multiple, int trueFalse);

// The counts typed into the three boxes, or the first box that is wrong. A box that
// holds no count, a single-choice box that holds 0, or a count beyond the bank's
// questions of its type (`bankCount`, index typeIndex()) is named before the total is
// looked at.
std::variant<PaperCounts, CountsRefusal> checkPaperCounts(const std::array<QString, 3>& texts,
                                                          const std::array<int, 4>& bankCount);

// Stores the counts and the choices beside them into the settings row of `bank`. Why
// they could not be stored (no settings row, a store failure), in words for
// paperSettingsNotSavedText; nothing once they are.
std::optional<QString> storePaperCounts(store::Database& bank, const PaperCounts& counts,
                                        const store::PaperChoices& choices);

QString paperTotalRefusedText();
QString paperSettingsUnreadableText(const QString& cause);
QString paperSettingsNotSavedText(const QString& cause);

} // namespace korv::desk
