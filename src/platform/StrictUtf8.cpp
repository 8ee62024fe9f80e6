/*
 * Decodes in a single stateless call, so a sequence cut off at the end is an error, not awaited
 * input.
 */
#include "platform/StrictUtf8.h"

#include <QStringDecoder>

namespace plenko {

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace plenko
