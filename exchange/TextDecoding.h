#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korv::exchange {

// The text of a file teachers save as text: UTF-8 with or without a byte-order mark,
// UTF-16 with one (Excel's "Unicode text"), or GB18030, which Excel and Notepad on
// Chinese Windows write. Nothing when the bytes are none of these, or hold a NUL (a
// binary file given the wrong name).
std::optional<QString> decodedText(const QByteArray& bytes);

} // namespace korv::exchange
