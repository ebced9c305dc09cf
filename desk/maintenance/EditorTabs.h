#pragma once

#include "store/QuestionTable.h"
#include "store/QuestionType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korv::desk {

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
    store::QuestionType type;
    QString insertItem;        // objectName of the insert menu's item for the type
    QStringList headers;       // grid columns 0 ...
    QList<WidthFactor> widths; // grid columns 0 ...
};

inline constexpr int kEditorTabCount = 4;

// The tabs in order, one per type: single choice, multiple choice, true/false,
// fill-in. Whatever the editor does on a tab takes the type from here, by the tab's
// index, never from the caption the tab control shows.
const std::array<EditorTab, kEditorTabCount>& editorTabs();

// Widths of the grid columns of `tab` for a grid `gridWidth` wide, each rounded.
QList<int> columnWidths(int tab, int gridWidth);

// The serial a grid shows for a subjectid: "10012" shows "12".
QString serialText(const QString& subjectId);

// The field of grid column `column` (1 ...), nothing for the serial column.
std::optional<store::QuestionField> fieldOfGridColumn(int column);

} // namespace korv::desk
