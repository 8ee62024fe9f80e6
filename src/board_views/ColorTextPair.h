#pragma once

#include <QString>

namespace plenko {

// An adaptive colour as two colour texts: the first drawn in a dark appearance, the second in a light one.
// The painter resolves it against the appearance it draws in.
struct ColorTextPair {
    QString dark;
    QString light;

    bool operator==(const ColorTextPair&) const = default;
};

} // namespace plenko
