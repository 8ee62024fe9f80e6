#pragma once

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <optional>

namespace plenko {

// Each stored enumeration lists its cases in order (allCases<E>()) and names each by rawValue(E).
template <typename E>
struct EnumCases;

template <typename E>
constexpr const auto& allCases()
{
    return EnumCases<E>::values;
}

// The case whose raw text matches exactly, case included.
template <typename E>
std::optional<E> fromRawValue(const QString& text)
{
    for (E value : allCases<E>()) {
        if (rawValue(value) == text)
            return value;
    }
    return std::nullopt;
}

// The same for a stored text's UTF-8 bytes, without decoding them: every raw text is ASCII, so the bytes
// match one for one exactly when the decoded text matches.
template <typename E>
std::optional<E> fromRawValue(QByteArrayView utf8)
{
    const auto sameCharacter = [](QChar raw, char byte) { return raw.unicode() == static_cast<uchar>(byte); };
    for (E value : allCases<E>()) {
        const QString raw = rawValue(value);
        if (std::equal(raw.cbegin(), raw.cend(), utf8.cbegin(), utf8.cend(), sameCharacter))
            return value;
    }
    return std::nullopt;
}

} // namespace plenko
