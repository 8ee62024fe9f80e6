/*
 * Sums tracked time per week and project, sums it per project over all time, and counts completed
 * cards per week. weeklyTotals() cuts each ended session at the week borders with weekSlices() and
 * keeps the slices from its window's first week on. The calendar alone decides where a week starts
 * and may give none, in which case results come out shorter or empty. Nothing is kept between
 * calls.
 */
#include "time/TimeAggregation.h"

#include "core/SaturatingArithmetic.h"

#include <QSet>

namespace plenko {

QString WeeklyTotal::id() const
{
    // Week starts are whole seconds, so the shortest real text is the integer with ".0".
    return QString::number(weekStart.secsSinceEpoch()) + QStringLiteral(".0-")
        + projectID.value_or(QStringLiteral("none"));
}

namespace TimeAggregation {

namespace {

// Bounds the work for one session; time beyond this many slices is not counted.
constexpr int maximumSliceSteps = 1000;

// A card that is not in the map and a card without a project both give an absent id, so their time
// is summed together.
std::optional<QString> projectOf(const CardProjects& cardProjects, const QString& cardID)
{
    const auto found = cardProjects.constFind(cardID);
    return found == cardProjects.constEnd() ? std::nullopt : *found;
}

} // namespace

QList<Timestamp> weekStarts(Timestamp date, qint64 count, const WeekCalendar& calendar)
{
    QList<Timestamp> starts;
    if (count <= 0 || !calendar.week(date))
        return starts;
    starts.reserve(count);
    // Oldest week first: a count of 8 runs from offset -7 to 0, the week of the date itself.
    for (qint64 k = -(count - 1); k <= 0; ++k) {
        if (const std::optional<WeekInterval> week = calendar.week(date, k))
            starts.append(week->start);
    }
    return starts;
}

QList<WeekSlice> weekSlices(Timestamp start, Timestamp end, const WeekCalendar& calendar)
{
    QList<WeekSlice> slices;
    Timestamp cursor = start;
    for (int step = 0; step < maximumSliceSteps && cursor < end; ++step) {
        const std::optional<WeekInterval> week = calendar.week(cursor);
        if (!week)
            break;
        // A session from one hour before a week's end to two hours after it gives slices of 3,600
        // and 7,200 seconds.
        const Timestamp sliceEnd = std::min(week->end, end);
        // Stops when the cursor cannot advance, as an empty slice would repeat until the step
        // limit.
        if (sliceEnd > cursor)
            slices.append(
                {week->start, double(saturatingSubtract(sliceEnd.secsSinceEpoch(), cursor.secsSinceEpoch()))});
        else
            break;
        // The next slice starts exactly at the border, which relies on the calendar placing a
        // week's end in the following week.
        cursor = sliceEnd;
    }
    return slices;
}

QList<WeeklyTotal> weeklyTotals(const QList<TimeSession>& sessions, const CardProjects& cardProjects, Timestamp now,
    qint64 weeks, const WeekCalendar& calendar)
{
    const std::optional<WeekInterval> windowWeek = calendar.week(now, -(weeks - 1));
    if (!calendar.week(now) || !windowWeek)
        return {};
    const Timestamp windowStart = windowWeek->start;

    // Ordered by week, then project with none first: the order the result is sorted in.
    std::map<Timestamp, ProjectSeconds> totals;
    for (const TimeSession& session : sessions) {
        // Running sessions never count; a span that ended before the window has no slice inside it.
        if (!session.endedAt || *session.endedAt <= windowStart)
            continue;
        const std::optional<QString> project = projectOf(cardProjects, session.cardID);
        for (const WeekSlice& slice : weekSlices(session.startedAt, *session.endedAt, calendar)) {
            // A session that began before the window is sliced from its start, and only its slices
            // inside are added.
            if (slice.weekStart >= windowStart)
                totals[slice.weekStart][project] += slice.seconds;
        }
    }

    QList<WeeklyTotal> result;
    for (const auto& [weekStart, projects] : totals) {
        for (const auto& [projectID, seconds] : projects)
            result.append({weekStart, projectID, seconds});
    }
    return result;
}

ProjectSeconds totalsByProject(const QList<TimeSession>& sessions, const CardProjects& cardProjects)
{
    ProjectSeconds totals;
    for (const TimeSession& session : sessions) {
        if (!session.endedAt)
            continue;
        const qint64 length = saturatingSubtract(session.endedAt->secsSinceEpoch(), session.startedAt.secsSinceEpoch());
        // Skips empty and reversed spans, which also keeps them from creating a project entry with
        // zero seconds.
        if (length > 0)
            totals[projectOf(cardProjects, session.cardID)] += double(length);
    }
    return totals;
}

std::map<Timestamp, qint64> weeklyCompletions(
    const QList<Card>& cards, Timestamp now, qint64 weeks, const WeekCalendar& calendar)
{
    const QList<Timestamp> starts = weekStarts(now, weeks, calendar);
    QSet<qint64> window;
    for (Timestamp start : starts)
        window.insert(start.secsSinceEpoch());

    std::map<Timestamp, qint64> counts;
    for (const Card& card : cards) {
        if (card.status != CardStatus::complete)
            continue;
        // The last status change of a complete card is taken as its completion time.
        const std::optional<WeekInterval> week = calendar.week(card.statusChangedAt);
        if (week && window.contains(week->start.secsSinceEpoch()))
            ++counts[week->start];
    }
    return counts;
}

} // namespace TimeAggregation

} // namespace plenko
