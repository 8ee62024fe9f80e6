/*
 * Tables of operands check that 64-bit addition, subtraction and multiplication stop at the ends
 * of the range where plain qint64 arithmetic would overflow, which is undefined in C++, and that
 * reals convert within the same limits.
 */
#include "core/SaturatingArithmetic.h"

#include <gtest/gtest.h>

#include <limits>

namespace plenko {
namespace {

constexpr qint64 least = std::numeric_limits<qint64>::min();
constexpr qint64 most = std::numeric_limits<qint64>::max();

TEST(SaturatingArithmetic, ResultsOutsideTheRangeStopAtItsEnds)
{
    // For -1 and least the difference is -1 + 2^63, exactly most, and needs no clamping, while the
    // product 2^63 is one too large and stops at most. 4'000'000'000 squared is 1.6e19, past the
    // limit of about 9.2e18.
    const struct {
        qint64 a;
        qint64 b;
        qint64 sum;
        qint64 difference;
        qint64 product;
    } cases[] = {
        {7, 3, 10, 4, 21},
        {-7, 3, -4, -10, -21},
        {most, 1, most, most - 1, most},
        {least, -1, least, least + 1, most},
        {least, 1, least + 1, least, least},
        {most, -1, most - 1, most, -most},
        {0, least, least, most, 0},
        {-1, least, least, most, most},
        {least, most, -1, least, least},
        {most, least, -1, most, least},
        {least, least, least, 0, most},
        {4'000'000'000, 4'000'000'000, 8'000'000'000, 0, most},
        {-4'000'000'000, 4'000'000'000, 0, -8'000'000'000, least},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(saturatingSubtract(c.a, c.b), c.difference);
        EXPECT_EQ(saturatingMultiply(c.a, c.b), c.product);
    }
}

TEST(SaturatingArithmetic, RealsBecomeTheIntegerTowardsZeroWithinTheRange)
{
    // most is 2^63 - 1, which a double cannot hold and rounds up to 2^63, so 2^63 itself has to
    // count as too large. A plain cast of it, an infinity or NaN would be undefined.
    const struct {
        double value;
        qint64 integer;
    } cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {9223372036854774784.0, 9223372036854774784}, // the largest real below 2^63
        {9223372036854775808.0, most},
        {1e300, most},
        {std::numeric_limits<double>::infinity(), most},
        {-9223372036854775808.0, least},
        {-1e300, least},
        {-std::numeric_limits<double>::infinity(), least},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saturatingInteger(c.value), c.integer) << c.value;
}

} // namespace
} // namespace plenko
