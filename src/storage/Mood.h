/*
 * Defines the moods, the case list that fromRawValue walks, and a hash that lets a mood be a QHash
 * or QSet key.
 */
#pragma once

#include "storage/RawValue.h"

#include <QHashFunctions>

#include <array>

namespace plenko {

enum class Mood { deep, focused, ok, scattered, interrupted };

template <>
struct EnumCases<Mood> {
    // A mood missing from this list still compiles, but its stored text would no longer be read
    // back.
    static constexpr std::array values {Mood::deep, Mood::focused, Mood::ok, Mood::scattered, Mood::interrupted};
};

inline size_t qHash(Mood value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

QString rawValue(Mood mood);

} // namespace plenko
