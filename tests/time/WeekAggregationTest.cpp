/*
 * Checks how instants, spans, sessions and cards are assigned to calendar weeks, mainly where
 * clock changes, zones or first weekdays move a boundary. Expected values are written as local
 * dates and become instants through local(), in the zone of the calendar under test. Single weeks
 * come first, then lists of week starts and spans cut into slices, and last the weekly totals and
 * completions, which use a fixture with a fixed current time. Where a calendar has no usable zone,
 * the expected result is an empty one.
 */
#include "support/Printers.h"
#include "time/AnalyticsPrinters.h"
#include "time/TimeAggregation.h"
#include "time/WeekCalendar.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Weeks from Monday, in a zone whose clocks change on the last Sundays of March and October.
WeekCalendar berlin()
{
    return WeekCalendar::forLocale(QLocale(QStringLiteral("de_DE")), QTimeZone("Europe/Berlin"));
}

// Weeks from Sunday; the clocks go forward on the second Sunday of March.
WeekCalendar newYork()
{
    return WeekCalendar::forLocale(QLocale(QStringLiteral("en_US")), QTimeZone("America/New_York"));
}

// Turns a wall-clock time in the calendar's zone into an instant. Going through the zone instead
// of adding seconds keeps the result right after days of 23 or 25 hours.
Timestamp local(const WeekCalendar& calendar, QDate day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second), calendar.timeZone);
}

constexpr double hour = 3600;

TEST(WeekCalendarTest, FirstWeekdayFollowsTheLocale)
{
    EXPECT_EQ(berlin().firstWeekday, Qt::Monday);
    EXPECT_EQ(newYork().firstWeekday, Qt::Sunday);

    const WeekCalendar current = WeekCalendar::current();
    EXPECT_EQ(current.locale, QLocale());
    EXPECT_EQ(current.firstWeekday, QLocale().firstDayOfWeek());
    EXPECT_EQ(current.timeZone, QTimeZone::systemTimeZone());
}

TEST(WeekCalendarTest, WeekRunsFromTheFirstMomentOfItsFirstDay)
{
    const WeekCalendar monday = berlin();
    const QDate wednesday(2026, 2, 4);
    // 4 February 2026 is a Wednesday, so its week runs from Monday the 2nd to Monday the 9th. The
    // end belongs to the next week: the start itself gives the same week, and one second earlier
    // gives the week that ends there.
    const WeekInterval expected {local(monday, QDate(2026, 2, 2)), local(monday, QDate(2026, 2, 9))};
    EXPECT_EQ(monday.week(local(monday, wednesday, 12)), expected);
    EXPECT_EQ(monday.week(expected.start), expected);
    EXPECT_EQ(monday.week(expected.start.addSecs(-1))->end, expected.start);
    // The second argument counts whole weeks from the one holding the instant: -2 goes from 2
    // February back to 19 January.
    EXPECT_EQ(monday.week(local(monday, wednesday, 12), -2)->start, local(monday, QDate(2026, 1, 19)));
    EXPECT_EQ(monday.week(local(monday, wednesday, 12), 1)->start, expected.end);

    const WeekCalendar sunday = newYork();
    EXPECT_EQ(sunday.week(local(sunday, wednesday, 12)),
        (WeekInterval {local(sunday, QDate(2026, 2, 1)), local(sunday, QDate(2026, 2, 8))}));
    // The zone decides the day: early on Sunday in Berlin is still Saturday evening in New York.
    const WeekCalendar sundayInBerlin {Qt::Sunday, monday.timeZone, sunday.locale};
    // 03:00 in Berlin is 21:00 on Saturday 31 January in New York, so one instant falls into two
    // different weeks.
    const Timestamp sundayMorning = local(monday, QDate(2026, 2, 1), 3);
    EXPECT_EQ(sundayInBerlin.week(sundayMorning)->start, local(monday, QDate(2026, 2, 1)));
    EXPECT_EQ(sunday.week(sundayMorning)->start, local(sunday, QDate(2026, 1, 25)));
}

