/*
 * Turns colour pairs, urgencies and flow rows into text through PrintTo overloads that GoogleTest
 * picks by argument type.
 */
#pragma once

#include "widgets/AdaptiveColor.h"
#include "widgets/DeadlineText.h"
#include "widgets/FlowGeometry.h"

#include <ostream>

// Readable values of the card face's rules in failed expectations.
namespace plenko {

inline void PrintTo(const AdaptiveColor& pair, std::ostream* out)
{
    *out << pair.dark.toStdString() << " / " << pair.light.toStdString();
}

inline void PrintTo(DeadlineUrgency urgency, std::ostream* out)
{
    // Indexed by the enumerator's value, so the names must keep the enum's order from zero: value
    // 2 prints "soon".
    static const char* const names[] = {"none", "upcoming", "soon", "overdue"};
    *out << names[static_cast<int>(urgency)];
}

inline void PrintTo(const FlowRow& row, std::ostream* out)
{
    *out << "{[";
    for (qsizetype i : row.indices)
        *out << ' ' << i;
    *out << " ], " << row.width << " x " << row.height << '}';
}

} // namespace plenko
