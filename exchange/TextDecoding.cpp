/*
 * Decodes a text file's bytes by trying encodings in a fixed order. Each decoding is strict: one
 * invalid sequence rejects that encoding rather than leaving replacement characters in the text.
 */
#include "TextDecoding.h"

#include <QStringDecoder>

namespace korv::exchange {

namespace {

std::optional<QString> strictlyDecoded(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless: the whole buffer is decoded in one call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> strictlyDecoded(const char* encodingName, QByteArrayView bytes)
{
    QStringDecoder decoder(encodingName, QStringConverter::Flag::Stateless);
    // Without GB18030 support in Qt's converters the decoder is invalid, and the result is
    // nothing.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> decodedText(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    // A byte-order mark fixes the encoding and is cut off. Invalid bytes after it give nothing,
    // without another encoding being tried.
    if (view.startsWith("\xEF\xBB\xBF"))
        return strictlyDecoded(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return strictlyDecoded(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return strictlyDecoded(QStringConverter::Utf16BE, view.sliced(2));
    // The NUL test comes after the UTF-16 marks, because UTF-16 text is full of zero bytes.
    if (view.contains('\0'))
        return std::nullopt;
    // Valid UTF-8 is rarely also meaningful GB18030, the other way round often: try
    // UTF-8 first.
    if (auto text = strictlyDecoded(QStringConverter::Utf8, view))
        return text;
    return strictlyDecoded("GB18030", view);
}

} // namespace korv::exchange
