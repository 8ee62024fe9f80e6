/*
 * Checks the two text forms of an amount of seconds, formatDuration() and formatClock(), through
 * tables of inputs and expected strings. The expected texts are UTF-8 literals, decoded before the
 * comparison because of the dash, and each failure prints the seconds it came from.
 */
#include "time/DurationText.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace plenko {
namespace {

struct TextCase {
    double seconds;
    const char* text;
};

TEST(DurationTextTest, FormatDurationRoundsHalvesAwayThenDropsTheSmallerUnit)
{
    // Rounding comes before the split into units: 59.5 becomes 60 and reads "1m", while 3659 is 1
    // h 0 min 59 s and loses both the zero minutes and the seconds. Anything that rounds to zero
    // or below gives the dash.
    const TextCase cases[] = {
        {0, "—"}, {0.4, "—"}, {-30, "—"}, {-0.5, "—"}, {0.5, "1s"}, {59.4, "59s"}, {59.5, "1m"}, {119, "1m"},
        {3599, "59m"}, {3600, "1h"}, {3659, "1h"}, {3660, "1h 1m"}, {5400, "1h 30m"}, {90000, "25h"},
        {3600.0 * 12345 + 60 * 7, "12345h 7m"}, // no digit grouping
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(formatDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(DurationTextTest, FormatClockShowsHoursOnlyFromAnHourOn)
{
    const TextCase cases[] = {
        {0, "0:00"},
        {5, "0:05"},
        {59.5, "1:00"},
        {59.6, "1:00"},
        {1500, "25:00"},
        {3599, "59:59"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"}, // the form follows the rounded seconds, never "60:00"
        {3599.6, "1:00:00"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {36000, "10:00:00"},
        {360000, "100:00:00"},
        {-30, "0:00"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(formatClock(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

// Saturated totals of hostile rows reach past the 64-bit range; they read as its largest figure.
TEST(DurationTextTest, AmountsBeyondTheIntegerRangeReadAsItsEnds)
{
    // The largest 64-bit figure is 9223372036854775807 seconds, which is 2562047788015215 hours
    // and 1807 seconds, hence 30 minutes and 7 seconds. NaN reads like zero.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        const char* duration;
        const char* clock;
    } cases[] = {
        {1e19, "2562047788015215h 30m", "2562047788015215:30:07"},
        {infinity, "2562047788015215h 30m", "2562047788015215:30:07"},
        {-1e19, "—", "0:00"},
        {-infinity, "—", "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "—", "0:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDuration(c.seconds), QString::fromUtf8(c.duration)) << c.seconds;
        EXPECT_EQ(formatClock(c.seconds), QString::fromUtf8(c.clock)) << c.seconds;
    }
}

} // namespace
} // namespace plenko
