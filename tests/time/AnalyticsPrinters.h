/*
 * Overloads that GoogleTest finds by argument-dependent lookup, which is why they sit in the
 * namespace of the types they print. The week-based ones hand their start to the Timestamp
 * overload, which therefore has to be declared before them.
 */
#pragma once

#include "storage/Timestamp.h"
#include "time/AnalyticsRows.h"
#include "time/TimeAggregation.h"

#include <QDateTime>
#include <QString>

#include <ostream>

// Readable weeks and rows in failed expectations.
namespace plenko {

inline void PrintTo(const Timestamp& t, std::ostream* out)
{
    *out << t.toDateTime().toString(Qt::ISODate).toStdString();
}

inline void PrintTo(const WeekSlice& s, std::ostream* out)
{
    *out << "{";
    PrintTo(s.weekStart, out);
    *out << ", " << s.seconds << "s}";
}

// A total without a project prints none in place of its identifier, so one hour without a project
// ends in ", none, 3600s}".
inline void PrintTo(const WeeklyTotal& t, std::ostream* out)
{
    *out << "{";
    PrintTo(t.weekStart, out);
    *out << ", " << t.projectID.value_or(QStringLiteral("none")).toStdString() << ", " << t.seconds << "s}";
}

// value_or() keeps a card without a project printable, since reading the empty optional directly
// would be undefined.
inline void PrintTo(const StuckCard& s, std::ostream* out)
{
    *out << "{" << s.card.id.toStdString() << ", " << s.days << " days, "
         << s.projectName.value_or(QStringLiteral("no project")).toStdString() << "}";
}

inline void PrintTo(const WeeklyChartRow& r, std::ostream* out)
{
    *out << "{" << r.weekLabel.toStdString() << " | " << r.seriesName.toStdString() << ", " << r.hours << "h}";
}

inline void PrintTo(const CompletionRow& r, std::ostream* out)
{
    *out << "{" << r.weekLabel.toStdString() << ", " << r.count << "}";
}

inline void PrintTo(const ProjectTotalRow& r, std::ostream* out)
{
    *out << "{" << r.seriesName.toStdString() << ", " << r.colorHex.toStdString() << ", " << r.seconds << "s}";
}

} // namespace plenko
