/*
 * Writes seconds as a short duration or as a clock reading. Both round to whole seconds before
 * choosing a form, so 59.6 reads as "1m" or "1:00", not as sixty seconds.
 */
#include "time/DurationText.h"

#include "core/SaturatingArithmetic.h"

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

qint64 roundedSeconds(double seconds)
{
    return saturatingInteger(std::round(seconds)); // std::round takes halves away from zero
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDuration(double seconds)
{
    const qint64 r = roundedSeconds(seconds);
    if (r < 1)
        return QStringLiteral("—");
    if (r < 60)
        return QString::number(r) + u's';
    if (r < 3600)
        return QString::number(r / 60) + u'm';
    // Leftover seconds are dropped, not rounded: 5,430 gives "1h 30m".
    const qint64 hours = r / 3600;
    const qint64 minutes = r % 3600 / 60;
    if (minutes == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + u'm';
}

QString formatClock(double seconds)
{
    // Clamped before the arithmetic, because % on a negative number gives a negative remainder.
    // 3,725 becomes "1:02:05".
    const qint64 s = std::max<qint64>(roundedSeconds(seconds), 0);
    if (s >= 3600)
        return QString::number(s / 3600) + u':' + twoDigits(s % 3600 / 60) + u':' + twoDigits(s % 60);
    return QString::number(s / 60) + u':' + twoDigits(s % 60);
}

} // namespace plenko
