#pragma once

#include "exchange/QuestionFile.h"

#include <QList>
#include <QStringList>

namespace korv {

// One row of a table file as its reader found it.
struct SheetRow
{
    int number = 0;    // the file's own row number: the first row is 1
    QStringList cells; // from column A on; cells past the end are empty
};

// Table files (xlsx, xls, csv) hold one question per row under a header row of Chinese
// column names in any order and case: 题型, 章节, 题目 or 题干, 选项A ... 选项E or A ... E,
// 答案. The first row with any text is the header; blank rows are skipped.
QuestionFileReading questionsFromRows(const QList<SheetRow>& rows);
// The header, then one row per question: what every table writer writes.
QList<QStringList> rowsFromQuestions(const QList<Question>& questions);
// The header and one importable example row per type, for teachers to fill in.
QList<QStringList> templateRows();

} // namespace korv
