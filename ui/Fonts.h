#pragma once

#include <QFont>

namespace korv::ui {

// The suite was laid out for 宋体 9pt; elsewhere the closest installed CJK font stands in.
QFont interfaceFont(int pointSize = 9);
// Window titles: the interface font, bold, in large type.
QFont titleFont(int pointSize);
// For texts that line up column by column, as they do in 宋体 on Windows.
QFont monospacedCjkFont(int pointSize);

} // namespace korv::ui
