/*
 * Pins how a card deadline is turned into a signed day count, a sentence, an urgency and a long
 * help date. The tests pass the present moment, the zone and, for the help text, the locale as
 * arguments, so the expected values do not depend on the clock or settings of the machine. Small
 * builders make zoned times and cards. The day count is a difference of calendar dates in the
 * given zone, not of elapsed hours, and the edge cases here tell those two apart.
 */
#include "widgets/DeadlineText.h"

#include "storage/Card.h"
#include "support/FacePrinters.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function returning
// void. A machine without this zone in its time zone data reports the name and goes on with an
// invalid zone.
QTimeZone zone(const char* name)
{
    const QTimeZone z(name);
    EXPECT_TRUE(z.isValid()) << name;
    return z;
}

QDateTime at(const QTimeZone& z, QDate date, QTime time)
{
    return QDateTime(date, time, z);
}

// The default status is an unfinished one, so the deadline alone decides the urgency unless a test
// passes complete.
Card cardDue(const QDateTime& deadline, CardStatus status = CardStatus::inProgress)
{
    Card card;
    card.status = status;
    card.deadline = deadline;
    return card;
}

TEST(DeadlineText, EachDayCountHasItsTextAndUrgency)
{
    const QTimeZone berlin = zone("Europe/Berlin");
    const QDate today(2024, 5, 14);
    // The middle of the afternoon, so that day 0 can be tested on both sides of now: 08:00 has
    // passed and 23:59:59 is still to come.
    const QDateTime now = at(berlin, today, QTime(14, 30));
    struct Row {
        int days;
        QTime time; // deadlines at the edges of their day as well as inside it
        const char* text;
        DeadlineUrgency urgency;
    };
    // The urgency turns between days -1 and 0, 2 and 3, and 7 and 8, and the rows on either side
    // sit close to midnight. From now to day 3 at 00:00 is 57.5 hours, less than two and a half
    // days, yet the count must be 3.
    const Row rows[] = {
        {-2, QTime(23, 59, 59), "Overdue by 2 days", DeadlineUrgency::overdue},
        {-1, QTime(0, 0), "Overdue by 1 day", DeadlineUrgency::overdue},
        {0, QTime(8, 0), "Due today", DeadlineUrgency::soon}, // already passed
        {0, QTime(23, 59, 59), "Due today", DeadlineUrgency::soon},
        {1, QTime(0, 0), "Due tomorrow", DeadlineUrgency::soon},
        {2, QTime(23, 59), "Due in 2 days", DeadlineUrgency::soon},
        {3, QTime(0, 0), "Due in 3 days", DeadlineUrgency::upcoming},
        {7, QTime(23, 59), "Due in 7 days", DeadlineUrgency::upcoming},
        {8, QTime(0, 0), "Due in 8 days", DeadlineUrgency::none},
        {10, QTime(12, 0), "Due in 10 days", DeadlineUrgency::none},
        {-1234, QTime(12, 0), "Overdue by 1234 days", DeadlineUrgency::overdue}, // no digit grouping
    };
    for (const Row& row : rows) {
        // The days are added to the date and the clock time is set afterwards, so the row's day
        // count holds whatever the time.
        const QDateTime deadline = at(berlin, today.addDays(row.days), row.time);
        EXPECT_EQ(daysUntil(deadline, now, berlin), row.days) << row.days;
        EXPECT_EQ(deadlineText(deadline, now, berlin), QString::fromUtf8(row.text)) << row.days;
        EXPECT_EQ(deadlineUrgency(cardDue(deadline), now, berlin), row.urgency) << row.days;
    }
}

TEST(DeadlineText, CompleteCardsAndCardsWithoutDeadlineAreNotUrgent)
{
    const QTimeZone utc = zone("UTC");
    const QDateTime now = at(utc, QDate(2024, 5, 14), QTime(9, 0));
    const QDateTime pastDeadline = now.addDays(-2);

    // The same deadline would be overdue on an unfinished card; being complete outranks the date.
    EXPECT_EQ(deadlineUrgency(cardDue(pastDeadline, CardStatus::complete), now, utc), DeadlineUrgency::none);
    EXPECT_EQ(deadlineUrgency(cardDue(now, CardStatus::complete), now, utc), DeadlineUrgency::none);
    EXPECT_EQ(deadlineText(pastDeadline, now, utc), QStringLiteral("Overdue by 2 days")); // worded from the date
    EXPECT_EQ(deadlineUrgency(Card {}, now, utc), DeadlineUrgency::none);
}

