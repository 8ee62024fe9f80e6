#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace plenko {

struct TimeSession;

// When a session started, as a session row shows it: the date with an abbreviated month, in the locale's
// order, and the time in hours and minutes by the locale's clock ("Mar 10, 2026, 4:45 PM").
QString sessionStartText(const QDateTime& start, const QTimeZone& zone, const QLocale& locale = QLocale());

// What a row shows for an ended session: its length, a stored end before its start counting as none.
QString sessionDurationText(const TimeSession& session);

} // namespace plenko
