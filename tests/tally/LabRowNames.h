#pragma once

#include "tally/LabRows.h"

#include <QStringList>

namespace korv::test {

// Each row by its 学号, or by its file's name when it has none (a file that cannot be
// read), in the order shown.
inline QStringList rowNames(const QList<tally::LabRow>& rows)
{
    QStringList names;
    for (const tally::LabRow& row : rows)
        names.append(row.number.isEmpty() ? row.fileName : row.number);
    return names;
}

} // namespace korv::test
