#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace plenko {

struct Card;

// How pressing a card's deadline is, least urgent first; callers may compare levels by this order.
enum class DeadlineUrgency { none, upcoming, soon, overdue };

// Signed calendar days from the day holding `now` to the day holding `deadline`, both read in `zone`: a day
// of 23 or 25 hours still counts as one. 0 when either moment has no date there.
qint64 daysUntil(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone);

// none without a deadline or for a complete card; otherwise overdue before today, soon up to two days
// ahead, upcoming up to seven, none from eight on.
DeadlineUrgency deadlineUrgency(const Card& card, const QDateTime& now, const QTimeZone& zone);

// "Due today", "Due tomorrow", "Due in 5 days", "Overdue by 1 day", "Overdue by 3 days"; worded from the
// date alone, whatever the card's status. Fixed English with ASCII digits.
QString deadlineText(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone);

// The deadline's date written out in the locale's long form (weekday, day, month, year), without a time.
QString deadlineHelpText(const QDateTime& deadline, const QTimeZone& zone, const QLocale& locale = QLocale());

} // namespace plenko
