#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace korv::exchange {

// A Word document (.docx) as the lines a teacher sees: each paragraph a line and each
// soft line break inside one a line break, a table a line per row with its cells
// separated by tabs. A paragraph numbered by a list style begins with its number as
// Word shows it ("1.", "A.", "一、"), as though typed.
struct DocxLines
{
    QString text;             // the lines, separated by "\n"
    QList<int> pictureLines;  // the line (from 1) of each picture left out, in order
    QList<int> equationLines; // and of each equation
    QString refusal;          // in Chinese, why the file as a whole cannot be read
};

// The file is untrusted: whatever it holds, reading stays within a bounded amount of
// memory and time.
DocxLines readDocxLines(const QByteArray& file);

// Whether `file` looks like a Word document by its content: a zip package that names a
// main document part where Word keeps it. Nothing in the file is parsed.
bool looksLikeDocx(const QByteArray& file);

} // namespace korv::exchange
