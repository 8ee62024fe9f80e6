#pragma once

#include "storage/RawValue.h"

#include <QHashFunctions>

#include <array>

namespace plenko {

enum class Priority { now, next, today, thisWeek, later };

template <>
struct EnumCases<Priority> {
    static constexpr std::array values {
        Priority::now, Priority::next, Priority::today, Priority::thisWeek, Priority::later};
};

inline size_t qHash(Priority value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

QString rawValue(Priority priority);
QString title(Priority priority);
// 0 for now to 4 for later; sorting by priority is ascending by it.
constexpr int sortIndex(Priority priority)
{
    return static_cast<int>(priority);
}

} // namespace plenko
