#pragma once

#include <QString>

namespace korv::ui {

// The text with the full-width forms of ASCII characters ("３０", "－", "．") and the
// full-width blank replaced by the ASCII they stand for. A Chinese input method in
// full-width mode types these, and a number box should read them as the teacher means
// them.
QString foldFullWidth(QString text);

} // namespace korv::ui
