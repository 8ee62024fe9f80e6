/*
 * Finds weeks by counting whole local dates and only then turns the first days back into moments,
 * so a week with a clock change keeps its true length instead of a fixed 168 hours.
 */
#include "time/WeekCalendar.h"

#include "platform/LocalizedDateFormat.h"

#include <QDate>
#include <QDateTime>

namespace plenko {

WeekCalendar WeekCalendar::current()
{
    return forLocale(QLocale(), QTimeZone::systemTimeZone());
}

WeekCalendar WeekCalendar::forLocale(const QLocale& locale, const QTimeZone& timeZone)
{
    return {locale.firstDayOfWeek(), timeZone, locale};
}

std::optional<WeekInterval> WeekCalendar::week(Timestamp moment, qint64 offset) const
{
    if (!timeZone.isValid())
        return std::nullopt;
    const QDate day = QDateTime::fromSecsSinceEpoch(moment.secsSinceEpoch(), timeZone).date();
    if (!day.isValid())
        return std::nullopt;
    // Adding 7 keeps the remainder from going negative. With Sunday (7) first, a Wednesday (3)
    // gives 3 - 7 + 7 = 3 days into the week.
    const int daysIntoWeek = (day.dayOfWeek() - firstWeekday + 7) % 7;
    // For that Wednesday and offset -1 this goes back 7 + 3 = 10 days.
    const QDate firstDay = day.addDays(offset * 7 - daysIntoWeek);
    // startOfDay, not midnight: where a daylight-saving change skips midnight the day starts later.
    const QDateTime start = firstDay.startOfDay(timeZone);
    const QDateTime end = firstDay.addDays(7).startOfDay(timeZone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return WeekInterval {start, end};
}

QString WeekCalendar::weekLabel(Timestamp weekStart) const
{
    const LocalizedDateFormat format(locale, QString::fromUtf16(LocalizedDateFormat::dayAndMonth), timeZone);
    return format.format(QDateTime::fromSecsSinceEpoch(weekStart.secsSinceEpoch(), timeZone));
}

} // namespace plenko
