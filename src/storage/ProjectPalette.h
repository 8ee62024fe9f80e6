#pragma once

#include <QString>

#include <array>

namespace plenko {

// The eight colours projects and tags are given; they store the light one.
struct ProjectPalette {
    struct Slot {
        QString name;
        QString light;
        QString dark;
    };

    static const std::array<Slot, 8>& slots();
    // The dark colour of the slot whose light colour matches (ignoring case), else the text unchanged.
    static QString darkHex(const QString& light);
};

} // namespace plenko
