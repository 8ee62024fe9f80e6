#pragma once

#include <QString>

namespace plenko {

// The short text of an amount of tracked time: "—" below one second, then "42s", "25m", "2h" or "1h 30m".
// Seconds are rounded half away from zero first; callers pass finite values within 64-bit range.
QString formatDuration(double seconds);

// The clock text of a running timer: "m:ss" under an hour, "h:mm:ss" from an hour on; negative values
// read as 0:00.
QString formatClock(double seconds);

} // namespace plenko
