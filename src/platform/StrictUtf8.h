#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace plenko {

// The text when the bytes are valid UTF-8, kept exactly as they are (a leading byte order mark too);
// nothing otherwise, since a lenient decoding would stand for other bytes than those given.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);

} // namespace plenko
