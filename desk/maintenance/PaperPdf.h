#pragma once

#include "store/QuestionTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace korv::desk {

// Everything a printed paper shows, read from the bank before any page is laid out.
struct PrintedPaper
{
    QString title;                    // the settings row's Biaoti
    QString paperName;                // which paper this is, under the title
    std::array<int, 4> perType{};     // index typeIndex()
    std::array<int, 4> marks{};       // for a right answer, index typeIndex()
    QList<store::Question> questions; // question number n is element n - 1
};

// The paper as an A4 PDF in the interface font: the title, a line for the candidate's
// name and number, each type under its heading with the count and marks, numbered as
// the desk numbers them, and with withKeys the answer keys on pages of their own. A
// question never runs over a page end unless it is longer than a page by itself; every
// page is numbered at its foot.
QByteArray paperPdf(const PrintedPaper& paper, bool withKeys);

// A key as the answer pages print it: a true/false key in the words of the boxes on
// the paper, 正确 or 错误, as the scoring reads it; the answers a fill-in key accepts
// joined by " / "; any other key as the bank holds it.
QString printedKey(store::QuestionType type, const QString& key);

// The foot of page `page` (from 1) of `pages`.
QString pageFootText(int page, int pages);

} // namespace korv::desk
