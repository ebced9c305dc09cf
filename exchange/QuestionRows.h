#pragma once

#include "exchange/QuestionFile.h"

#include <QList>
#include <QStringList>

namespace korv::exchange {

// One row of a table file as its reader found it.
struct TableRow
{
    int number = 0;    // the file's own row number: the first row is 1
    QStringList cells; // from column A on; cells past the end are empty
};

// Table files (xlsx, xls, csv) hold one question per row under a header row of Chinese
// column names in any order and case: 题型, 章节, 题目 or 题干, 选项A ... 选项E or A ... E,
// 答案, and the variants teachers write (试题类型, 章节名称, 题目内容, "选项 a", "A选项",
// 正确答案 ...; blanks, asterisks and a trailing note in brackets do not count). The
// first row with any text is the header; it must name 题型, 题目 and 答案, and no column
// twice, or the file is refused on line 0. Other columns are ignored, and so are rows with
// nothing in the named columns. A row that cannot be a question is refused on its own
// number while the others are read; a header without question rows is refused on line 0.
// An empty 章节 leaves the question without a chapter.
QuestionFileReading questionsFromRows(const QList<TableRow>& rows);
// The header 题型, 章节, 题目, 选项A ... 选项E, 答案, then one row per question: the type by
// its name, a true/false key as 对 or 错, the other fields as stored. What every table
// writer writes.
QList<QStringList> rowsFromQuestions(const QList<store::Question>& questions);
// One importable example per type, for teachers to fill in: what a template file
// holds below the header, in any table format.
QList<store::Question> templateQuestions();

} // namespace korv::exchange
