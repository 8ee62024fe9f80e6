/*
 * Reduces two moments to calendar dates in one zone and draws both the urgency level and the
 * wording from their signed difference. Time of day plays no part beyond choosing the date, so a
 * result changes only when midnight passes in that zone.
 */
#include "widgets/DeadlineText.h"

#include "platform/LocalizedDateFormat.h"
#include "storage/Card.h"

namespace plenko {

qint64 daysUntil(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone)
{
    // Dates are compared, not elapsed time: from 23:50 to 00:10 the next day is 1, though only
    // twenty minutes lie between.
    const QDate today = now.toTimeZone(zone).date();
    const QDate day = deadline.toTimeZone(zone).date();
    if (!today.isValid() || !day.isValid())
        return 0;
    return today.daysTo(day);
}

DeadlineUrgency deadlineUrgency(const Card& card, const QDateTime& now, const QTimeZone& zone)
{
    if (!card.deadline || card.status == CardStatus::complete)
        return DeadlineUrgency::none;
    const qint64 days = daysUntil(card.deadline->toDateTime(), now, zone);
    if (days < 0)
        return DeadlineUrgency::overdue;
    // This takes in day 0, so a deadline whose hour has already passed today is still soon and
    // turns overdue tomorrow.
    if (days <= 2)
        return DeadlineUrgency::soon;
    if (days <= 7)
        return DeadlineUrgency::upcoming;
    return DeadlineUrgency::none;
}

QString deadlineText(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone)
{
    const qint64 days = daysUntil(deadline, now, zone);
    if (days == 0)
        return QStringLiteral("Due today");
    if (days == 1)
        return QStringLiteral("Due tomorrow");
    if (days >= 2)
        return QStringLiteral("Due in ") + QString::number(days) + QStringLiteral(" days");
    if (days == -1)
        return QStringLiteral("Overdue by 1 day");
    // Only -2 and below get here; negating -3 gives "Overdue by 3 days".
    return QStringLiteral("Overdue by ") + QString::number(-days) + QStringLiteral(" days");
}

QString deadlineHelpText(const QDateTime& deadline, const QTimeZone& zone, const QLocale& locale)
{
    return LocalizedDateFormat(locale, QString::fromUtf16(LocalizedDateFormat::longDate), zone).format(deadline);
}

} // namespace plenko
