#pragma once

#include "store/QuestionTable.h"
#include "store/QuestionType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korv {

// A share of the grid's width.
struct WidthFactor
{
    int numerator;
    int denominator;
};

// One tab of the question editor: the type it edits and its grid's columns. Grid
// column 0 holds the serials; columns 1 onward are the question's texts.
struct EditorTab
{
    QString caption;
    QuestionType type;
    QStringList headers;       // grid columns 0 ...
    QList<WidthFactor> widths; // grid columns 0 ...
};

// The three tabs in order: single choice, multiple choice, true/false. Fill-in
// questions have no tab.
const std::array<EditorTab, 3>& editorTabs();

// The type a tab edits, told by its caption as the tab control shows it; any caption
// but the first two is true/false.
QuestionType typeOfTabCaption(const QString& caption);

// Widths of the grid columns of `tab` for a grid `gridWidth` wide, each rounded.
QList<int> columnWidths(int tab, int gridWidth);

// The serial a grid shows for a subjectid: "10012" shows "12".
QString serialText(const QString& subjectId);

// The field of grid column `column` (1 ...), nothing for the serial column.
std::optional<QuestionField> fieldOfGridColumn(int column);

} // namespace korv