TEST(WeekCalendarTest, WeeksAtDaylightSavingChangesAreShorterOrLonger)
{
    const WeekCalendar monday = berlin();
    // Compares epoch seconds, since the local dates are seven days apart in each case and would
    // hide the change.
    const auto length = [](const WeekInterval& w) { return w.end.secsSinceEpoch() - w.start.secsSinceEpoch(); };
    // The week of 23 March holds the 23-hour day of the 29th, so it has 6 * 24 + 23 = 167 hours;
    // the week of 19 October holds a 25-hour day and has 169.
    EXPECT_EQ(length(*monday.week(local(monday, QDate(2026, 3, 25)))), 167 * 3600);
    EXPECT_EQ(length(*monday.week(local(monday, QDate(2026, 10, 21)))), 169 * 3600);
    EXPECT_EQ(length(*monday.week(local(monday, QDate(2026, 2, 4)))), 168 * 3600);

    const WeekCalendar sunday = newYork();
    EXPECT_EQ(length(*sunday.week(local(sunday, QDate(2026, 3, 10)))), 167 * 3600);
}

TEST(WeekCalendarTest, WeekStartsWhenADaylightSavingChangeSkipsMidnight)
{
    // Santiago moved its clocks from 00:00 to 01:00 on Sunday 3 September 2023.
    const WeekCalendar santiago {Qt::Sunday, QTimeZone("America/Santiago"), QLocale(QStringLiteral("en_US"))};
    // Tuesday 5 September belongs to the week of Sunday the 3rd, a day without a 00:00. The week
    // must start at that day's first moment, 01:00, and not slip back into Saturday.
    const std::optional<WeekInterval> week = santiago.week(local(santiago, QDate(2023, 9, 5), 12));
    ASSERT_TRUE(week);
    EXPECT_EQ(week->start.toDateTime().toTimeZone(santiago.timeZone).time(), QTime(1, 0));
    EXPECT_EQ(week->start.toDateTime().toTimeZone(santiago.timeZone).date(), QDate(2023, 9, 3));
}

