/*
 * Defines the states a card can be in, with a case list, a hash for use as a key, and text
 * conversions.
 */
#pragma once

#include "storage/RawValue.h"

#include <QHashFunctions>

#include <array>

namespace plenko {

enum class CardStatus { notStarted, inProgress, waiting, complete };

// A new status must be added here by hand too.
template <>
struct EnumCases<CardStatus> {
    static constexpr std::array values {
        CardStatus::notStarted, CardStatus::inProgress, CardStatus::waiting, CardStatus::complete};
};

inline size_t qHash(CardStatus value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

QString rawValue(CardStatus status);
QString title(CardStatus status);

} // namespace plenko
