/*
 * Turns the stored enumerations into text: rawValue gives the exact form that fromRawValue matches
 * against, title a readable wording. fromRawValue calls rawValue on one case after another and
 * takes the first match, so two cases of an enumeration must not share a raw text.
 */
#include "storage/CardStatus.h"
#include "storage/Mood.h"
#include "storage/Priority.h"
#include "storage/TimeSession.h"

namespace plenko {

// Matching is exact, so "In Progress" is not read back as "in_progress", and text already stored
// stops matching if its spelling here changes.
QString rawValue(CardStatus status)
{
    switch (status) {
    case CardStatus::notStarted:
        return QStringLiteral("not_started");
    case CardStatus::inProgress:
        return QStringLiteral("in_progress");
    case CardStatus::waiting:
        return QStringLiteral("waiting");
    case CardStatus::complete:
        return QStringLiteral("complete");
    }
    // Reached only by a value that no case names, such as a bad integer cast. Getting here is
    // undefined behaviour, so turn outside text into a case with fromRawValue, which gives nothing
    // when there is no match.
    Q_UNREACHABLE();
}

QString title(CardStatus status)
{
    switch (status) {
    case CardStatus::notStarted:
        return QStringLiteral("Not Started");
    case CardStatus::inProgress:
        return QStringLiteral("In Progress");
    case CardStatus::waiting:
        return QStringLiteral("Waiting on Others");
    case CardStatus::complete:
        return QStringLiteral("Complete");
    }
    Q_UNREACHABLE();
}

QString rawValue(Priority priority)
{
    switch (priority) {
    case Priority::now:
        return QStringLiteral("now");
    case Priority::next:
        return QStringLiteral("next");
    case Priority::today:
        return QStringLiteral("today");
    case Priority::thisWeek:
        return QStringLiteral("this_week");
    case Priority::later:
        return QStringLiteral("later");
    }
    Q_UNREACHABLE();
}

QString title(Priority priority)
{
    switch (priority) {
    case Priority::now:
        return QStringLiteral("Now");
    case Priority::next:
        return QStringLiteral("Next");
    case Priority::today:
        return QStringLiteral("Today");
    case Priority::thisWeek:
        return QStringLiteral("This Week");
    case Priority::later:
        return QStringLiteral("Later");
    }
    Q_UNREACHABLE();
}

QString rawValue(Mood mood)
{
    switch (mood) {
    case Mood::deep:
        return QStringLiteral("deep");
    case Mood::focused:
        return QStringLiteral("focused");
    case Mood::ok:
        return QStringLiteral("ok");
    case Mood::scattered:
        return QStringLiteral("scattered");
    case Mood::interrupted:
        return QStringLiteral("interrupted");
    }
    Q_UNREACHABLE();
}

// Anything but manual becomes "auto", so a further source would take that text too until it is
// given a branch here.
QString rawValue(TimeSession::Source source)
{
    return source == TimeSession::Source::manual ? QStringLiteral("manual") : QStringLiteral("auto");
}

} // namespace plenko
