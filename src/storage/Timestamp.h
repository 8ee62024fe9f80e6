#pragma once

#include "core/SaturatingArithmetic.h"

#include <QDateTime>
#include <QtGlobal>

#include <compare>

namespace plenko {

// A moment in whole seconds since 1970-01-01 00:00 UTC. Converting from a QDateTime rounds down, so a
// value made from the current time equals the one read back from the database.
class Timestamp {
public:
    constexpr Timestamp() = default;
    Timestamp(const QDateTime& dateTime) // NOLINT(google-explicit-constructor): records assign dates freely
        : seconds(floorDiv(dateTime.isValid() ? dateTime.toMSecsSinceEpoch() : 0, 1000))
    {
    }

    static constexpr Timestamp fromSecsSinceEpoch(qint64 secs)
    {
        Timestamp t;
        t.seconds = secs;
        return t;
    }

    constexpr qint64 secsSinceEpoch() const { return seconds; }
    // Whether the moment lies in the years 1 to 9999 (UTC), the dates that every date format and picker
    // writes. A stored number may lie anywhere in the 64-bit range, where a date would read as nonsense.
    constexpr bool isShowable() const { return seconds >= earliestShowable && seconds <= latestShowable; }
    QDateTime toDateTime() const { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }
    operator QDateTime() const { return toDateTime(); } // NOLINT(google-explicit-constructor)

    constexpr Timestamp addSecs(qint64 secs) const { return fromSecsSinceEpoch(saturatingAdd(seconds, secs)); }

    constexpr auto operator<=>(const Timestamp&) const = default;

    static constexpr qint64 earliestShowable = -62135596800; // 0001-01-01 00:00:00
    static constexpr qint64 latestShowable = 253402300799; // 9999-12-31 23:59:59

private:
    static constexpr qint64 floorDiv(qint64 value, qint64 divisor)
    {
        const qint64 quotient = value / divisor;
        return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
    }

    qint64 seconds = 0;
};

} // namespace plenko
