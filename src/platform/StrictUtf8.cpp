#include "platform/StrictUtf8.h"

#include <QAnyStringView>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>

namespace plenko {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<uchar>(byte) < 0x80; });
}

} // namespace

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    // ASCII, the common case, decodes byte for byte, with no decoder to set up.
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isStrictUtf8(QByteArrayView bytes)
{
    return isAscii(bytes) || decodeStrictUtf8(bytes);
}

bool fromUtf8Gives(QByteArrayView utf8, QStringView text)
{
    // A UTF-16 text never has more code units than its UTF-8 form has bytes.
    if (utf8.size() < text.size())
        return false;
    if (utf8.size() == text.size()) {
        // ASCII decodes byte for byte; the first other byte ends the shortcut.
        qsizetype i = 0;
        for (; i < utf8.size(); ++i) {
            const auto byte = static_cast<uchar>(utf8[i]);
            if (byte >= 0x80)
                break;
            if (byte != text[i].unicode())
                return false;
        }
        if (i == utf8.size())
            return true;
    }
    // Valid UTF-8 decodes only one way; anything else (a byte-order mark included) is left to decoding itself.
    if (utf8.startsWith("\xEF\xBB\xBF") || !utf8.isValidUtf8())
        return QString::fromUtf8(utf8) == text;
    return QAnyStringView::equal(text, QUtf8StringView(utf8));
}

} // namespace plenko
