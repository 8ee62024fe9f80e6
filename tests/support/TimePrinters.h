/*
 * Prints time sessions and focus presentations for GoogleTest, with a word in place of each absent
 * optional value. A presentation prints its kind and then hands its session, if it has one, to the
 * session printer.
 */
#pragma once

#include "storage/TimeSession.h"
#include "time/FocusPresentation.h"

#include <ostream>

namespace plenko {

// Readable sessions and presentations in failed expectations.
inline void PrintTo(const TimeSession& s, std::ostream* out)
{
    *out << "{" << s.id.toStdString() << " on " << s.cardID.toStdString() << ", " << s.startedAt.secsSinceEpoch()
         << " to ";
    // Times are printed as whole seconds since the epoch; a session without an end is still
    // running.
    if (s.endedAt)
        *out << s.endedAt->secsSinceEpoch();
    else
        *out << "open";
    *out << ", " << rawValue(s.source).toStdString() << ", " << s.confidence << ", target "
         << (s.targetSeconds ? std::to_string(*s.targetSeconds) : "none") << ", note "
         << (s.note ? s.note->toStdString() : "none") << ", mood "
         << (s.mood ? rawValue(*s.mood).toStdString() : "none") << "}";
}

inline void PrintTo(const FocusPresentation& p, std::ostream* out)
{
    // Indexed by the kind's numeric value, so the names must keep the enum's order.
    static const char* const kinds[] = {"running", "rating", "hidden"};
    *out << kinds[static_cast<int>(p.kind())];
    if (p.session()) {
        *out << " ";
        PrintTo(*p.session(), out);
    }
}

} // namespace plenko
