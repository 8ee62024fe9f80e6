#include "time/WeekCalendar.h"

#include <QDate>
#include <QDateTime>

namespace plenko {

namespace {

// Whether the locale writes the day before the month in its short dates ("dd/MM/yyyy" but "M/d/yy"),
// ignoring quoted literal text. Qt offers no date skeletons, so this picks the order of "d MMM".
bool dayPrecedesMonth(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'd')
            return true;
        else if (!quoted && c == u'M')
            return false;
    }
    return true;
}

} // namespace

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
    const int daysIntoWeek = (day.dayOfWeek() - firstWeekday + 7) % 7;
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
    const QDate day = QDateTime::fromSecsSinceEpoch(weekStart.secsSinceEpoch(), timeZone).date();
    return locale.toString(day, dayPrecedesMonth(locale) ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

} // namespace plenko