TEST(WeekCalendarTest, UnusableZoneHasNoWeeks)
{
    // A default-constructed QTimeZone is invalid. week() then gives no value, and the two list
    // functions give empty lists.
    const WeekCalendar broken {Qt::Monday, QTimeZone(), QLocale(QStringLiteral("en_US"))};
    EXPECT_FALSE(broken.week(Timestamp::fromSecsSinceEpoch(1'800'000'000)));
    EXPECT_TRUE(TimeAggregation::weekStarts(Timestamp::fromSecsSinceEpoch(1'800'000'000), 8, broken).isEmpty());
    EXPECT_TRUE(TimeAggregation::weekSlices(Timestamp(), Timestamp::fromSecsSinceEpoch(60), broken).isEmpty());
}

// Each locale's own form of day and abbreviated month: its order, wording and punctuation.
TEST(WeekCalendarTest, LabelsAreTheLocalesOwnDayAndMonthInTheCalendarsZone)
{
    struct Case {
        const char* locale;
        const char* zone;
        QString label;
    };
    const std::vector<Case> cases = {
        {"en_US", "America/New_York", QStringLiteral("Feb 3")},
        {"en_GB", "Europe/London", QStringLiteral("3 Feb")},
        {"de_DE", "Europe/Berlin", QStringLiteral("3. Feb.")},
        {"sv_SE", "Europe/Stockholm", QStringLiteral("3 feb.")},
        {"ja_JP", "Asia/Tokyo", QStringLiteral("2月3日")},
    };
    for (const Case& c : cases) {
        const WeekCalendar calendar
            = WeekCalendar::forLocale(QLocale(QString::fromLatin1(c.locale)), QTimeZone(c.zone));
        EXPECT_EQ(calendar.weekLabel(local(calendar, QDate(2026, 2, 3))), c.label) << c.locale;
    }
    // 2 February 00:00 in Berlin is still 1 February in UTC, the zone the tests run in.
    const WeekCalendar monday = berlin();
    EXPECT_EQ(monday.weekLabel(local(monday, QDate(2026, 2, 2))), QStringLiteral("2. Feb."));
}

TEST(WeekStartsTest, ConsecutiveWeeksEndingWithTheCurrentOne)
{
    const WeekCalendar monday = berlin();
    // Wednesday 8 April lies in the week of 6 April, which counts as one of the eight. Seven weeks
    // earlier is 16 February, and the list runs from there, oldest first.
    const Timestamp now = local(monday, QDate(2026, 4, 8), 12);
    QList<Timestamp> expected;
    // Adds days to the date before making the instant; adding 7 * 86400 seconds per week to the
    // first instant would be an hour off from 30 March on.
    for (int i = 0; i < 8; ++i)
        expected.append(local(monday, QDate(2026, 2, 16).addDays(7 * i)));
    // Across the change of 29 March the starts stay at midnight, 167 hours apart.
    EXPECT_EQ(TimeAggregation::weekStarts(now, 8, monday), expected);
    EXPECT_EQ(TimeAggregation::weekStarts(now, 1, monday), QList<Timestamp> {local(monday, QDate(2026, 4, 6))});
    EXPECT_TRUE(TimeAggregation::weekStarts(now, 0, monday).isEmpty());

    const WeekCalendar sunday = newYork();
    const QList<Timestamp> sundays = TimeAggregation::weekStarts(local(sunday, QDate(2026, 4, 8), 12), 2, sunday);
    EXPECT_EQ(sundays, (QList<Timestamp> {local(sunday, QDate(2026, 3, 29)), local(sunday, QDate(2026, 4, 5))}));
}

// One row of the slicing table. Each row carries its own calendar, because the same local times
// split differently with another first weekday or zone.
struct SliceCase {
    const char* name;
    WeekCalendar calendar;
    QDateTime start;
    QDateTime end;
    QList<std::pair<QDate, double>> slices; // week's first day, hours
};

TEST(WeekSlicesTest, SpansAreCutAtWeekBoundaries)
{
    const WeekCalendar monday = berlin();
    const WeekCalendar sunday = newYork();
    const auto at = [](const WeekCalendar& c, QDate d, int h) { return QDateTime(d, QTime(h, 0), c.timeZone); };
    // Slices count elapsed hours. In the first row Saturday gives 4 and Sunday 24, so 28 fall in
    // the week of 26 January and 2 in the next; with weeks from Sunday the split is 4 and 26. On
    // 29 March Sunday has 23 hours, which gives 4 + 23 = 27, and on 25 October it has 25, which
    // gives 29.
    const SliceCase cases[] = {
        {"Saturday evening to Monday, weeks from Monday", monday, at(monday, QDate(2026, 1, 31), 20),
            at(monday, QDate(2026, 2, 2), 2), {{QDate(2026, 1, 26), 28}, {QDate(2026, 2, 2), 2}}},
        {"Saturday evening to Monday, weeks from Sunday", sunday, at(sunday, QDate(2026, 1, 31), 20),
            at(sunday, QDate(2026, 2, 2), 2), {{QDate(2026, 1, 25), 4}, {QDate(2026, 2, 1), 26}}},
        {"across midnight inside a week", monday, at(monday, QDate(2026, 2, 3), 23), at(monday, QDate(2026, 2, 4), 1),
            {{QDate(2026, 2, 2), 2}}},
        {"clocks go forward on the week's last day", monday, at(monday, QDate(2026, 3, 28), 20),
            at(monday, QDate(2026, 3, 30), 2), {{QDate(2026, 3, 23), 27}, {QDate(2026, 3, 30), 2}}},
        {"clocks go forward on the week's first day", sunday, at(sunday, QDate(2026, 3, 7), 20),
            at(sunday, QDate(2026, 3, 9), 2), {{QDate(2026, 3, 1), 4}, {QDate(2026, 3, 8), 25}}},
        {"clocks go back", monday, at(monday, QDate(2026, 10, 24), 20), at(monday, QDate(2026, 10, 26), 2),
            {{QDate(2026, 10, 19), 29}, {QDate(2026, 10, 26), 2}}},
        {"several weeks", monday, at(monday, QDate(2026, 2, 2), 12), at(monday, QDate(2026, 2, 23), 12),
            {{QDate(2026, 2, 2), 156}, {QDate(2026, 2, 9), 168}, {QDate(2026, 2, 16), 168}, {QDate(2026, 2, 23), 12}}},
        {"empty span", monday, at(monday, QDate(2026, 2, 3), 9), at(monday, QDate(2026, 2, 3), 9), {}},
        {"end before start", monday, at(monday, QDate(2026, 2, 3), 9), at(monday, QDate(2026, 2, 3), 8), {}},
    };
    for (const SliceCase& c : cases) {
        QList<WeekSlice> expected;
        for (const auto& [day, hours] : c.slices)
            expected.append({local(c.calendar, day), hours * hour});
        EXPECT_EQ(TimeAggregation::weekSlices(c.start, c.end, c.calendar), expected) << c.name;
    }
}

TEST(WeekSlicesTest, AVeryLongSpanYieldsItsFirstThousandWeeks)
{
    const WeekCalendar utc {Qt::Monday, QTimeZone::utc(), QLocale(QStringLiteral("en_GB"))};
    // The epoch is a Thursday, so this is Monday 29 December 1969. Starting on a boundary, in a
    // zone without clock changes, makes each slice exactly 7 * 86400 seconds long.
    const Timestamp start = utc.week(Timestamp::fromSecsSinceEpoch(0))->start;
    // Asks for 1500 weeks and gets the earliest 1000, so the last slice has index 999. The size is
    // asserted first because last() needs a list that is not empty.
    const QList<WeekSlice> slices = TimeAggregation::weekSlices(start, start.addSecs(1500 * 7 * 86400), utc);
    ASSERT_EQ(slices.size(), 1000);
    EXPECT_EQ(slices.last(), (WeekSlice {start.addSecs(999 * 7 * 86400), 7 * 86400.0}));
}

// Sessions and completions against the eight weeks 16 February to 12 April 2026 (weeks from Monday).
class WeeklyFiguresTest : public ::testing::Test {
protected:
    // Builds a finished session and numbers it S1, S2 and so on in call order. A running one is
    // made by clearing endedAt afterwards.
    TimeSession session(const QString& cardID, QDate day, int fromHour, QDate endDay, int toHour) const
    {
        TimeSession s;
        s.id = QStringLiteral("S%1").arg(++sessionCount);
        s.cardID = cardID;
        s.startedAt = local(calendar, day, fromHour);
        s.endedAt = local(calendar, endDay, toHour);
        return s;
    }
    TimeSession session(const QString& cardID, QDate day, int fromHour, int toHour) const
    {
        return session(cardID, day, fromHour, day, toHour);
    }
    // The caller must pass the Monday itself; nothing here moves another day to the start of its
    // week.
    Timestamp weekOf(QDate monday) const { return local(calendar, monday); }

    // Must stay above now, whose initialiser uses it, as members are initialised in order of
    // declaration.
    WeekCalendar calendar = berlin();
    Timestamp now = local(calendar, QDate(2026, 4, 8), 12);
    // "loose" is a known card without a project. A card absent from the map is a separate case
    // that must land in the same group.
    CardProjects cardProjects {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")},
        {QStringLiteral("loose"), std::nullopt}};
    mutable int sessionCount = 0;
};

TEST_F(WeeklyFiguresTest, WeeklyTotalsSplitAtTheWindowAndGroupByWeekAndProject)
{
    // Without an end the session adds nothing: A has 2 hours in the week of 6 April, from 13:00 to
    // 15:00, and not 3.
    TimeSession running = session(QStringLiteral("a"), QDate(2026, 4, 7), 9, 10);
    running.endedAt.reset();
    const QList<TimeSession> sessions = {
        session(QStringLiteral("a"), QDate(2026, 2, 4), 10, 11), // nine weeks ago
        session(QStringLiteral("a"), QDate(2026, 2, 15), 22, QDate(2026, 2, 16), 3), // crosses the window's start
        running, session(QStringLiteral("b"), QDate(2026, 3, 31), 9, 10),
        session(QStringLiteral("b"), QDate(2026, 4, 2), 9, 11), session(QStringLiteral("b"), QDate(2026, 4, 7), 9, 10),
        session(QStringLiteral("a"), QDate(2026, 4, 7), 13, 15),
        session(QStringLiteral("deleted card"), QDate(2026, 4, 6), 8, 9),
        session(QStringLiteral("loose"), QDate(2026, 4, 6), 10, 11),
        session(QStringLiteral("a"), QDate(2026, 4, 7), 16, 16), // no length
        session(QStringLiteral("a"), QDate(2026, 4, 14), 10, 11), // a later week
    };
    // Ordered by week, then by project, with no project first. Of the 5 hours that cross into 16
    // February, only the 3 after midnight count. The window cuts off the past alone, so 14 April
    // still appears although it lies after the current week.
    const QList<WeeklyTotal> expected = {
        {weekOf(QDate(2026, 2, 16)), QStringLiteral("A"), 3 * hour},
        {weekOf(QDate(2026, 3, 30)), QStringLiteral("B"), 3 * hour},
        {weekOf(QDate(2026, 4, 6)), std::nullopt, 2 * hour},
        {weekOf(QDate(2026, 4, 6)), QStringLiteral("A"), 2 * hour},
        {weekOf(QDate(2026, 4, 6)), QStringLiteral("B"), 1 * hour},
        {weekOf(QDate(2026, 4, 13)), QStringLiteral("A"), 1 * hour},
    };
    EXPECT_EQ(TimeAggregation::weeklyTotals(sessions, cardProjects, now, 8, calendar), expected);

    // All time, without a window; cards missing from the map have no project.
    const ProjectSeconds all = TimeAggregation::totalsByProject(sessions, cardProjects);
    // A has 1 + 5 + 2 + 1 = 9 hours here, because 4 February and the 2 hours before the window
    // count too.
    EXPECT_EQ(all,
        (ProjectSeconds {{std::nullopt, 2 * hour}, {QStringLiteral("A"), 9 * hour}, {QStringLiteral("B"), 4 * hour}}));
}

TEST_F(WeeklyFiguresTest, WeeklyTotalsWithoutSessionsOrCalendar)
{
    EXPECT_TRUE(TimeAggregation::weeklyTotals({}, cardProjects, now, 8, calendar).isEmpty());
    const QList<TimeSession> sessions = {session(QStringLiteral("a"), QDate(2026, 4, 7), 9, 10)};
    const WeekCalendar broken {Qt::Monday, QTimeZone(), calendar.locale};
    EXPECT_TRUE(TimeAggregation::weeklyTotals(sessions, cardProjects, now, 8, broken).isEmpty());
    EXPECT_TRUE(TimeAggregation::totalsByProject({}, cardProjects).empty());
}

TEST_F(WeeklyFiguresTest, WeeklyCompletionsCountCompleteCardsInTheWeekOfTheirLastChange)
{
    const auto card = [&](const char* id, CardStatus status, Timestamp changed) {
        Card c;
        c.id = QString::fromLatin1(id);
        c.status = status;
        c.statusChangedAt = changed;
        return c;
    };
    const Timestamp windowStart = weekOf(QDate(2026, 2, 16));
    const QList<Card> cards = {
        card("this week", CardStatus::complete, local(calendar, QDate(2026, 4, 7), 9)),
        card("this week too", CardStatus::complete, local(calendar, QDate(2026, 4, 6), 0)),
        card("nine weeks ago", CardStatus::complete, local(calendar, QDate(2026, 2, 4), 9)),
        card("at the window's start", CardStatus::complete, windowStart),
        card("just before it", CardStatus::complete, windowStart.addSecs(-1)),
        card("changed back", CardStatus::inProgress, local(calendar, QDate(2026, 4, 7), 10)),
        card("waiting", CardStatus::waiting, local(calendar, QDate(2026, 3, 3), 10)),
    };
    // A change exactly at a week's start counts in that week, while one second before the window
    // is left out. Cards not complete are skipped however recent their change, and a week without
    // completions has no entry instead of a zero.
    EXPECT_EQ(TimeAggregation::weeklyCompletions(cards, now, 8, calendar),
        (std::map<Timestamp, qint64> {{windowStart, 1}, {weekOf(QDate(2026, 4, 6)), 2}}));
    EXPECT_TRUE(TimeAggregation::weeklyCompletions(cards, now, 0, calendar).empty());
}

TEST(WeeklyTotalTest, IdentityIsTheWeekStartAsARealNumberAndTheProject)
{
    const Timestamp start = Timestamp::fromSecsSinceEpoch(1'771'196'400);
    // The seconds are written with a decimal part, followed by a hyphen and the project or "none".
    // The total's length, 5, takes no part, so it can change while the id stays the same.
    EXPECT_EQ((WeeklyTotal {start, std::nullopt, 5}).id(), QStringLiteral("1771196400.0-none"));
    EXPECT_EQ((WeeklyTotal {start, QStringLiteral("P-1"), 5}).id(), QStringLiteral("1771196400.0-P-1"));
}

} // namespace
} // namespace plenko
