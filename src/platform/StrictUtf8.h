#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace plenko {

// The text when the bytes are valid UTF-8, kept exactly as they are (a leading byte order mark too);
// nothing otherwise, since a lenient decoding would stand for other bytes than those given.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);
// Whether decodeStrictUtf8 gives a text, told without making it where that can be avoided.
bool isStrictUtf8(QByteArrayView bytes);

// Whether QString::fromUtf8(utf8) gives text, told without decoding where that can be avoided: ASCII and valid
// UTF-8 are compared as they are.
bool fromUtf8Gives(QByteArrayView utf8, QStringView text);

} // namespace plenko
