#pragma once

#include <QStringView>

#include <algorithm>

namespace korv::tally {

// Ordered by UTF-16 code units, as the summary orders its files and the analysis its
// ties: "B" before "a", "10" before "9", Latin before Chinese, whatever the locale.
inline bool codeUnitsBefore(QStringView left, QStringView right)
{
    return std::lexicographical_compare(left.utf16(), left.utf16() + left.size(), right.utf16(),
                                        right.utf16() + right.size());
}

} // namespace korv::tally
