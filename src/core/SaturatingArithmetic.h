#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace plenko {

// Sums, differences and products of stored integers, clamped to the 64-bit range. Any value the database,
// a file's status or a bookmark holds may be an end of that range, and such a row must give an extreme
// figure rather than undefined behaviour.
inline constexpr qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

inline constexpr qint64 saturatingSubtract(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

inline constexpr qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

// A real number as the nearest 64-bit integer within range, its fraction cut off; not a number gives 0.
inline qint64 saturatingInteger(double value)
{
    // 2^63 is the first real that no qint64 holds; -2^63 is the last that one does.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace plenko
