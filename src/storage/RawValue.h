#pragma once

#include <QString>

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

} // namespace plenko
