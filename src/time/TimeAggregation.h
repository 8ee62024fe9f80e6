#pragma once

#include "storage/Card.h"
#include "storage/TimeSession.h"
#include "storage/Timestamp.h"
#include "time/WeekCalendar.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace plenko {

// The part of a span that falls into one calendar week.
struct WeekSlice {
    Timestamp weekStart;
    double seconds = 0; // always above 0

    bool operator==(const WeekSlice&) const = default;
};

// Tracked time of one project (absent: cards without one) in one calendar week.
struct WeeklyTotal {
    Timestamp weekStart;
    std::optional<QString> projectID;
    double seconds = 0;

    bool operator==(const WeeklyTotal&) const = default;

    // "<week start seconds>.0-<project id or none>"
    QString id() const;
};

// Card identifier to its project; a card missing here, or mapped to none, has no project.
using CardProjects = QHash<QString, std::optional<QString>>;
// Seconds per project identifier, absent standing for no project. Ordered, so that equal totals keep a
// fixed order wherever they are ranked.
using ProjectSeconds = std::map<std::optional<QString>, double>;

// Grouping of sessions and completed cards by calendar week and by project. Pure: the current time and
// the calendar are passed in.
namespace TimeAggregation {

// The starts of the `count` weeks that end with the one containing `date`, oldest first.
QList<Timestamp> weekStarts(Timestamp date, qint64 count, const WeekCalendar& calendar);

// The span [start, end) cut at week boundaries, in time order; at most 1000 weeks of it.
QList<WeekSlice> weekSlices(Timestamp start, Timestamp end, const WeekCalendar& calendar);

// Seconds of ended sessions per week and project, over the `weeks` weeks that end with the one containing
// `now` and any later week a session reaches; sorted by week, then project identifier (none first).
QList<WeeklyTotal> weeklyTotals(const QList<TimeSession>& sessions, const CardProjects& cardProjects, Timestamp now,
    qint64 weeks, const WeekCalendar& calendar);

// All-time seconds of ended sessions per project.
ProjectSeconds totalsByProject(const QList<TimeSession>& sessions, const CardProjects& cardProjects);

// Complete cards per week of their last status change, within the `weeks` weeks that end with the one
// containing `now`; weeks without completions have no entry.
std::map<Timestamp, qint64> weeklyCompletions(
    const QList<Card>& cards, Timestamp now, qint64 weeks, const WeekCalendar& calendar);

} // namespace TimeAggregation

} // namespace plenko
