/*
 * Holds the editor's fixed table of tabs, one per question type, and small helpers that turn it
 * into grid column widths, shown serials and the question field behind a grid column.
 */
#include "desk/maintenance/EditorTabs.h"

#include <QtMath>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

const std::array<EditorTab, kEditorTabCount>& editorTabs()
{
    // Built once, on the first call. The editor picks a tab's type by its index into this array,
    // so reordering entries changes which type each tab edits.
    static const std::array<EditorTab, kEditorTabCount> tabs{{
        {u"单选题编辑"_s,
         QuestionType::SingleChoice,
         u"MnuSCEdit"_s,
         {u"序号"_s, u"章节"_s, u"题目"_s, u"答案"_s, u"选项A"_s, u"选项B"_s, u"选项C"_s,
          u"选项D"_s},
         {{1, 15}, {1, 15}, {4, 15}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}}},
        {u"多选题编辑"_s,
         QuestionType::MultipleChoice,
         u"MnuSMEdit"_s,
         {u"序号"_s, u"章节"_s, u"题目"_s, u"答案"_s, u"选项A"_s, u"选项B"_s, u"选项C"_s,
          u"选项D"_s, u"选项E"_s},
         // Together wider than the grid, which then scrolls sideways.
         {{1, 15}, {1, 15}, {1, 5}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}}},
        {u"判断题编辑"_s,
         QuestionType::TrueFalse,
         u"MnuSJEdit"_s,
         {u"序号"_s, u"章节"_s, u"题目"_s, u"答案"_s},
         {{1, 15}, {1, 10}, {7, 10}, {1, 10}}},
        // The key is the expected answer itself, often a phrase, so it gets more room
        // than a true/false letter.
        {u"填空题编辑"_s,
         QuestionType::FillIn,
         u"MnuSTEdit"_s,
         {u"序号"_s, u"章节"_s, u"题目"_s, u"答案"_s},
         {{1, 15}, {1, 10}, {3, 5}, {1, 5}}},
    }};
    return tabs;
}

QList<int> columnWidths(int tab, int gridWidth)
{
    QList<int> widths;
    for (const WidthFactor& factor : editorTabs()[tab].widths)
        widths.append(qRound(double(gridWidth) * factor.numerator / factor.denominator));
    return widths;
}

QString serialText(const QString& subjectId)
{
    // Skips the first character and reads the next four as a number, so leading zeros drop.
    // "10012" gives "0012", which becomes 12; text that is not a number gives "0".
    return QString::number(subjectId.mid(1, 4).toInt());
}

std::optional<QuestionField> fieldOfGridColumn(int column)
{
    // Columns 1 to 8 map onto fields 0 to 7 in enum order. Column 0, the serial, and anything past
    // 8 give nothing.
    if (column < 1 || column > 8)
        return std::nullopt;
    return static_cast<QuestionField>(column - 1);
}

} // namespace korv::desk