TEST(DeadlineText, TwoMinutesAcrossMidnightAreOneDay)
{
    const QTimeZone berlin = zone("Europe/Berlin");
    const QDateTime deadline = at(berlin, QDate(2024, 5, 13), QTime(23, 59));
    const QDateTime now = at(berlin, QDate(2024, 5, 14), QTime(0, 1));

    // Elapsed time would round to zero days, but the dates are the 13th and the 14th, so the count
    // is -1.
    EXPECT_EQ(daysUntil(deadline, now, berlin), -1);
    EXPECT_EQ(deadlineText(deadline, now, berlin), QStringLiteral("Overdue by 1 day"));
    EXPECT_EQ(deadlineUrgency(cardDue(deadline), now, berlin), DeadlineUrgency::overdue);
}

TEST(DeadlineText, DaysAreCalendarDaysAcrossClockChanges)
{
    const QTimeZone berlin = zone("Europe/Berlin");
    // 31 March 2024 has 23 hours there: 22 h 40 min later is already the next day.
    const QDateTime springNow = at(berlin, QDate(2024, 3, 31), QTime(0, 30));
    const QDateTime springDeadline = at(berlin, QDate(2024, 4, 1), QTime(0, 10));
    // 81,600 seconds, below the 86,400 of a full day, so dividing elapsed seconds would give 0
    // where 1 is expected.
    ASSERT_LT(springNow.secsTo(springDeadline), 24 * 3600);
    EXPECT_EQ(daysUntil(springDeadline, springNow, berlin), 1);
    EXPECT_EQ(deadlineText(springDeadline, springNow, berlin), QStringLiteral("Due tomorrow"));

    // 27 October 2024 has 25 hours: 24 h 40 min later is still the same day.
    const QDateTime autumnNow = at(berlin, QDate(2024, 10, 27), QTime(0, 10));
    const QDateTime autumnDeadline = at(berlin, QDate(2024, 10, 27), QTime(23, 50));
    // 88,800 seconds, so dividing by 86,400 would give 1 where 0 is expected. Without the clock
    // change in the zone data the span would be 23 h 40 min and the test would stop here.
    ASSERT_GT(autumnNow.secsTo(autumnDeadline), 24 * 3600);
    EXPECT_EQ(daysUntil(autumnDeadline, autumnNow, berlin), 0);
    // With the arguments swapped the long day must not count as -1 either.
    EXPECT_EQ(daysUntil(autumnNow, autumnDeadline, berlin), 0);
}

TEST(DeadlineText, TheZoneDecidesWhereDaysBegin)
{
    const QDateTime now(QDate(2024, 3, 8), QTime(22, 0), Qt::UTC);
    const QDateTime deadline(QDate(2024, 3, 9), QTime(2, 0), Qt::UTC);

    // Both times are stored in UTC, four hours apart; the zone argument and not their own decides
    // the dates compared.
    EXPECT_EQ(daysUntil(deadline, now, zone("UTC")), 1);
    EXPECT_EQ(daysUntil(deadline, now, zone("America/New_York")), 0); // 17:00 and 21:00 on the 8th
}

TEST(DeadlineText, HelpTextIsTheLongDateInTheGivenZoneWithoutATime)
{
    const QDateTime deadline(QDate(2024, 3, 8), QTime(23, 30), Qt::UTC);
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    // 23:30 UTC is 00:30 of the next day in Berlin, hence the 8th here and the 9th below.
    EXPECT_EQ(deadlineHelpText(deadline, zone("UTC"), english), QStringLiteral("Friday, March 8, 2024"));
    EXPECT_EQ(deadlineHelpText(deadline, zone("Europe/Berlin"), english), QStringLiteral("Saturday, March 9, 2024"));
    EXPECT_EQ(deadlineHelpText(deadline, zone("Europe/Berlin"), QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("Samstag, 9. März 2024"));
    // A null and an empty QString compare equal, so this asks for an empty text and not for a null
    // one.
    EXPECT_EQ(deadlineHelpText(QDateTime(), zone("UTC"), english), QString()) << "never the date of 0, in 1970";
}

} // namespace
} // namespace plenko
