#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korv::reader {

// A text as one field of the reader's answer lines: base64, so no tab, space or line
// break in a name can split the line.
inline QByteArray encodedField(const QString& text)
{
    return text.toUtf8().toBase64();
}

inline std::optional<QString> decodedField(const QByteArray& encoded)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

} // namespace korv::reader
