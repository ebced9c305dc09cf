#pragma once

#include <QList>
#include <QString>

#include <array>

class QFontMetricsF;

namespace korv::core {
struct PaperSettings;
} // namespace korv::core

namespace korv::desk {

struct CandidatePaper;

// The column header above the sheet's list: one block per column of 25 rows in use,
// with the answer column only in practice mode.
QString sheetHeader(int total, bool examMode);

// The text columns of a row, left to right.
enum class SheetColumn
{
    Mark,    // the review mark
    Number,  // the question number
    Verdict, // a blank and the right or wrong mark; blanks when unanswered
    Given,   // the given answer in its 14-character field
    Key      // the shown key
};
constexpr int kSheetColumnCount = 5;

// The column each word of a header block names: 标记, 题号, 选择 and, in practice mode, 答案.
constexpr std::array<SheetColumn, 4> kHeaderColumns = {SheetColumn::Mark, SheetColumn::Number,
                                                       SheetColumn::Given, SheetColumn::Key};

struct SheetRow
{
    std::array<QString, kSheetColumnCount> columns; // by SheetColumn

    QString& operator[](SheetColumn c) { return columns[static_cast<std::size_t>(c)]; }
    const QString& operator[](SheetColumn c) const { return columns[static_cast<std::size_t>(c)]; }
    // The row as the list holds it: the columns with the blanks between them.
    QString text() const;
};

// Where `column` starts in `metrics`' font, in pixels from the start of a row's text:
// its character cell in the row of 宋体, where the check sign is two cells wide, at the
// font's digit width.
qreal sheetColumnStart(SheetColumn column, const QFontMetricsF& metrics);

// Where each column of `row` starts in `metrics`' font and, last, where its text ends.
// Each column starts at sheetColumnStart, or just after the text before it where that
// runs on (a three-digit number, a long fill-in text, a check sign wider than a cell), so
// rows marked right, wrong or not at all keep their answers and keys in one line.
std::array<qreal, kSheetColumnCount + 1> sheetColumnPositions(const SheetRow& row,
                                                              const QFontMetricsF& metrics);

struct AnswerSheetContent
{
    QList<SheetRow> rows;         // row i is slot i
    std::array<int, 4> correct{}; // matches per type, index typeIndex()
    QString summary;              // practice mode only
};

// Builds the sheet from the answers alone, answers and keys in each slot's option
// order. The shown keys are the paper's keys in practice mode and empty in exam mode,
// where the counts therefore mean nothing.
AnswerSheetContent buildAnswerSheet(const CandidatePaper& paper,
                                    const core::PaperSettings& settings);

} // namespace korv::desk
