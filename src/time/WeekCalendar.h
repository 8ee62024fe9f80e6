#pragma once

#include "storage/Timestamp.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plenko {

// One calendar week: from the first moment of its first day up to the first moment of the next week's.
struct WeekInterval {
    Timestamp start;
    Timestamp end;

    bool operator==(const WeekInterval&) const = default;
};

// The calendar that weekly figures follow: where a week begins, in which time zone, and the locale that
// names the weeks. Tests build their own; the application uses current().
struct WeekCalendar {
    Qt::DayOfWeek firstWeekday = Qt::Monday;
    QTimeZone timeZone;
    QLocale locale;

    // The user's locale, its first weekday, and the system time zone.
    static WeekCalendar current();
    // The locale's first weekday in the given zone.
    static WeekCalendar forLocale(const QLocale& locale, const QTimeZone& timeZone);

    // The week `offset` weeks after the one that contains the moment (before it when negative); absent
    // when the zone is unusable or the dates leave the calendar's range.
    std::optional<WeekInterval> week(Timestamp moment, qint64 offset = 0) const;

    // The day of month with the abbreviated month in the locale's own form ("3 Feb", "Feb 3", "3. Feb.",
    // "2月3日"), taken in the calendar's time zone.
    QString weekLabel(Timestamp weekStart) const;
};

} // namespace plenko
