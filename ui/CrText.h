#pragma once

#include <QString>

class QLabel;

namespace korv::ui {

// Texts of the suite break lines with a lone carriage return.
QString crToLineBreaks(const QString& text);
void setCrText(QLabel* label, const QString& text);

} // namespace korv::ui
